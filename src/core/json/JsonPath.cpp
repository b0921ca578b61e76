/*
 * Builds the printed form of a path by following its parent links, and throws reading errors that
 * carry it.
 */
#include "core/json/JsonPath.h"

#include "core/json/JsonException.h"

namespace vocarix {

std::string JsonPath::ToString() const {
    if (parent == nullptr) {
        return {};
    }
    // The parent's text comes first, so the outermost member leads; every parent must still be
    // alive here.
    std::string text = parent->ToString();
    if (isElement) {
        text += "[" + std::to_string(index) + "]";
    } else {
        if (!text.empty()) {
            text.push_back('.');
        }
        text += name;
    }
    return text;
}

void JsonPath::ThrowError(std::string_view detail) const {
    if (IsRoot()) {
        throw JsonException(std::string(detail));
    }
    throw JsonException("Error reading '" + ToString() + "': " + std::string(detail));
}

}  // namespace vocarix
