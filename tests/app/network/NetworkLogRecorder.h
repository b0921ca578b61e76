/*
 * Registers a receiver with the console on construction and appends what it is handed to one list,
 * which tests query afterwards. The receiver may run on whichever thread logs, so writer and
 * readers take the same mutex. The receiver's registration and the silencing of stderr last as
 * long as the object.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/logging/Console.h"

namespace vocarix::networktest {

// Collects the console messages of every thread while it lives (and keeps stderr quiet).
class NetworkLogRecorder {
public:
    struct Entry {
        EConsoleLogType type;
        std::string message;
        bool operator==(const Entry&) const = default;
    };

    NetworkLogRecorder() {
        Console::SetEchoToStderr(false);
        // The receiver captures this, so the id is kept for the destructor to remove it; a message
        // arriving later would write into a dead object.
        id = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            std::lock_guard lock(mutex);
            entries.push_back({type, message});
        });
    }
    ~NetworkLogRecorder() {
        Console::RemoveReceiver(id);
        Console::SetEchoToStderr(true);
    }
    // A copy would remove the same id a second time, while the receiver kept writing to the
    // original.
    NetworkLogRecorder(const NetworkLogRecorder&) = delete;
    NetworkLogRecorder& operator=(const NetworkLogRecorder&) = delete;

    // Returns a copy, so the caller can iterate while other threads keep logging.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex);
        return entries;
    }
    bool Contains(EConsoleLogType type, const std::string& message) const {
        std::lock_guard lock(mutex);
        return std::find(entries.begin(), entries.end(), Entry{type, message}) != entries.end();
    }
    int Count(EConsoleLogType type) const {
        std::lock_guard lock(mutex);
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [type](const Entry& entry) { return entry.type == type; }));
    }
    // Messages that start with the prefix.
    std::vector<std::string> WithPrefix(const std::string& prefix) const {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (const Entry& entry : entries) {
            if (entry.message.starts_with(prefix)) {
                found.push_back(entry.message);
            }
        }
        return found;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    Console::ReceiverId id = 0;
};

}  // namespace vocarix::networktest
