#pragma once

#include <string>
#include <vector>

#include "core/logging/Console.h"

namespace vocarix::songstool {

// Collects the warnings and errors the song code logs while it lives, with the console's own
// echo off: the tool prints its own report.
class ConsoleMessages {
public:
    ConsoleMessages() {
        Console::SetEchoToStderr(false);
        receiverId = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            if (type != EConsoleLogType::Log) {
                messages.push_back(message);
            }
        });
    }
    ~ConsoleMessages() { Console::RemoveReceiver(receiverId); }
    ConsoleMessages(const ConsoleMessages&) = delete;
    ConsoleMessages& operator=(const ConsoleMessages&) = delete;

    const std::vector<std::string>& Messages() const { return messages; }

private:
    std::vector<std::string> messages;
    Console::ReceiverId receiverId = 0;
};

}  // namespace vocarix::songstool
