/*
 * Converts XML attributes that may be absent to typed values. Bool, Int and Float return the
 * default for an absent attribute and otherwise give its text to NumberParsing. A failed parse
 * goes to FailConversion, which always throws, so a bad value never turns into the default.
 */
#include "core/xml/XAttributeUtil.h"

#include "core/util/NumberParsing.h"

#include <stdexcept>

namespace vocarix {

namespace {

[[noreturn]] void FailConversion(const char* text, ENumberParseResult result, const char* typeName) {
    const std::string message =
        "Cannot read '" + std::string(text) + "' as " + typeName + ": " + NumberParsing::ReasonText(result, typeName);
    // Only OutOfRange gives std::out_of_range; other results give std::invalid_argument. Both
    // derive from std::logic_error, so a caller can catch them together.
    if (result == ENumberParseResult::OutOfRange) {
        throw std::out_of_range(message);
    }
    throw std::invalid_argument(message);
}

}  // namespace

std::string XAttributeUtil::String(const pugi::xml_attribute& xatt, const std::string& defaultValue) {
    // An attribute that is present with an empty value gives the empty string, not the default.
    return xatt ? std::string(xatt.value()) : defaultValue;
}

bool XAttributeUtil::Bool(const pugi::xml_attribute& xatt, bool defaultValue) {
    if (!xatt) {
        return defaultValue;
    }
    bool value = false;
    if (!NumberParsing::TryParseBool(xatt.value(), "true", "false", true, value)) {
        FailConversion(xatt.value(), ENumberParseResult::WrongFormat, "Boolean");
    }
    return value;
}

int XAttributeUtil::Int(const pugi::xml_attribute& xatt, int defaultValue) {
    if (!xatt) {
        return defaultValue;
    }
    int value = 0;
    const ENumberParseResult result = NumberParsing::TryParseInt(xatt.value(), value);
    if (result != ENumberParseResult::Ok) {
        FailConversion(xatt.value(), result, "Int32");
    }
    return value;
}

float XAttributeUtil::Float(const pugi::xml_attribute& xatt, float defaultValue) {
    if (!xatt) {
        return defaultValue;
    }
    float value = 0;
    const ENumberParseResult result = NumberParsing::TryParseFloat(xatt.value(), true, value);
    if (result != ENumberParseResult::Ok) {
        FailConversion(xatt.value(), result, "Single");
    }
    return value;
}

}  // namespace vocarix
