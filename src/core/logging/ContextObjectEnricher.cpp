/*
 * Wraps the given pointer in a LogContextObject and passes it to the base under a fixed property
 * name.
 */
#include "core/logging/ContextObjectEnricher.h"

#include <string>

namespace vocarix {

ContextObjectEnricher::ContextObjectEnricher(const void* contextObject)
    : ScalarValueEnricher(std::string(PropertyName), LogContextObject{contextObject}) {}

}  // namespace vocarix
