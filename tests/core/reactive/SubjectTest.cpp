/*
 * Checks the lifetime and threading rules of subscriptions. A subscriber is called from within
 * OnNext, on the publishing thread, until its handle is disposed or destroyed. The property test
 * adds a stored value that is replayed to a new subscriber.
 */
#include "core/reactive/Subject.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace vocarix;

TEST(SubjectTest, DeliversInOrderUntilTheSubscriptionEnds) {
    Subject<int> subject;
    std::vector<int> received;
    Subscription subscription = subject.Subscribe([&](const int& value) { received.push_back(value); });
    subject.OnNext(1);
    subject.OnNext(2);
    subscription.Dispose();
    subject.OnNext(3);
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(SubjectTest, HandleEndsTheSubscriptionWhenDestroyedAndSurvivesTheSubject) {
    std::vector<int> received;
    // Declared outside the inner block so that it is destroyed after the subject it belongs to.
    Subscription outliving;
    {
        Subject<int> subject;
        {
            Subscription scoped = subject.Subscribe([&](const int& value) { received.push_back(value); });
            subject.OnNext(1);
        }
        // The scoped handle is already destroyed here, so this value must not be received.
        subject.OnNext(2);
        outliving = subject.Subscribe([](const int&) {});
    }
    outliving.Dispose();  // the subject is gone: nothing to do, no crash
    EXPECT_EQ(received, (std::vector<int>{1}));
}

TEST(SubjectTest, ASubscriberMayEndItsOwnSubscriptionWhileReceiving) {
    Subject<int> subject;
    int calls = 0;
    // Declared before subscribing because the callback captures the handle by reference and
    // disposes it in the middle of a delivery.
    Subscription subscription;
    subscription = subject.Subscribe([&](const int&) {
        ++calls;
        subscription.Dispose();
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
}

TEST(SubjectTest, PublishingFromSeveralThreadsReachesEverySubscriber) {
    Subject<int> subject;
    // The callback runs on four threads at once, so a plain int would be a data race.
    std::atomic<int> sum{0};
    Subscription subscription = subject.Subscribe([&](const int& value) { sum += value; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                subject.OnNext(1);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(sum.load(), 4000);
}

TEST(ReactivePropertyTest, PublishesTheCurrentValueOnSubscriptionThenEveryChange) {
    ReactiveProperty<std::string> property("a");
    std::vector<std::string> received;
    Subscription subscription = property.Subscribe([&](const std::string& value) { received.push_back(value); });
    property.SetValue("b");
    // Setting an equal value is not a change and publishes nothing.
    property.SetValue("b");
    property.SetValue("c");
    EXPECT_EQ(received, (std::vector<std::string>{"a", "b", "c"}));
}
