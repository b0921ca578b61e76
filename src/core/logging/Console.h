#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vocarix {

// The kinds of message the platform console knows.
enum class EConsoleLogType { Error, Assert, Warning, Log, Exception };

// The platform console every part of the app logs through, from any thread.
// Each message is echoed to stderr and handed to every registered receiver (the logger registers one).
// Receivers run on the thread that wrote the message; a receiver that itself writes to the console
// does not reach the receivers again (no recursion), only stderr.
class Console {
public:
    using Receiver =
        std::function<void(const std::string& logString, const std::string& stackTrace, EConsoleLogType type)>;
    using ReceiverId = int;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Logs the exception's message with its type; the stack trace is the exception's text form.
    static void LogException(const std::exception& exception);
    static void Write(EConsoleLogType type, std::string_view message, std::string_view stackTrace = {});

    static ReceiverId AddReceiver(Receiver receiver);
    static void RemoveReceiver(ReceiverId id);

    // Turns the stderr echo off or on (tests that expect a quiet console).
    static void SetEchoToStderr(bool enabled);
};

}  // namespace vocarix
