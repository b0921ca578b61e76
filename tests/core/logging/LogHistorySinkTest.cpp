/*
 * Checks that the log history is a bounded queue that drops its oldest event when a new one would
 * exceed the bound. One test fills it from a single thread and looks at both ends; the other lets
 * four writers and a reader use the same sink at once.
 */
#include "core/logging/LogHistorySink.h"

#include "core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace vocarix;
using namespace vocarix::testing;

namespace {

TEST(LogHistorySinkTest, HoldsTenThousandAndOneEventsAndThenDropsTheOldest) {
    LogHistorySink sink;
    // The <= makes this one event more than MaxLogHistorySize, numbered 0 to 10000, and all of
    // them still fit.
    for (int i = 0; i <= LogHistorySink::MaxLogHistorySize; ++i) {
        sink.Emit(MakeEvent(ELogEventLevel::Information, std::to_string(i)));
    }
    std::vector<LogEvent> history = sink.GetLogHistory();
    ASSERT_EQ(history.size(), 10001u);
    EXPECT_EQ(history.front().messageTemplate, "0");
    EXPECT_EQ(history.back().messageTemplate, "10000");

    sink.Emit(MakeEvent(ELogEventLevel::Information, "10001"));
    history = sink.GetLogHistory();
    ASSERT_EQ(history.size(), 10001u);
    EXPECT_EQ(history.front().messageTemplate, "1");
    EXPECT_EQ(history.back().messageTemplate, "10001");
}

TEST(LogHistorySinkTest, WritersAndReadersOnSeveralThreadsKeepTheBound) {
    LogHistorySink sink;
    std::atomic<bool> writing{true};
    std::atomic<std::size_t> largestSeen{0};
    std::thread reader([&] {
        while (writing) {
            const std::size_t size = sink.GetLogHistory().size();
            // Only the reader thread stores here, so the separate load and store cannot lose an
            // update.
            largestSeen = std::max(largestSeen.load(), size);
        }
    });
    std::vector<std::thread> writers;
    // 4 * 4000 = 16000 events go well past the bound of 10001, so the history must end up full.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&sink, t] {
            for (int i = 0; i < 4000; ++i) {
                sink.Emit(MakeEvent(ELogEventLevel::Information, std::to_string(t) + ":" + std::to_string(i)));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Cleared only after the writers have finished, so the reader can run alongside them; without
    // it the reader's join would never return.
    writing = false;
    reader.join();

    EXPECT_EQ(sink.Count(), 10001u);
    EXPECT_LE(largestSeen.load(), 10001u);
}

}  // namespace
