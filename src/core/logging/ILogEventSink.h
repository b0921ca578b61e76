#pragma once

#include "core/logging/LogEvent.h"

namespace vocarix {

// A destination of log events. The logger calls Emit from any thread, possibly from several at once.
class ILogEventSink {
public:
    virtual ~ILogEventSink() = default;
    virtual void Emit(const LogEvent& logEvent) = 0;
};

}  // namespace vocarix
