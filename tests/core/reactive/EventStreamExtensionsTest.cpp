/*
 * Checks that the filtered stream drops null pointers, keeps the order of the rest and stops after
 * disposal. The subscriber dereferences without a check, so a null slipping through would be
 * undefined behaviour.
 */
#include "core/reactive/EventStreamExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vocarix;

TEST(EventStreamExtensionsTest, WhereNotNullPassesOnlyPresentValues) {
    Subject<std::shared_ptr<int>> stream;
    std::vector<int> received;
    Subscription subscription = EventStreamExtensions::WhereNotNull(stream).Subscribe(
        [&](const std::shared_ptr<int>& value) { received.push_back(*value); });
    stream.OnNext(std::make_shared<int>(1));
    stream.OnNext(nullptr);
    stream.OnNext(std::make_shared<int>(3));
    subscription.Dispose();
    stream.OnNext(std::make_shared<int>(4));
    EXPECT_EQ(received, (std::vector<int>{1, 3}));
}
