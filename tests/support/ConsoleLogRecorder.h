/*
 * Records what is logged through Console as pairs of type and message, so that a test can ask
 * afterwards what was reported. A receiver registered for the recorder's lifetime appends to one
 * list, and the queries read that list under the same mutex, since messages may come from other
 * threads. Results are copies or counts, so they stay valid while logging goes on.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/logging/Console.h"

namespace vocarix::test {

// Collects the console messages of every thread while it lives (and keeps stderr quiet).
class ConsoleLogRecorder {
public:
    struct Entry {
        EConsoleLogType type;
        std::string message;
        bool operator==(const Entry&) const = default;
    };

    ConsoleLogRecorder() {
        Console::SetEchoToStderr(false);
        id = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            std::lock_guard lock(mutex);
            entries.push_back({type, message});
        });
    }
    // The receiver goes first, while the mutex and the list it writes to still exist: members are
    // destroyed only after this body has run.
    ~ConsoleLogRecorder() {
        Console::RemoveReceiver(id);
        Console::SetEchoToStderr(true);
    }
    // The receiver holds this object's address, so a copy would share an id whose messages land
    // elsewhere.
    ConsoleLogRecorder(const ConsoleLogRecorder&) = delete;
    ConsoleLogRecorder& operator=(const ConsoleLogRecorder&) = delete;

    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex);
        return entries;
    }
    // Needs the same type and the whole text; WithPrefix serves for messages with a varying end.
    bool Contains(EConsoleLogType type, const std::string& message) const {
        std::lock_guard lock(mutex);
        return std::find(entries.begin(), entries.end(), Entry{type, message}) != entries.end();
    }
    // All messages, or those of one kind.
    std::size_t Count() const {
        std::lock_guard lock(mutex);
        return entries.size();
    }
    int Count(EConsoleLogType type) const {
        std::lock_guard lock(mutex);
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [type](const Entry& entry) { return entry.type == type; }));
    }
    // Messages that start with the prefix (of one kind, when given).
    std::vector<std::string> WithPrefix(const std::string& prefix) const { return Find(std::nullopt, prefix); }
    std::vector<std::string> WithPrefix(EConsoleLogType type, const std::string& prefix) const {
        return Find(type, prefix);
    }
    void Clear() {
        std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    // Without a type every kind passes, and an empty prefix matches every message. The order of
    // arrival is kept.
    std::vector<std::string> Find(std::optional<EConsoleLogType> type, const std::string& prefix) const {
        std::lock_guard lock(mutex);
        std::vector<std::string> found;
        for (const Entry& entry : entries) {
            if ((!type || entry.type == *type) && entry.message.starts_with(prefix)) {
                found.push_back(entry.message);
            }
        }
        return found;
    }

    mutable std::mutex mutex;
    std::vector<Entry> entries;
    Console::ReceiverId id = 0;
};

}  // namespace vocarix::test
