#pragma once

#include "core/logging/ScalarValueEnricher.h"

#include <string_view>

namespace vocarix {

// Tags every event with the object it concerns (property "contextObject"), which the console sink
// hands to the console as the message's context.
class ContextObjectEnricher : public ScalarValueEnricher {
public:
    static constexpr std::string_view PropertyName = "contextObject";

    explicit ContextObjectEnricher(const void* contextObject);
};

}  // namespace vocarix
