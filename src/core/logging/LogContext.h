#pragma once

#include "core/logging/LogPropertyValue.h"

#include <string>
#include <utility>
#include <vector>

namespace vocarix {

// The ambient log context of the current thread: properties pushed here are added to every event
// that this thread logs while they are in scope (through LogContextEnricher).
class LogContext {
public:
    // Removes its property from the context when it ends. Scopes end in reverse order of pushing.
    class PropertyScope {
    public:
        PropertyScope() = default;
        PropertyScope(const PropertyScope&) = delete;
        PropertyScope& operator=(const PropertyScope&) = delete;
        PropertyScope(PropertyScope&& other) noexcept;
        PropertyScope& operator=(PropertyScope&& other) noexcept;
        ~PropertyScope();

        void Dispose();

    private:
        friend class LogContext;
        explicit PropertyScope(std::size_t depth) : depth(depth), active(true) {}

        std::size_t depth = 0;
        bool active = false;
    };

    [[nodiscard]] static PropertyScope PushProperty(std::string name, LogPropertyValue value);

    // The properties of the current thread, the innermost last.
    static const std::vector<std::pair<std::string, LogPropertyValue>>& CurrentProperties();
};

}  // namespace vocarix
