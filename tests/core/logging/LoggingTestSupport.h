/*
 * Helpers shared by the logging tests: reading and taking apart log text, building events with a
 * chosen time, and watching or silencing the Console. ConsoleRecorder and QuietConsole change
 * process-wide console state in their constructors and undo it in their destructors, so they work
 * as fixture members or locals. The recorder may be read while other threads are still writing
 * messages.
 */
#pragma once

#include "core/logging/Console.h"
#include "core/logging/LogEvent.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vocarix::testing {

using test::TemporaryFolder;

inline std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps \r\n as it is in the file, which some tests compare exactly. A file that
    // cannot be opened gives an empty string.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A line break at the end yields no extra empty line, so "a\nb\n" gives two lines; empty lines
    // in between are kept, and so is a \r.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::size_t CountOccurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Goes on behind each match, so matches do not overlap: "aa" is found twice in "aaaa". The
    // part must not be empty, or the search would never advance.
    for (std::size_t position = text.find(part); position != std::string::npos;
         position = text.find(part, position + part.size())) {
        ++count;
    }
    return count;
}

// Local noon of the given day.
inline std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour = 12, int minute = 0,
                                                       int second = 0, int millis = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    // std::tm holds whole seconds only, so the milliseconds are added afterwards.
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(millis);
}

inline LogEvent MakeEvent(ELogEventLevel level, std::string messageTemplate,
                          std::chrono::system_clock::time_point timestamp = std::chrono::system_clock::now()) {
    LogEvent logEvent;
    logEvent.timestamp = timestamp;
    logEvent.level = level;
    logEvent.messageTemplate = std::move(messageTemplate);
    return logEvent;
}

// Records every message that reaches the console's receivers while it lives.
class ConsoleRecorder {
public:
    struct Message {
        std::string text;
        std::string stackTrace;
        EConsoleLogType type;
    };

    ConsoleRecorder() {
        receiverId =
            Console::AddReceiver([this](const std::string& text, const std::string& stackTrace, EConsoleLogType type) {
                // Messages can come from several threads at once, and readers take the same mutex.
                std::lock_guard lock(mutex);
                messages.push_back({text, stackTrace, type});
            });
    }
    // The registered callback holds this object's address and the id must be removed once only, so
    // copies are ruled out.
    ConsoleRecorder(const ConsoleRecorder&) = delete;
    ConsoleRecorder& operator=(const ConsoleRecorder&) = delete;
    // Runs before the members are destroyed, so the receiver is removed while the mutex and the
    // list still exist.
    ~ConsoleRecorder() { Console::RemoveReceiver(receiverId); }

    // Returns a copy made under the lock, so the caller can go through it while new messages
    // arrive.
    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex);
        return messages;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // Messages() does the locking. Taking the mutex here as well would lock it twice on one
        // thread, which std::mutex does not allow.
        for (const Message& message : Messages()) {
            texts.push_back(message.text);
        }
        return texts;
    }

private:
    mutable std::mutex mutex;
    std::vector<Message> messages;
    Console::ReceiverId receiverId = 0;
};

// Quiet console for the test's duration.
class QuietConsole {
public:
    QuietConsole() { Console::SetEchoToStderr(false); }
    // Turns the echo on whatever it was before, so the first of two overlapping instances to end
    // already brings it back.
    ~QuietConsole() { Console::SetEchoToStderr(true); }
};

}  // namespace vocarix::testing
