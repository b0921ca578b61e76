#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace vocarix {

// Typed values of XML elements that may be absent (an empty pugi::xml_node). Only absence gives
// the default: a present element whose text cannot be converted throws std::invalid_argument
// (format) or std::out_of_range (range), and so does a present element without content for Bool,
// Int and Float.
class XElementUtil {
public:
    // The first child element of that name; without one, a new element of that name holding the
    // content (when given) is appended first. An absent element gives an absent element.
    static pugi::xml_node GetOrCreateElement(pugi::xml_node xelem, const std::string& name,
                                             const std::optional<std::string>& content = std::nullopt);
    // The markup of the element's first child node: for a text node its text as written in XML (with
    // its escapes, so "<" reads "&lt;"), for a child element its whole markup; the default when the
    // element is absent or has no child node.
    static std::string String(const pugi::xml_node& xelem, const std::string& defaultValue = "");
    // "True" or "False", letter case ignored, white space around allowed.
    static bool Bool(const pugi::xml_node& xelem, bool defaultValue = false);
    // A decimal 32-bit integer.
    static int Int(const pugi::xml_node& xelem, int defaultValue = 0);
    // A float with the decimal separator of the device's number format (the C locale in effect).
    static float Float(const pugi::xml_node& xelem, float defaultValue = 0.0f);
};

}  // namespace vocarix
