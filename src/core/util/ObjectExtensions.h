#pragma once

#include <utility>

namespace vocarix {

// Helpers for values that may be absent: pointers (raw or smart) and optionals.
class ObjectExtensions {
public:
    // Calls the action with the object when it is present.
    template <class Nullable, class Action>
    static void IfNotNull(const Nullable& obj, Action&& action) {
        if (obj) {
            action(obj);
        }
    }

    // The object when present, else the fallback.
    template <class Nullable>
    static Nullable OrIfNull(const Nullable& obj, const Nullable& fallbackObject) {
        return obj ? obj : fallbackObject;
    }
};

}  // namespace vocarix
