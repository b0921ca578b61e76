/*
 * Copies the calling thread's context into an event, walking from the newest property to the
 * oldest because AddPropertyIfAbsent keeps the first value it gets for a name.
 */
#include "core/logging/LogContextEnricher.h"

#include "core/logging/LogContext.h"

namespace vocarix {

void LogContextEnricher::Enrich(LogEvent& logEvent) const {
    const auto& properties = LogContext::CurrentProperties();
    for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
        logEvent.AddPropertyIfAbsent(it->first, it->second);
    }
}

}  // namespace vocarix
