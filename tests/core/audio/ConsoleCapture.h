/*
 * Registers a console receiver on construction that appends each message with its type to a list
 * tests can read, and removes it on destruction.
 */
#pragma once

#include "core/logging/Console.h"

#include <string>
#include <vector>

namespace vocarix::audiotest {

// Collects what is written to the console while it lives (and keeps stderr quiet).
class ConsoleCapture {
public:
    struct Entry {
        EConsoleLogType type;
        std::string message;
    };

    ConsoleCapture() {
        Console::SetEchoToStderr(false);
        id = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            entries.push_back({type, message});
        });
    }
    ~ConsoleCapture() {
        Console::RemoveReceiver(id);
        Console::SetEchoToStderr(true);
    }
    // The registered lambda holds this object's address, so a copy would receive no messages
    // itself, yet its destructor would remove the original's receiver.
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries; }

private:
    Console::ReceiverId id = 0;
    std::vector<Entry> entries;
};

}  // namespace vocarix::audiotest
