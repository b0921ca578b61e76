/*
 * Keeps a per-thread stack of named values that lasts as long as the scopes handed out for it.
 * PushProperty notes the stack size, appends the value and returns a scope holding that size;
 * ending the scope cuts the stack back to it. The stack is thread_local, so a scope has to end on
 * the thread that pushed it.
 */
#include "core/logging/LogContext.h"

namespace vocarix {

namespace {
thread_local std::vector<std::pair<std::string, LogPropertyValue>> contextProperties;
}  // namespace

// Moving clears the source's active flag, so its destructor leaves the stack alone and the
// property lives as long as the new scope.
LogContext::PropertyScope::PropertyScope(PropertyScope&& other) noexcept
    : depth(other.depth), active(std::exchange(other.active, false)) {}

LogContext::PropertyScope& LogContext::PropertyScope::operator=(PropertyScope&& other) noexcept {
    if (this != &other) {
        Dispose();
        depth = other.depth;
        active = std::exchange(other.active, false);
    }
    return *this;
}

LogContext::PropertyScope::~PropertyScope() {
    Dispose();
}

void LogContext::PropertyScope::Dispose() {
    if (!active) {
        return;
    }
    active = false;
    // Dropping everything from this scope's depth on also drops scopes that were not ended in order.
    if (contextProperties.size() > depth) {
        // With A pushed at depth 0 and B at depth 1, ending A first empties the stack; B later
        // finds size 0, not above 1, and does nothing.
        contextProperties.resize(depth);
    }
}

LogContext::PropertyScope LogContext::PushProperty(std::string name, LogPropertyValue value) {
    const std::size_t depth = contextProperties.size();
    contextProperties.emplace_back(std::move(name), std::move(value));
    return PropertyScope(depth);
}

const std::vector<std::pair<std::string, LogPropertyValue>>& LogContext::CurrentProperties() {
    return contextProperties;
}

}  // namespace vocarix
