/*
 * Checks two timing helpers that report through the Console. LogFrequently collects values under a
 * prefix and writes them as one list once that prefix's period is over, measured by FrameClock,
 * which the tests set by hand. DisposableStopwatch measures real time and, when disposed or at the
 * end of its scope, logs a text, runs an action or passes its figure on to such a collection.
 */
#include "core/logging/LogUtils.h"

#include "core/logging/DisposableStopwatch.h"
#include "core/logging/LoggingTestSupport.h"
#include "core/util/FrameClock.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace vocarix;
using namespace vocarix::testing;

namespace {

class LogUtilsTest : public ::testing::Test {
protected:
    // The frame time is set through static calls and would otherwise carry over from one test to
    // the next, hence the reset on both sides.
    void SetUp() override { FrameClock::Reset(); }
    void TearDown() override { FrameClock::Reset(); }

    QuietConsole quietConsole;
    ConsoleRecorder console;
};

TEST_F(LogUtilsTest, LogFrequentlyLogsEveryCollectedValueOnceThePeriodHasPassed) {
    // GIVEN frames every quarter second, two values per frame
    std::vector<std::string> loggedPerFrame;
    // Frame 4 is at exactly 1.0 s and still silent; frame 5 at 1.25 s is the first one past the
    // period.
    for (int frame = 0; frame <= 9; ++frame) {
        FrameClock::BeginFrame(frame * 0.25, 0.25);
        const std::size_t before = console.Messages().size();
        LogUtils::LogFrequently("Pitch per frame", frame);
        LogUtils::LogFrequently("Pitch per frame", frame + 0.5);
        loggedPerFrame.push_back(console.Messages().size() > before ? console.Texts().back() : "");
    }

    // THEN nothing is logged up to exactly one second after the first call, then every value so far;
    // the second value of that frame starts the next collection
    const std::vector<std::string> expected = {
        "", "", "", "", "", "Pitch per frame [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5]", "", "", "", "",
    };
    EXPECT_EQ(loggedPerFrame, expected);
    // The second collection began at 1.25 s, so frame 9 at 2.25 s was again exactly one second
    // later and silent. Only this frame is past it.
    FrameClock::BeginFrame(2.75, 0.5);
    LogUtils::LogFrequently("Pitch per frame", "last");
    EXPECT_EQ(console.Texts().back(), "Pitch per frame [5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, last]");
    EXPECT_EQ(console.Messages().back().type, EConsoleLogType::Log);
}

TEST_F(LogUtilsTest, EachPrefixKeepsItsOwnPeriod) {
    FrameClock::BeginFrame(10.0, 0.0);
    LogUtils::LogFrequently("Fast", 1, 0.1);
    LogUtils::LogFrequently("Slow", 1, 5.0);
    // Half a second later the period of 0.1 s is over and the one of 5 s is not, so only "Fast" is
    // written.
    FrameClock::BeginFrame(10.5, 0.5);
    LogUtils::LogFrequently("Fast", 2, 0.1);
    LogUtils::LogFrequently("Slow", 2, 5.0);
    EXPECT_EQ(console.Texts(), (std::vector<std::string>{"Fast [1, 2]"}));
}

TEST_F(LogUtilsTest, StopwatchReplacesBothPlaceholdersWithTheElapsedMilliseconds) {
    {
        DisposableStopwatch stopwatch("Loading voices of C:\\a.txt took <millis> ms (<ms>, <millis>)");
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    ASSERT_EQ(console.Messages().size(), 1u);
    std::smatch match;
    const std::string text = console.Texts().front();
    ASSERT_TRUE(
        std::regex_match(text, match, std::regex(R"(Loading voices of C:\\a\.txt took (\d+) ms \((\d+), (\d+)\))")))
        << text;
    // All placeholders must show the same number, so the time is read once and not anew for each
    // of them.
    EXPECT_EQ(match[1], match[2]);
    EXPECT_EQ(match[1], match[3]);
    EXPECT_GE(std::stoi(match[1]), 12) << "sleep_for waits at least as long";
}

TEST_F(LogUtilsTest, StopwatchActsExactlyOnce) {
    int calls = 0;
    double elapsedAtDispose = -1;
    {
        // The false at the end leaves the stopwatch unstarted, so the action sees an elapsed time
        // of exactly 0.
        DisposableStopwatch stopwatch(
            [&](const DisposableStopwatch& sw) {
                ++calls;
                elapsedAtDispose = sw.ElapsedMilliseconds();
                EXPECT_FALSE(sw.IsRunning());
            },
            false);
        // Two explicit calls and the end of the scope make three occasions, of which only the
        // first may run the action.
        stopwatch.Dispose();
        stopwatch.Dispose();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(elapsedAtDispose, 0.0) << "a stopwatch that was never started measured nothing";
}

TEST_F(LogUtilsTest, StopwatchWithALogPeriodCollectsTheFiguresUnderItsRawText) {
    // Collection starts at 0.0 s; 1.5 s is the first time past the period of 1 s and brings out
    // all three figures. The placeholder stays unreplaced, so the three stopwatches share one
    // prefix.
    for (const double frameTime : {0.0, 0.5, 1.5}) {
        FrameClock::BeginFrame(frameTime, 0.5);
        DisposableStopwatch stopwatch("Analysis took <millis> ms", true, 1.0);
    }
    ASSERT_EQ(console.Messages().size(), 1u);
    EXPECT_TRUE(std::regex_match(console.Texts().front(), std::regex(R"(Analysis took <millis> ms \[\d+, \d+, \d+\])")))
        << console.Texts().front();
}

TEST_F(LogUtilsTest, AFailingStopwatchActionIsLoggedInsteadOfEscapingTheScope) {
    // The action runs as the stopwatch is destroyed. Destructors are noexcept by default, so an
    // exception leaving one would normally end the whole process.
    EXPECT_NO_THROW({
        DisposableStopwatch stopwatch([](const DisposableStopwatch&) { throw std::runtime_error("action broke"); });
    });
    ASSERT_EQ(console.Messages().size(), 1u);
    EXPECT_EQ(console.Messages().front().type, EConsoleLogType::Error);
    EXPECT_NE(console.Texts().front().find("action broke"), std::string::npos);
}

}  // namespace
