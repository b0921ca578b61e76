#pragma once

#include "core/logging/LogEvent.h"

#include <string>

namespace vocarix {

// Turns a log event into text. Implementations are immutable and safe to share between threads.
class ILogEventFormatter {
public:
    virtual ~ILogEventFormatter() = default;
    virtual std::string Format(const LogEvent& logEvent) const = 0;
};

}  // namespace vocarix
