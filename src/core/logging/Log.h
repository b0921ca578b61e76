#pragma once

#include "core/logging/Console.h"
#include "core/logging/LogEvent.h"
#include "core/logging/Logger.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

class LogHistorySink;

// The app's logger, shared by the whole app. StaticInit runs once at the very start; from then on
// every console message (HandleConsoleLog, registered with Console::AddReceiver) and every event
// logged straight to Logger() reaches the daily log file "<data folder>/Logs/<product>YYYYMMDD.log"
// and the in-memory history; events logged straight to the logger are also echoed to the console.
// All members are safe to call from any thread.
class Log {
public:
    static constexpr std::int32_t LogTextMaxLengthInChars = 100000;
    static constexpr std::string_view outputTemplate =
        "{Timestamp:yyyy-MM-dd HH:mm:ss.fff} [{Level:u3}] {Message:lj}{NewLine}{StackTrace}";
    static constexpr std::string_view NoLogMessagesText = "(no log messages)";

    // persistentDataFolder: the platform's app data folder; productName: the log file's base name.
    // Creates the history, then the logger. Calling it again starts over with a new history.
    static void StaticInit(const std::filesystem::path& persistentDataFolder, std::string productName);

    // Builds the logger for the folder and product given to StaticInit (creating the log folder).
    // Throws std::logic_error before StaticInit.
    static std::shared_ptr<vocarix::Logger> CreateLogger();

    // Never null: before StaticInit and after CloseAndFlush a logger that drops everything.
    static std::shared_ptr<vocarix::Logger> Logger();
    static void SetLogger(std::shared_ptr<vocarix::Logger> logger);

    static std::vector<LogEvent> GetLogHistory();
    // The history at or above the level, rendered with outputTemplate, backslashes shown as "/",
    // at most LogTextMaxLengthInChars characters (the newest part is kept).
    static std::string GetLogText(ELogEventLevel logEventLevel);

    // The console receiver: routes a console message into the logger without echoing it back.
    static void HandleConsoleLog(const std::string& logString, const std::string& stackTrace, EConsoleLogType type);

    // Flushes the log file and ends logging; the history stays readable. Called when the app exits.
    static void CloseAndFlush();

    static std::filesystem::path GetLogFileFolder();
    // The file sink's base path "<folder>/<product>.log"; the day's date goes before ".log".
    static std::filesystem::path GetLogFilePath();
    // The file that events logged now are written to.
    static std::filesystem::path GetCurrentLogFilePath();

    // Shortens a text longer than maxLengthInChars (counted in Unicode code points) to "...\n"
    // followed by its end, so that the result has exactly maxLengthInChars characters.
    static std::string LimitToLastChars(std::string text, std::size_t maxLengthInChars);
};

}  // namespace vocarix
