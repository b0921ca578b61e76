/*
 * Passes a stored name and value to the event and leaves the test for an existing property to it,
 * so a value set earlier wins.
 */
#include "core/logging/ScalarValueEnricher.h"

#include <utility>

namespace vocarix {

ScalarValueEnricher::ScalarValueEnricher(std::string propertyName, LogPropertyValue value)
    : propertyName(std::move(propertyName)), value(std::move(value)) {}

void ScalarValueEnricher::Enrich(LogEvent& logEvent) const {
    logEvent.AddPropertyIfAbsent(propertyName, value);
}

}  // namespace vocarix
