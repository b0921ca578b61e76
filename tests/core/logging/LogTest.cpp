/*
 * Checks the static Log as a whole, with a real file in a temporary folder, the in-memory history
 * and the console. Messages take two paths: text written to the Console reaches the log through
 * the receiver the fixture registers, while events written straight to the logger are echoed to
 * the Console with a marker at the end. The marked echo comes back through the same receiver and
 * must not be logged a second time. Each test starts with one banner event, which is why many
 * expected counts are one higher than the messages a test writes.
 */
#include "core/logging/Log.h"

#include "core/logging/ConsoleLogEventSink.h"
#include "core/logging/OutputTemplateFormatter.h"
#include "core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace vocarix;
using namespace vocarix::testing;

namespace {

// Matches the first line of an event: local date and time with milliseconds, then a three-letter
// level. Lines of a stack trace or an exception block do not match it.
const std::regex LogLinePattern(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[(VRB|DBG|INF|WRN|ERR|FTL)\] .*)");

// Gives the form in which the logger's own echo appears on the console.
std::string WithMarker(const std::string& text) {
    return text + std::string(ConsoleLogEventSink::Marker);
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ConsoleRecorder member already exists at this point, so the echo of the banner is
        // recorded too; tests therefore compare with a count taken beforehand or look at the last
        // message.
        Log::StaticInit(dataFolder.path, "VocarixTest");
        receiverId = Console::AddReceiver(&Log::HandleConsoleLog);
    }

    void TearDown() override {
        // The receiver goes first, so no console message is handed to the log while it closes. The
        // temporary folder is a member and outlives this call, so the file is closed before the
        // folder object is destroyed.
        Console::RemoveReceiver(receiverId);
        Log::CloseAndFlush();
    }

    static std::string LogFileText() { return ReadFile(Log::GetCurrentLogFilePath()); }

    // The history rendered without the length limit of GetLogText.
    static std::string RenderHistory() {
        // Uses the template that Log itself exposes, so a change to the line format does not break
        // the comparisons with GetLogText.
        const OutputTemplateFormatter formatter(Log::outputTemplate);
        std::string text;
        for (const LogEvent& logEvent : Log::GetLogHistory()) {
            text += formatter.Format(logEvent);
        }
        return text;
    }

    // Compares the raw template, not the rendered text, so it finds an event whatever its time and
    // level.
    static std::size_t HistoryCountOf(const std::string& messageTemplate) {
        std::size_t count = 0;
        for (const LogEvent& logEvent : Log::GetLogHistory()) {
            count += logEvent.messageTemplate == messageTemplate ? 1 : 0;
        }
        return count;
    }

    QuietConsole quietConsole;
    TemporaryFolder dataFolder;
    ConsoleRecorder console;
    Console::ReceiverId receiverId = 0;
};

TEST_F(LogTest, StartUpWritesTheBannerIntoTheDaysFileBelowTheDataFolder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Room for the eight digits of the date and the terminating NUL.
    char date[16];
    std::strftime(date, sizeof(date), "%Y%m%d", &local);

    EXPECT_EQ(Log::GetLogFileFolder(), dataFolder.path / "Logs");
    EXPECT_EQ(Log::GetLogFilePath(), dataFolder.path / "Logs" / "VocarixTest.log");
    EXPECT_EQ(Log::GetCurrentLogFilePath(), dataFolder.path / "Logs" / ("VocarixTest" + std::string(date) + ".log"));

    const std::vector<std::string> lines = SplitLines(LogFileText());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[INF\] ===== .+ =====)")))
        << lines[0];
    // Only the banner has been logged so far, in the file as in the history.
    ASSERT_EQ(Log::GetLogHistory().size(), 1u);
}

TEST_F(LogTest, ConsoleWarningIsWrittenOnceToTheFileAndNotEchoedToTheConsole) {
    Console::LogWarning("Microphone is muted");

    const std::string file = LogFileText();
    EXPECT_EQ(CountOccurrences(file, "Microphone is muted"), 1u);
    const std::vector<std::string> lines = SplitLines(file);
    // The banner and the warning; an echo logged again would add a third line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[WRN\] Microphone is muted)")))
        << lines[1];

    // The recorder sees the original message as it is written. An echo would hold the same text
    // followed by the marker, so counting the text finds both.
    std::size_t consoleCount = 0;
    for (const std::string& text : console.Texts()) {
        consoleCount += CountOccurrences(text, "Microphone is muted");
    }
    EXPECT_EQ(consoleCount, 1u) << "only the original message, no echo";
    EXPECT_EQ(HistoryCountOf("Microphone is muted"), 1u);
}

TEST_F(LogTest, ConsoleErrorsCarryTheirStackTraceOnTheFollowingLines) {
    // All three types are written at level ERR, hence the 3 occurrences expected below.
    for (const EConsoleLogType type : {EConsoleLogType::Error, EConsoleLogType::Assert, EConsoleLogType::Exception}) {
        Console::Write(type, "Connection lost", "at Channel::Read()\r\nat ReaderThread()\n");
    }
    Console::LogError("Without a trace");
    Console::Log("After the errors");

    const std::string file = LogFileText();
    // A console stack trace goes into the file as it came, with its \r\n and without indentation,
    // whereas the text of a C++ exception is indented.
    EXPECT_EQ(CountOccurrences(file, "[ERR] Connection lost\nat Channel::Read()\r\nat ReaderThread()\n"), 3u) << file;
    EXPECT_EQ(CountOccurrences(file, "[ERR] Without a trace\n"), 1u);
    // Each stack trace ends its event: the next event starts a line of its own and no line is empty.
    for (const std::string& line : SplitLines(file)) {
        EXPECT_FALSE(line.empty());
        // SplitLines cuts only at \n, so a trace line may still end in \r; such lines are told
        // apart by their "at " and not held against the pattern.
        if (!line.starts_with("at ")) {
            EXPECT_TRUE(std::regex_match(line, LogLinePattern)) << line;
        }
    }
    EXPECT_EQ(CountOccurrences(console.Texts().back(), "After the errors"), 1u);
    for (const std::string& text : console.Texts()) {
        EXPECT_FALSE(text.ends_with(ConsoleLogEventSink::Marker) && text.find("Connection lost") != std::string::npos);
    }
}

TEST_F(LogTest, EventsLoggedStraightToTheLoggerAreEchoedOnceWithTheMarkerAndNotLoggedAgain) {
    struct Row {
        std::string name;
        ELogEventLevel level;
        bool withException;
        EConsoleLogType expectedType;
        std::string expectedConsoleText;
    };
    // Fatal has no console type of its own and appears as Error. An attached exception turns the
    // type into Exception, and its text follows the message, indented.
    const std::vector<Row> rows = {
        {"information", ELogEventLevel::Information, false, EConsoleLogType::Log, "[INF] Direct information"},
        {"warning", ELogEventLevel::Warning, false, EConsoleLogType::Warning, "[WRN] Direct warning"},
        {"error", ELogEventLevel::Error, false, EConsoleLogType::Error, "[ERR] Direct error"},
        {"fatal", ELogEventLevel::Fatal, false, EConsoleLogType::Error, "[FTL] Direct fatal"},
        {"error with exception", ELogEventLevel::Error, true, EConsoleLogType::Exception,
         "[ERR] Direct error with exception\n    std::runtime_error: disk full"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string message = "Direct " + row.name;
        // Earlier rows and the banner have left messages behind, so the row is judged by the
        // increase: exactly one new message.
        const std::size_t consoleCountBefore = console.Messages().size();
        if (row.withException) {
            Log::Logger()->Write(row.level, std::runtime_error("disk full"), message);
        } else {
            Log::Logger()->Write(row.level, message);
        }

        const std::vector<ConsoleRecorder::Message> messages = console.Messages();
        ASSERT_EQ(messages.size(), consoleCountBefore + 1);
        EXPECT_EQ(messages.back().text, WithMarker(row.expectedConsoleText));
        EXPECT_EQ(messages.back().type, row.expectedType);
        // The exception text travels inside the message itself; the separate stack trace argument
        // stays empty.
        EXPECT_TRUE(messages.back().stackTrace.empty());
        EXPECT_EQ(HistoryCountOf(message), 1u);
        // The added "\n" keeps "Direct error" from also matching "Direct error with exception".
        EXPECT_EQ(CountOccurrences(LogFileText(), message + "\n"), 1u);
    }
}

TEST_F(LogTest, BracesReachTheConsoleAndTheFileUnchanged) {
    // Named, doubled, reversed and unclosed braces in one text. No properties are passed, so
    // nothing may be filled in, unescaped or dropped.
    const std::string direct = R"(Set {volume} to {{0}} }{ {"a":1} {)";
    Log::Logger()->Information(direct);
    EXPECT_EQ(console.Texts().back(), WithMarker("[INF] " + direct));

    const std::string fromConsole = R"(Did not find Component '{0}' in {1} {{x}})";
    Console::Log(fromConsole);
    EXPECT_EQ(CountOccurrences(LogFileText(), "[INF] " + direct + "\n"), 1u);
    EXPECT_EQ(CountOccurrences(LogFileText(), "[INF] " + fromConsole + "\n"), 1u);
}

TEST_F(LogTest, VerboseAndDebugEventsAreDroppedByEverySink) {
    const std::size_t consoleCountBefore = console.Messages().size();
    Log::Logger()->Verbose("Verbose detail");
    Log::Logger()->Debug("Debug detail");

    EXPECT_EQ(console.Messages().size(), consoleCountBefore);
    // Just the banner: the events were dropped before the history as well as before the file and
    // the console.
    EXPECT_EQ(Log::GetLogHistory().size(), 1u);
    EXPECT_EQ(LogFileText().find("detail"), std::string::npos);
}

TEST_F(LogTest, AnExceptionIsWrittenAsAnIndentedBlockBeforeTheNextEvent) {
    try {
        try {
            throw std::out_of_range("index 7");
        } catch (...) {
            // throw_with_nested stores the out_of_range being handled inside the new exception,
            // which is what lets the log print the cause after "--->".
            std::throw_with_nested(std::runtime_error("Loading the song failed"));
        }
    } catch (const std::exception& exception) {
        Log::Logger()->Error(exception, "Could not load {Path}", {{"Path", std::string("songs/a.txt")}});
    }
    Console::Log("Next event");

    const std::string file = LogFileText();
    const std::string expectedBlock =
        "[ERR] Could not load songs/a.txt\n"
        "    std::runtime_error: Loading the song failed\n"
        "     ---> std::out_of_range: index 7\n";
    EXPECT_NE(file.find(expectedBlock), std::string::npos) << file;
    const std::vector<std::string> lines = SplitLines(file);
    // The banner, the message, two lines of exception text and the next event.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(std::regex_match(lines[4], LogLinePattern)) << lines[4];
    EXPECT_TRUE(lines[4].ends_with("[INF] Next event"));
}

TEST_F(LogTest, LogTextKeepsTheEventsAtOrAboveTheLevel) {
    Console::Log("Plain info");
    Console::LogWarning("A warning");
    Console::LogError("An error");

    const std::vector<std::string> warningsAndAbove = SplitLines(Log::GetLogText(ELogEventLevel::Warning));
    ASSERT_EQ(warningsAndAbove.size(), 2u);
    EXPECT_TRUE(warningsAndAbove[0].ends_with("[WRN] A warning"));
    EXPECT_TRUE(warningsAndAbove[1].ends_with("[ERR] An error"));
    // Three messages and the banner; the banner is an Information event, so the Warning filter
    // above leaves it out.
    EXPECT_EQ(SplitLines(Log::GetLogText(ELogEventLevel::Verbose)).size(), 4u);
    // When no event reaches the level, a fixed text is returned instead of an empty string.
    EXPECT_EQ(Log::GetLogText(ELogEventLevel::Fatal), "(no log messages)");
    // Nothing below Information is in the history, so this filter removes nothing and the text
    // equals the full rendering.
    EXPECT_EQ(Log::GetLogText(ELogEventLevel::Information), RenderHistory());
}

TEST_F(LogTest, LogTextShowsBackslashesAsSlashesWhileTheFileKeepsThem) {
    Console::Log(R"(Loading voices of C:\Songs\Artist - Title.txt took 3 ms)");

    // Only the text from GetLogText is changed; the file and the template in the history keep the
    // backslashes.
    EXPECT_NE(Log::GetLogText(ELogEventLevel::Information).find("C:/Songs/Artist - Title.txt"), std::string::npos);
    EXPECT_NE(LogFileText().find(R"(C:\Songs\Artist - Title.txt)"), std::string::npos);
    EXPECT_EQ(Log::GetLogHistory().back().messageTemplate,
              R"(Loading voices of C:\Songs\Artist - Title.txt took 3 ms)");
}

TEST_F(LogTest, LogTextIsLimitedToTheNewestHundredThousandCharacters) {
    // Taken while the history holds just the banner, and includes the line break at its end.
    const std::size_t bannerLength = Log::GetLogText(ELogEventLevel::Information).size();
    // "yyyy-MM-dd HH:mm:ss.fff [INF] " before the message and "\n" after it.
    constexpr std::size_t LineOverhead = 31;
    for (const std::size_t totalLength : {99999u, 100000u, 100001u, 150000u}) {
        SCOPED_TRACE(totalLength);
        // Starts the history again for each length; otherwise the message of the previous round
        // would count towards the total.
        Log::StaticInit(dataFolder.path, "VocarixTest");
        // The banner, the 31 characters around the message, the x's and the 4 of "tail" add up to
        // exactly totalLength.
        Console::Log(std::string(totalLength - bannerLength - LineOverhead - 4, 'x') + "tail");
        const std::string full = RenderHistory();
        ASSERT_EQ(full.size(), totalLength);

        const std::string text = Log::GetLogText(ELogEventLevel::Information);
        if (totalLength <= 100000) {
            EXPECT_EQ(text, full);
        } else {
            EXPECT_EQ(text.size(), 100000u);
            // The mark "...\n" counts towards the limit: 4 + 99996 = 100000. For 100001 characters
            // the first 5 are therefore dropped, not just one.
            EXPECT_EQ(text, "...\n" + full.substr(full.size() - 99996));
        }
    }
}

TEST_F(LogTest, LogTextLimitCountsCharactersNotBytes) {
    // "ä" takes two bytes in UTF-8.
    auto umlauts = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += "\xC3\xA4";
        }
        return text;
    };
    // 60000 characters are 120000 bytes: a limit in bytes would cut this text, a limit in
    // characters leaves it whole.
    Console::Log(umlauts(60000));
    EXPECT_EQ(Log::GetLogText(ELogEventLevel::Information), RenderHistory()) << "fewer than 100000 characters";

    Console::Log(umlauts(110000));
    // 4 characters of mark, 99995 umlauts and the final line break make 100000. The newest event
    // fills the limit alone, so the older ones vanish completely.
    EXPECT_EQ(Log::GetLogText(ELogEventLevel::Information), "...\n" + umlauts(99995) + "\n");
}

TEST_F(LogTest, NothingIsLoggedAfterCloseAndFlush) {
    // TearDown closes the log once more, so a second CloseAndFlush has to be harmless.
    Log::CloseAndFlush();
    // The fixture's receiver is still registered, so this message still reaches HandleConsoleLog,
    // which has to drop it.
    Console::Log("After the end");
    Log::Logger()->Information("Also after the end");

    EXPECT_EQ(LogFileText().find("after the end"), std::string::npos);
    EXPECT_EQ(Log::GetLogHistory().size(), 1u) << "the history stays readable";
}

TEST_F(LogTest, ManyThreadsLogAtOnceWithoutLosingOrMixingLines) {
    constexpr int ThreadCount = 8;
    constexpr int MessagesPerThread = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < ThreadCount; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < MessagesPerThread; ++i) {
                const std::string text = "thread " + std::to_string(t) + " message " + std::to_string(i);
                // Mixes the two paths: of every three messages, two arrive through the Console and
                // one goes straight to the logger.
                switch (i % 3) {
                    case 0:
                        Console::Log(text);
                        break;
                    case 1:
                        Console::LogWarning(text);
                        break;
                    default:
                        Log::Logger()->Information(text + " direct");
                        break;
                }
                // Reads the history while other threads are adding to it.
                if (i % 50 == 0) {
                    (void)Log::GetLogText(ELogEventLevel::Warning);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    const std::vector<std::string> lines = SplitLines(LogFileText());
    // 1 + 8 * 300 = 2401 lines, all of them short of the history's bound.
    ASSERT_EQ(lines.size(), 1u + ThreadCount * MessagesPerThread);
    for (const std::string& line : lines) {
        ASSERT_TRUE(std::regex_match(line, LogLinePattern)) << line;
    }
    const std::string file = LogFileText();
    for (int t = 0; t < ThreadCount; ++t) {
        for (int i = 0; i < MessagesPerThread; ++i) {
            const std::string text = "thread " + std::to_string(t) + " message " + std::to_string(i);
            // The "] " in front and the line break behind make the match exact, so "message 1" is
            // not also found in "message 10".
            ASSERT_EQ(CountOccurrences(file, "] " + text + (i % 3 == 2 ? " direct" : "") + "\n"), 1u) << text;
        }
    }
    EXPECT_EQ(Log::GetLogHistory().size(), 1u + ThreadCount * MessagesPerThread);

    std::size_t echoes = 0;
    for (const std::string& text : console.Texts()) {
        echoes += text.ends_with(ConsoleLogEventSink::Marker) ? 1 : 0;
    }
    // Only direct events are echoed: 300 / 3 = 100 per thread, so 8 * 100 and the banner give 801.
    EXPECT_EQ(echoes, 1u + ThreadCount * (MessagesPerThread / 3)) << "the banner and every direct event, once";
}

}  // namespace
