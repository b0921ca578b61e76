/*
 * Checks how log events become text, at three levels: a whole output template through Format, the
 * message alone through RenderMessage, and the time alone through FormatTimestamp. Events come
 * from MakeEvent with times built by LocalTime, so the expected strings hold the same local fields
 * that went in, whatever time zone the machine uses.
 */
#include "core/logging/OutputTemplateFormatter.h"

#include "core/logging/ConsoleLogEventSink.h"
#include "core/logging/Log.h"
#include "core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vocarix;
using namespace vocarix::testing;

namespace {

TEST(OutputTemplateFormatterTest, RendersTheLogLineWithLocalTimeAndShortLevel) {
    const OutputTemplateFormatter formatter(Log::outputTemplate);
    const std::vector<std::pair<ELogEventLevel, std::string>> levels = {
        {ELogEventLevel::Verbose, "VRB"}, {ELogEventLevel::Debug, "DBG"}, {ELogEventLevel::Information, "INF"},
        {ELogEventLevel::Warning, "WRN"}, {ELogEventLevel::Error, "ERR"}, {ELogEventLevel::Fatal, "FTL"},
    };
    for (const auto& [level, shortName] : levels) {
        // Single-digit fields show the zero padding: month 3 becomes 03 and 12 milliseconds become
        // .012.
        const LogEvent logEvent = MakeEvent(level, "Saved", LocalTime(2024, 3, 5, 7, 8, 9, 12));
        EXPECT_EQ(formatter.Format(logEvent), "2024-03-05 07:08:09.012 [" + shortName + "] Saved\n");
    }
    EXPECT_EQ(OutputTemplateFormatter(ConsoleLogEventSink::defaultOutputTemplate)
                  .Format(MakeEvent(ELogEventLevel::Warning, "Saved", LocalTime(2024, 3, 5, 23, 59, 59, 999))),
              "[WRN] Saved\n");
}

TEST(OutputTemplateFormatterTest, AppendsTheStackTracePropertyAfterTheLine) {
    const OutputTemplateFormatter formatter(Log::outputTemplate);
    LogEvent logEvent = MakeEvent(ELogEventLevel::Error, "Failed", LocalTime(2024, 12, 31, 23, 0, 0, 5));
    // The message has no token for this property, so it is the output template that brings it in.
    // The trace already ends in a line break, and the expected text has no second one.
    logEvent.properties.emplace("StackTrace", std::string("    at A\n    at B\n"));
    EXPECT_EQ(formatter.Format(logEvent), "2024-12-31 23:00:00.005 [ERR] Failed\n    at A\n    at B\n");
}

TEST(OutputTemplateFormatterTest, MessageTokensTakeThePropertyValuesAndEverythingElseStays) {
    struct Row {
        std::string messageTemplate;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"Loaded {Path}", "Loaded songs/a.txt"},
        {"{Count} songs, {Ratio} ok, {Enabled}", "42 songs, 0.5 ok, True"},
        {"{@Path} {$Path} {Path:l} {Path,-5}", "songs/a.txt songs/a.txt songs/a.txt songs/a.txt"},
        {"{Missing} {0} {} { Path} {{Path}} {Path", "{Missing} {0} {} { Path} {songs/a.txt} {Path"},
        {R"({"json":1})", R"({"json":1})"},
    };
    for (const Row& row : rows) {
        LogEvent logEvent = MakeEvent(ELogEventLevel::Information, row.messageTemplate);
        // Missing and 0 have no entry here, so their tokens must stay as written. In the doubled
        // braces the inner token is still replaced and one outer pair remains, giving
        // {songs/a.txt}.
        logEvent.properties = {
            {"Path", std::string("songs/a.txt")}, {"Count", std::int64_t{42}}, {"Ratio", 0.5}, {"Enabled", true}};
        EXPECT_EQ(OutputTemplateFormatter::RenderMessage(logEvent), row.expected) << row.messageTemplate;
    }
}

TEST(OutputTemplateFormatterTest, TimestampFormatsTakeDotNetStyleFields) {
    const LogEvent logEvent = MakeEvent(ELogEventLevel::Information, "", LocalTime(2007, 1, 2, 3, 4, 5, 67));
    EXPECT_EQ(OutputTemplateFormatter::FormatTimestamp(logEvent, "yyyy-MM-dd HH:mm:ss.fff"), "2007-01-02 03:04:05.067");
    // Fractions are cut, not rounded: 67 ms is 0.067 s, so one digit gives 0 and not 1.
    EXPECT_EQ(OutputTemplateFormatter::FormatTimestamp(logEvent, "yy/M/d H:m:s.f"), "07/1/2 3:4:5.0");
    EXPECT_EQ(OutputTemplateFormatter::FormatTimestamp(logEvent, "yyyyMMdd"), "20070102");
}

}  // namespace
