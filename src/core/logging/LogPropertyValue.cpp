/*
 * Turns a property value into text by visiting the variant with one overload for each type it can
 * hold.
 */
#include "core/logging/LogPropertyValue.h"

#include <fmt/format.h>

namespace vocarix {

std::string ToDisplayText(const LogPropertyValue& value) {
    struct Visitor {
        // Without its own overload a bool would be formatted by fmt as lowercase "true" or
        // "false".
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(std::int64_t number) const { return fmt::format("{}", number); }
        std::string operator()(double number) const { return fmt::format("{}", number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const LogContextObject& contextObject) const {
            // The member is a const void*, so fmt prints the address in hexadecimal and the object
            // itself is not read.
            return fmt::format("{}", contextObject.object);
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace vocarix
