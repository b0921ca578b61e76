#include "core/logging/ConsoleLogEventSink.h"

#include "core/logging/ContextObjectEnricher.h"
#include "core/logging/OutputTemplateFormatter.h"

#include <string>
#include <utility>
#include <variant>

namespace vocarix {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

ConsoleLogEventSink::ConsoleLogEventSink()
    : ConsoleLogEventSink(std::make_shared<OutputTemplateFormatter>(defaultOutputTemplate)) {}

ConsoleLogEventSink::ConsoleLogEventSink(std::shared_ptr<const ILogEventFormatter> formatter)
    : formatter(std::move(formatter)) {}

void ConsoleLogEventSink::Emit(const LogEvent& logEvent) {
    if (logEvent.HasProperty(SkipPropertyName)) {
        return;
    }
    // Console has no context parameter and captures no stack trace of its own, so the text and the
    // kind are all it receives.
    Console::Write(GetConsoleLogType(logEvent), FormatForConsole(logEvent));
}

std::string ConsoleLogEventSink::FormatForConsole(const LogEvent& logEvent) const {
    // Braces are passed on as they are: Console writes its text verbatim and does not read format
    // markers, so escaping them would show doubled braces.
    const std::string formatted = formatter->Format(logEvent);
    std::string text(Trim(formatted));
    text += Marker;
    return text;
}

EConsoleLogType ConsoleLogEventSink::GetConsoleLogType(const LogEvent& logEvent) {
    switch (logEvent.level) {
        case ELogEventLevel::Verbose:
        case ELogEventLevel::Debug:
        case ELogEventLevel::Information:
            return EConsoleLogType::Log;
        case ELogEventLevel::Warning:
            return EConsoleLogType::Warning;
        case ELogEventLevel::Error:
        case ELogEventLevel::Fatal:
            return logEvent.exception.has_value() ? EConsoleLogType::Exception : EConsoleLogType::Error;
    }
    return EConsoleLogType::Log;
}

const void* ConsoleLogEventSink::GetContextObject(const LogEvent& logEvent) {
    const LogPropertyValue* value = logEvent.FindProperty(ContextObjectEnricher::PropertyName);
    if (value == nullptr) {
        return nullptr;
    }
    const auto* contextObject = std::get_if<LogContextObject>(value);
    return contextObject == nullptr ? nullptr : contextObject->object;
}

}  // namespace vocarix
