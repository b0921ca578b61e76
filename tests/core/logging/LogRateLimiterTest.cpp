/*
 * Checks that a limiter lets a fixed number of messages of each kind through per period, counts
 * the rest, and later reports that count as one console warning. The report comes either with the
 * next ShouldLog of that kind after the period or from Flush. Times are passed in as offsets from
 * a fixed start, so no test has to sleep.
 */
#include "core/logging/LogRateLimiter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/logging/LoggingTestSupport.h"

using namespace vocarix;
using namespace vocarix::testing;
using namespace std::chrono_literals;

namespace {

class LogRateLimiterTest : public ::testing::Test {
protected:
    QuietConsole quietConsole;
    ConsoleRecorder console;
    const LogRateLimiter::Clock::time_point start{};
};

TEST_F(LogRateLimiterTest, LetsTwentyOfAKindThroughPerSecondAndReportsTheRestOnce) {
    LogRateLimiter limiter;
    // GIVEN 100 invalid lines and 5 unknown messages within the first second
    int letThrough = 0;
    // The calls run from 0 to 495 ms, all within one period: the first 20 pass and 80 are held
    // back.
    for (int i = 0; i < 100; ++i) {
        letThrough += limiter.ShouldLog("Received invalid message from server", start + i * 5ms) ? 1 : 0;
    }
    // A kind has its own count, so these pass although the other kind has already used up its 20.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(limiter.ShouldLog("Unknown MessageType", start + 600ms));
    }
    EXPECT_EQ(letThrough, 20);
    EXPECT_TRUE(console.Messages().empty());

    // WHEN the next line of the kind comes after the second
    EXPECT_TRUE(limiter.ShouldLog("Received invalid message from server", start + 1000ms));

    // THEN one warning takes the place of the 80 left out; the other kind had nothing to report
    ASSERT_EQ(console.Messages().size(), 1u);
    EXPECT_EQ(console.Messages()[0].type, EConsoleLogType::Warning);
    EXPECT_EQ(console.Messages()[0].text, "80 similar messages suppressed (Received invalid message from server)");
}

TEST_F(LogRateLimiterTest, AFloodThatStopsIsReportedByTheNextFlush) {
    // Two per second: of the seven calls below, two pass and five are counted as suppressed.
    LogRateLimiter limiter(2, 1000ms);
    for (int i = 0; i < 7; ++i) {
        limiter.ShouldLog("Received connect response from server", start);
    }
    // The period is still open at 999 ms and over at exactly 1000 ms, so only the second Flush
    // reports.
    limiter.Flush(start + 999ms);
    EXPECT_TRUE(console.Messages().empty());
    limiter.Flush(start + 1000ms);
    ASSERT_EQ(console.Texts(),
              std::vector<std::string>{"5 similar messages suppressed (Received connect response from server)"});
    // Reported once only
    limiter.Flush(start + 5000ms);
    EXPECT_EQ(console.Messages().size(), 1u);
}

TEST_F(LogRateLimiterTest, CountsEveryMessageOfManyThreads) {
    // With a period of one hour and the same time in each call, the threads all share a single
    // window.
    LogRateLimiter limiter(20, 1h);
    std::atomic<int> letThrough{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                letThrough += limiter.ShouldLog("kind", start) ? 1 : 0;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(letThrough, 20);
    limiter.Flush(start + 2h);
    // 4 * 1000 calls less the 20 let through leaves 3980; a lost update in the limiter would
    // change one of the two figures.
    EXPECT_EQ(console.Texts(), std::vector<std::string>{"3980 similar messages suppressed (kind)"});
}

}  // namespace
