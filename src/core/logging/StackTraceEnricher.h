#pragma once

#include "core/logging/ILogEventEnricher.h"

#include <string>
#include <string_view>

namespace vocarix {

// Gives an event that carries an exception the property "StackTrace": the exception's text form,
// each line indented, as whole lines (ending with a line feed) so that the next log line starts on
// a line of its own.
class StackTraceEnricher : public ILogEventEnricher {
public:
    static constexpr std::string_view PropertyName = "StackTrace";
    static constexpr std::string_view indentation = "    ";

    void Enrich(LogEvent& logEvent) const override;

    static std::string IndentLines(std::string_view text);
};

}  // namespace vocarix
