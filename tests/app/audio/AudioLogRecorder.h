/*
 * Registers a console receiver on construction and removes it on destruction; in between, each
 * message received is appended with its type to one list. The list is touched only under the
 * mutex, and readers get copies or plain values, never references into it, so a test can inspect a
 * result while other threads go on logging.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/logging/Console.h"

namespace vocarix::audiotest {

// Collects the console messages of every thread while it lives (and keeps stderr quiet).
class AudioLogRecorder {
public:
    struct Entry {
        EConsoleLogType type;
        std::string message;
        // Contains() relies on this: a match needs the same type and the whole message, not just a
        // part of it.
        bool operator==(const Entry&) const = default;
    };

    AudioLogRecorder() {
        Console::SetEchoToStderr(false);
        id = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            std::lock_guard lock(mutex);
            entries.push_back({type, message});
        });
    }
    ~AudioLogRecorder() {
        Console::RemoveReceiver(id);
        Console::SetEchoToStderr(true);
    }
    // The receiver captured this object's address and its id is removed once, so a copy would
    // share a registration it does not own.
    AudioLogRecorder(const AudioLogRecorder&) = delete;
    AudioLogRecorder& operator=(const AudioLogRecorder&) = delete;

    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex);
        return entries;
    }
    bool Contains(EConsoleLogType type, const std::string& message) const {
        std::lock_guard lock(mutex);
        return std::find(entries.begin(), entries.end(), Entry{type, message}) != entries.end();
    }
    // Messages of the kind that start with the prefix.
    std::vector<std::string> WithPrefix(EConsoleLogType type, const std::string& prefix) const {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (const Entry& entry : entries) {
            if (entry.type == type && entry.message.starts_with(prefix)) {
                found.push_back(entry.message);
            }
        }
        return found;
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex);
        return entries.size();
    }
    void Clear() {
        std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    mutable std::mutex mutex;
    Console::ReceiverId id = 0;
    std::vector<Entry> entries;
};

}  // namespace vocarix::audiotest
