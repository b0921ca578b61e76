/*
 * Echoes each message to stderr and then passes it to the registered receivers on the calling
 * thread. The severity helpers and LogException all end in Write, which reads the receiver list
 * behind a mutex, an atomic echo switch and a per-thread flag that marks a receiver call in
 * progress. Adding and removing receivers takes the same mutex, so both may happen while other
 * threads write.
 */
#include "core/logging/Console.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vocarix {

namespace {

struct ReceiverEntry {
    Console::ReceiverId id;
    Console::Receiver receiver;
};

// A function-local static is built on first use, so code that logs during static initialization
// finds a ready mutex.
std::mutex& ReceiversMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<ReceiverEntry>& Receivers() {
    static std::vector<ReceiverEntry> receivers;
    return receivers;
}

std::atomic<bool> echoToStderr{true};
std::atomic<Console::ReceiverId> nextReceiverId{1};
// Per thread, so a receiver running on one thread does not keep messages of other threads from the
// receivers.
thread_local bool insideReceiver = false;

const char* TypeLabel(EConsoleLogType type) {
    switch (type) {
        case EConsoleLogType::Error:
            return "Error";
        case EConsoleLogType::Assert:
            return "Assert";
        case EConsoleLogType::Warning:
            return "Warning";
        case EConsoleLogType::Log:
            return "Log";
        case EConsoleLogType::Exception:
            return "Exception";
    }
    return "Log";
}

}  // namespace

void Console::Log(std::string_view message) {
    Write(EConsoleLogType::Log, message);
}
void Console::LogWarning(std::string_view message) {
    Write(EConsoleLogType::Warning, message);
}
void Console::LogError(std::string_view message) {
    Write(EConsoleLogType::Error, message);
}

// The plain message and the longer text travel separately: what() is the message, while the type
// name and one level of nested exception go into the stack trace argument.
void Console::LogException(const std::exception& exception) {
    std::string text = std::string(typeid(exception).name()) + ": " + exception.what();
    try {
        // Throws the nested exception if there is one and otherwise does nothing; the catch blocks
        // only serve to read it.
        std::rethrow_if_nested(exception);
    } catch (const std::exception& inner) {
        text += "\n ---> " + std::string(inner.what());
    } catch (...) {
    }
    Write(EConsoleLogType::Exception, exception.what(), text);
}

void Console::Write(EConsoleLogType type, std::string_view message, std::string_view stackTrace) {
    if (echoToStderr.load(std::memory_order_relaxed)) {
        std::string line = "[" + std::string(TypeLabel(type)) + "] " + std::string(message) + "\n";
        if (!stackTrace.empty()) {
            line += std::string(stackTrace) + "\n";
        }
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (insideReceiver) {
        return;
    }
    // The list is copied under the lock and called without it, so a receiver can add or remove
    // receivers without deadlock. One removed meanwhile may still get this message.
    std::vector<ReceiverEntry> receivers;
    {
        std::lock_guard lock(ReceiversMutex());
        receivers = Receivers();
    }
    if (receivers.empty()) {
        return;
    }
    const std::string messageText(message);
    const std::string stackTraceText(stackTrace);
    insideReceiver = true;
    for (const ReceiverEntry& entry : receivers) {
        try {
            entry.receiver(messageText, stackTraceText, type);
        } catch (...) {
            // A failing receiver must not take the writer down; it is skipped for this message.
        }
    }
    insideReceiver = false;
}

Console::ReceiverId Console::AddReceiver(Receiver receiver) {
    std::lock_guard lock(ReceiversMutex());
    const ReceiverId id = nextReceiverId++;
    Receivers().push_back({id, std::move(receiver)});
    return id;
}

void Console::RemoveReceiver(ReceiverId id) {
    std::lock_guard lock(ReceiversMutex());
    std::erase_if(Receivers(), [id](const ReceiverEntry& entry) { return entry.id == id; });
}

void Console::SetEchoToStderr(bool enabled) {
    echoToStderr = enabled;
}

}  // namespace vocarix
