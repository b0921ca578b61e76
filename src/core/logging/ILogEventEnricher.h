#pragma once

#include "core/logging/LogEvent.h"

namespace vocarix {

// Adds properties to each event before the sinks see it. Called from any thread.
class ILogEventEnricher {
public:
    virtual ~ILogEventEnricher() = default;
    virtual void Enrich(LogEvent& logEvent) const = 0;
};

}  // namespace vocarix
