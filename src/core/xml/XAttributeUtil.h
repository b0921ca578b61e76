#pragma once

#include <pugixml.hpp>

#include <string>

namespace vocarix {

// Typed values of XML attributes that may be absent (an empty pugi::xml_attribute). Only absence
// gives the default; a present value that cannot be converted throws std::invalid_argument (format)
// or std::out_of_range (range).
class XAttributeUtil {
public:
    static std::string String(const pugi::xml_attribute& xatt, const std::string& defaultValue = "");
    // An XML schema boolean: "true" or "1", "false" or "0", letter case ignored, white space around allowed.
    static bool Bool(const pugi::xml_attribute& xatt, bool defaultValue = false);
    // An XML schema 32-bit integer.
    static int Int(const pugi::xml_attribute& xatt, int defaultValue = 0);
    // An XML schema float: "." as decimal point, "INF", "-INF" and "NaN" allowed.
    static float Float(const pugi::xml_attribute& xatt, float defaultValue = 0.0f);
};

}  // namespace vocarix
