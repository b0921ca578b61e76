#pragma once

#include "core/logging/ILogEventEnricher.h"

namespace vocarix {

// Adds the ambient log context of the logging thread (LogContext) to each event; the innermost
// property of a name wins, and properties the event already carries are kept.
class LogContextEnricher : public ILogEventEnricher {
public:
    void Enrich(LogEvent& logEvent) const override;
};

}  // namespace vocarix
