#pragma once

#include "core/logging/ILogEventEnricher.h"

#include <string>

namespace vocarix {

// Adds one fixed property to every event that does not already carry a property of that name.
class ScalarValueEnricher : public ILogEventEnricher {
public:
    ScalarValueEnricher(std::string propertyName, LogPropertyValue value);

    void Enrich(LogEvent& logEvent) const override;

    const std::string& GetPropertyName() const { return propertyName; }
    const LogPropertyValue& GetValue() const { return value; }

private:
    std::string propertyName;
    LogPropertyValue value;
};

}  // namespace vocarix
