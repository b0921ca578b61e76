/*
 * Checks that durations written in seconds or milliseconds are read as whole milliseconds, and
 * that the current time is given in the same unit. Unreadable text is reported by a false result,
 * a zero duration and one logged error, whereas an unknown default unit throws. A console recorder
 * in each loop pass keeps the messages of the rows apart.
 */
#include "core/util/TimeUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "support/ConsoleLogRecorder.h"

using namespace vocarix;

TEST(TimeUtilsTest, ReadsDurationsInSecondsAndMilliseconds) {
    struct Row {
        const char* text;
        const char* defaultTimeUnit;
        std::int64_t expected;
    };
    // Comma and point both serve as the decimal sign, and blanks within the number are ignored.
    // Fractions of a millisecond are cut toward zero when the unit is ms, so -2.7 gives -2.
    // Seconds are rounded instead: 0.0015 s is 1.5 ms and gives 2, and 0.0025 s is 2.5 ms and also
    // gives 2.
    const Row rows[] = {
        {"1.5 s", "", 1500}, {"1,5s", "", 1500},   {"  1 . 5 s  ", "", 1500}, {"250ms", "", 250},
        {"2.7 ms", "", 2},   {"-2.7 ms", "", -2},  {"0.0005 s", "", 0},  // half a millisecond: halves to even
        {"0.0015 s", "", 2}, {"0.0025 s", "", 2},  {"3", "s", 3000},          {"3", "ms", 3},
        {"2 s", "ms", 2000},  // a unit in the text wins over the default
        {"+4s", "", 4000},   {"1e3 ms", "", 1000}, {".5s", "", 500},          {"\t7ms\n", "", 7},
    };
    for (const Row& row : rows) {
        test::ConsoleLogRecorder console;
        // No row expects -1, so a call that leaves the output alone is noticed.
        std::int64_t duration = -1;
        EXPECT_TRUE(TimeUtils::TryParseDuration(row.text, duration, row.defaultTimeUnit)) << row.text;
        EXPECT_EQ(duration, row.expected) << row.text;
        EXPECT_EQ(console.Count(), 0u) << row.text;
    }
}

TEST(TimeUtilsTest, AnUnreadableDurationLogsAnErrorAndGivesZero) {
    // "3" fails because neither the text nor the call names a unit. "1e300 s" is a valid double
    // but far beyond a 64-bit count of milliseconds.
    const char* texts[] = {"3",         "abc s", "",       "s",       "ms",    "1.5 h", "1.5.2 s",
                           "1 5\t0 ms", "inf s", "nan ms", "1e300 s", "--1 s", "+-1 s", "0x10 ms"};
    for (const char* text : texts) {
        test::ConsoleLogRecorder console;
        std::int64_t duration = 42;
        EXPECT_FALSE(TimeUtils::TryParseDuration(text, duration)) << text;
        EXPECT_EQ(duration, 0) << text;
        // Comparing the whole list requires exactly one message, with the text quoted as it was
        // passed in.
        EXPECT_EQ(console.Entries(), (std::vector<test::ConsoleLogRecorder::Entry>{
                                         {EConsoleLogType::Error, std::string("Could not parse duration of ") + text}}))
            << text;
    }
}

TEST(TimeUtilsTest, AnUnknownDefaultUnitIsTheCallersMistake) {
    std::int64_t duration = 0;
    try {
        TimeUtils::TryParseDuration("3", duration, "min");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unhandled default time unit min");
    }
}

TEST(TimeUtilsTest, TimeUnitIsTheEndOfTheText) {
    // "250ms" ends in "s" as well, so the longer unit has to win. The text is not trimmed, which
    // is why the trailing blank in "1.5 s " leaves no unit.
    EXPECT_EQ(TimeUtils::GetTimeUnit("250ms"), "ms");
    EXPECT_EQ(TimeUtils::GetTimeUnit("1.5s"), "s");
    EXPECT_EQ(TimeUtils::GetTimeUnit("1.5 s "), "");
    EXPECT_EQ(TimeUtils::GetTimeUnit("12"), "");
    EXPECT_EQ(TimeUtils::GetTimeUnit(""), "");
}

TEST(TimeUtilsTest, UnixTimeIsTheWallClockInMilliseconds) {
    using namespace std::chrono;
    // Taking the clock before and after encloses the tested value without a tolerance. This holds
    // as long as the system clock is not set back in between.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t now = TimeUtils::GetUnixTimeMilliseconds();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // Also catches a wrong unit, since a count in seconds would be about a thousand times smaller.
    EXPECT_GT(now, 1'600'000'000'000);  // after September 2020
}
