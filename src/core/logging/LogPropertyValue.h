#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vocarix {

// An object that a log event refers to (in the app: a scene object). Core does not know the
// object's type, so it is carried as an opaque pointer; the logger never dereferences it.
struct LogContextObject {
    const void* object = nullptr;

    bool operator==(const LogContextObject&) const = default;
};

// The scalar value of a named log event property.
using LogPropertyValue = std::variant<bool, std::int64_t, double, std::string, LogContextObject>;

// The text a property value renders as in messages and log lines: text without quotes, numbers in
// their shortest form, "True"/"False", a context object as its address.
std::string ToDisplayText(const LogPropertyValue& value);

}  // namespace vocarix
