/*
 * Turns an event's exception text into an indented property, replacing one already there; events
 * without an exception pass unchanged.
 */
#include "core/logging/StackTraceEnricher.h"

namespace vocarix {

void StackTraceEnricher::Enrich(LogEvent& logEvent) const {
    if (!logEvent.exception.has_value()) {
        return;
    }
    logEvent.AddOrUpdateProperty(PropertyName, IndentLines(*logEvent.exception));
}

std::string StackTraceEnricher::IndentLines(std::string_view text) {
    std::string normalized;
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the '\r' of a "\r\n" pair only; a lone one stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        normalized += text[i];
    }
    // Trailing line feeds would otherwise each become a line of bare indentation.
    while (!normalized.empty() && normalized.back() == '\n') {
        normalized.pop_back();
    }

    std::string result(indentation);
    for (const char c : normalized) {
        result += c;
        if (c == '\n') {
            result += indentation;
        }
    }
    result += '\n';
    return result;
}

}  // namespace vocarix
