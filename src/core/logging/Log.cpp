/*
 * Keeps the process-wide logging state behind one mutex and connects the logger with the console
 * in both directions. StaticInit sets the paths and the history, then installs what CreateLogger
 * builds. HandleConsoleLog feeds console messages to a derived logger whose property stops the
 * console sink from writing them back, and drops texts that this sink wrote itself. Methods copy
 * what they need under the lock and do their work after releasing it, because logging can lead
 * back into this code.
 */
#include "core/logging/Log.h"

#include "core/logging/ConsoleLogEventSink.h"
#include "core/logging/DailyRollingFileSink.h"
#include "core/logging/LogContextEnricher.h"
#include "core/logging/LogHistorySink.h"
#include "core/logging/OutputTemplateFormatter.h"
#include "core/logging/StackTraceEnricher.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vocarix {

namespace {

// The logger is never null: it starts silent, and SetLogger replaces null with a silent one. The
// history sink is null and the paths are empty until StaticInit, so users of the history sink
// check it first.
struct LogState {
    std::mutex mutex;
    std::filesystem::path logFileFolder;
    std::filesystem::path logFilePath;
    std::shared_ptr<LogHistorySink> logHistorySink;
    std::shared_ptr<Logger> logger = Logger::CreateSilent();
    // The logger derived for console messages, kept so that routing a message does not derive a
    // new one every time.
    std::shared_ptr<Logger> consoleMessageLogger = Logger::CreateSilent();
};

LogState& State() {
    static LogState state;
    return state;
}

const OutputTemplateFormatter& OutputTemplateFormatterInstance() {
    static const OutputTemplateFormatter formatter(Log::outputTemplate);
    return formatter;
}

// Continuation bytes have the form 10xxxxxx. In the two bytes C3 A9 of "é", A9 & C0 gives 80 and
// matches, while C3 & C0 gives C0 and does not.
bool IsUtf8ContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Returns a view into the given text, which must outlive it.
std::string_view TrimTrailingLineBreaks(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// The inner block must end before CreateLogger and SetLogger run, since both lock the same
// non-recursive mutex. A second call starts an empty history.
void Log::StaticInit(const std::filesystem::path& persistentDataFolder, std::string productName) {
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        state.logFileFolder = persistentDataFolder / "Logs";
        state.logFilePath = state.logFileFolder / (productName + ".log");
        state.logHistorySink = std::make_shared<LogHistorySink>();
    }
    SetLogger(CreateLogger());
}

// Only builds the logger; it takes effect once passed to SetLogger. Each call makes a new file
// sink but reuses the history sink, so the history carries on when the logger is replaced.
std::shared_ptr<Logger> Log::CreateLogger() {
    std::filesystem::path logFileFolder;
    std::filesystem::path logFilePath;
    std::shared_ptr<LogHistorySink> logHistorySink;
    {
        // Released before the folder is created: the console error below can reach
        // HandleConsoleLog on this same thread, which would block on the mutex.
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        logFileFolder = state.logFileFolder;
        logFilePath = state.logFilePath;
        logHistorySink = state.logHistorySink;
    }
    if (!logHistorySink) {
        throw std::logic_error("Log::StaticInit must run before Log::CreateLogger");
    }

    std::error_code error;
    std::filesystem::create_directories(logFileFolder, error);
    if (error) {
        // The file sink retries opening its file later; the other sinks work regardless.
        Console::LogError(
            fmt::format("Could not create the log folder '{}': {}", logFileFolder.string(), error.message()));
    }

    // The qualified name is needed because inside this class plain Logger means the member
    // function Log::Logger.
    vocarix::Logger::Configuration configuration;
    configuration.minimumLevel = ELogEventLevel::Information;
    configuration.enrichers.push_back(std::make_shared<LogContextEnricher>());
    configuration.enrichers.push_back(std::make_shared<StackTraceEnricher>());
    // The sinks accept even the lowest level, which leaves the configured minimum of Information
    // to decide.
    configuration.sinks.push_back({std::make_shared<ConsoleLogEventSink>(), ELogEventLevel::Verbose});
    configuration.sinks.push_back({logHistorySink, ELogEventLevel::Verbose});
    configuration.sinks.push_back(
        {std::make_shared<DailyRollingFileSink>(logFilePath, std::make_shared<OutputTemplateFormatter>(outputTemplate)),
         ELogEventLevel::Verbose});
    auto logger = std::make_shared<vocarix::Logger>(std::move(configuration));

    logger->Information("===== Logger initialized =====");
    return logger;
}

// The returned shared pointer keeps the logger alive for the caller even if SetLogger replaces it
// meanwhile.
std::shared_ptr<Logger> Log::Logger() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.logger;
}

void Log::SetLogger(std::shared_ptr<vocarix::Logger> logger) {
    if (!logger) {
        logger = vocarix::Logger::CreateSilent();
    }
    // Derived before the lock is taken and before logger is moved from. Both pointers are then
    // exchanged under one lock, so the stored pair always belongs together.
    auto consoleMessageLogger = logger->ForContext(std::string(ConsoleLogEventSink::SkipPropertyName), true);
    std::shared_ptr<vocarix::Logger> previousLogger;
    std::shared_ptr<vocarix::Logger> previousConsoleMessageLogger;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        previousLogger = std::exchange(state.logger, std::move(logger));
        previousConsoleMessageLogger = std::exchange(state.consoleMessageLogger, std::move(consoleMessageLogger));
    }
    // The previous logger (and with it its log file) is released here, outside the lock.
}

// Gives an empty list before StaticInit.
std::vector<LogEvent> Log::GetLogHistory() {
    std::shared_ptr<LogHistorySink> logHistorySink;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        logHistorySink = state.logHistorySink;
    }
    return logHistorySink ? logHistorySink->GetLogHistory() : std::vector<LogEvent>{};
}

std::string Log::GetLogText(ELogEventLevel logEventLevel) {
    const std::vector<LogEvent> history = GetLogHistory();
    const OutputTemplateFormatter& formatter = OutputTemplateFormatterInstance();
    std::string text;
    bool anyEvent = false;
    for (const LogEvent& logEvent : history) {
        if (logEvent.level < logEventLevel) {
            continue;
        }
        anyEvent = true;
        std::string rendered = formatter.Format(logEvent);
        // Changes every backslash in the rendered event, not only those in paths, so this text can
        // differ from the log file: "C:\Logs" becomes "C:/Logs".
        std::replace(rendered.begin(), rendered.end(), '\\', '/');
        text += rendered;
    }
    if (!anyEvent) {
        return std::string(NoLogMessagesText);
    }
    // The cut removes the front, so the events last in the history survive.
    return LimitToLastChars(std::move(text), static_cast<std::size_t>(LogTextMaxLengthInChars));
}

void Log::HandleConsoleLog(const std::string& logString, const std::string& stackTrace, EConsoleLogType type) {
    // Such a text came from an event the logger has already handled; logging it again would record
    // it twice. The check relies on the sink appending the marker last.
    if (logString.ends_with(ConsoleLogEventSink::Marker)) {
        return;
    }
    std::shared_ptr<vocarix::Logger> logger;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        logger = state.consoleMessageLogger;
    }
    switch (type) {
        case EConsoleLogType::Error:
        case EConsoleLogType::Assert:
        case EConsoleLogType::Exception: {
            // The stack trace goes on the lines after the message; without one no empty line is left.
            const std::string_view trace = TrimTrailingLineBreaks(stackTrace);
            // With the message "failed" and the trace "at A\n", the logged text is "failed\nat A".
            logger->Error(trace.empty() ? logString : logString + "\n" + std::string(trace));
            break;
        }
        case EConsoleLogType::Warning:
            logger->Warning(logString);
            break;
        case EConsoleLogType::Log:
        // A value outside the enum is still logged, as information.
        default:
            logger->Information(logString);
            break;
    }
}

// Null installs a silent logger, so later events are discarded. The old file closes when the last
// holder of the old logger lets go of it. The history stays readable, as its sink remains in the
// state.
void Log::CloseAndFlush() {
    SetLogger(nullptr);
}

std::filesystem::path Log::GetLogFileFolder() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.logFileFolder;
}

// This is the base path without a date; GetCurrentLogFilePath gives the dated file of today,
// whether or not it exists yet.
std::filesystem::path Log::GetLogFilePath() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.logFilePath;
}

std::filesystem::path Log::GetCurrentLogFilePath() {
    return DailyRollingFileSink::GetFilePathForTime(GetLogFilePath(), std::chrono::system_clock::now());
}

// Counts code points, and the ellipsis line counts towards the limit. With a limit of 10,
// keptChars is 6: for 12 ASCII characters keepFrom becomes 6, the 11th character from the end
// proves the text too long, and the result is 4 + 6 = 10 characters. A text of exactly 10 is
// returned unchanged.
std::string Log::LimitToLastChars(std::string text, std::size_t maxLengthInChars) {
    constexpr std::string_view Ellipsis = "...\n";
    // Walk back from the end over whole code points; stop as soon as the text is known to be longer.
    std::size_t charCount = 0;
    std::size_t keepFrom = text.size();  // start of the last (maxLengthInChars - 4) characters
    // For a limit of 4 or less this is 0, keepFrom stays at the end, and a longer text shrinks to
    // the ellipsis line alone.
    const std::size_t keptChars = maxLengthInChars > Ellipsis.size() ? maxLengthInChars - Ellipsis.size() : 0;
    for (std::size_t i = text.size(); i > 0; --i) {
        // Each code point is counted at its first byte, so keepFrom never falls inside a
        // multi-byte character.
        if (IsUtf8ContinuationByte(text[i - 1])) {
            continue;
        }
        ++charCount;
        if (charCount == keptChars) {
            keepFrom = i - 1;
        }
        if (charCount > maxLengthInChars) {
            std::string result(Ellipsis);
            result.append(text, keepFrom, std::string::npos);
            return result;
        }
    }
    return text;
}

}  // namespace vocarix
