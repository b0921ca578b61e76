#pragma once

#include "core/logging/Console.h"
#include "core/logging/ILogEventFormatter.h"
#include "core/logging/ILogEventSink.h"

#include <memory>
#include <string_view>

namespace vocarix {

// Writes events that were logged straight to the logger to the platform console. Every text it
// writes ends with Marker, by which the console receiver (Log::HandleConsoleLog) recognises the echo
// and drops it. Events carrying the property SkipPropertyName came from the console and are not
// written back.
class ConsoleLogEventSink : public ILogEventSink {
public:
    static constexpr std::string_view defaultOutputTemplate = "[{Level:u3}] {Message:lj}{NewLine}{StackTrace}";
    static constexpr std::string_view Marker = "\n(ConsoleLogEventSink)";
    static constexpr std::string_view SkipPropertyName = "skipConsoleLogEventSink";

    ConsoleLogEventSink();
    explicit ConsoleLogEventSink(std::shared_ptr<const ILogEventFormatter> formatter);

    void Emit(const LogEvent& logEvent) override;

    // The text Emit writes to the console: the formatted event without surrounding white space,
    // followed by Marker.
    std::string FormatForConsole(const LogEvent& logEvent) const;

    static EConsoleLogType GetConsoleLogType(const LogEvent& logEvent);
    // The event's "contextObject" property, or nullptr.
    static const void* GetContextObject(const LogEvent& logEvent);

private:
    std::shared_ptr<const ILogEventFormatter> formatter;
};

}  // namespace vocarix
