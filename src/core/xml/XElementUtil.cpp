/*
 * Reads XML elements as typed values and adds missing child elements. Bool, Int and Float return
 * the default for an absent element; otherwise they take the text that String prints and pass it
 * to NumberParsing, and a failure ends in FailConversion, which throws. String, unlike them, also
 * gives the default for an element without children.
 */
#include "core/xml/XElementUtil.h"

#include "core/util/NumberParsing.h"

#include <clocale>
#include <sstream>
#include <stdexcept>

namespace vocarix {

namespace {

[[noreturn]] void FailConversion(const std::string& text, ENumberParseResult result, const char* typeName) {
    const std::string message =
        "Cannot read '" + text + "' as " + typeName + ": " + NumberParsing::ReasonText(result, typeName);
    if (result == ENumberParseResult::OutOfRange) {
        throw std::out_of_range(message);
    }
    throw std::invalid_argument(message);
}

}  // namespace

pugi::xml_node XElementUtil::GetOrCreateElement(pugi::xml_node xelem, const std::string& name,
                                                const std::optional<std::string>& content) {
    if (!xelem) {
        return {};
    }
    // An existing element keeps its text even when content is given. Nodes are handles, so
    // appending through the by-value xelem below changes the caller's document.
    if (pugi::xml_node existing = xelem.child(name.c_str())) {
        return existing;
    }
    pugi::xml_node created = xelem.append_child(name.c_str());
    if (content) {
        created.text().set(content->c_str());
    }
    return created;
}

std::string XElementUtil::String(const pugi::xml_node& xelem, const std::string& defaultValue) {
    const pugi::xml_node firstChild = xelem.first_child();
    if (!xelem || !firstChild) {
        return defaultValue;
    }
    std::ostringstream markup;
    // Prints only the first child, without indentation or line breaks: an element holding 12, a
    // child element and 3 gives "12".
    firstChild.print(markup, "", pugi::format_raw);
    return markup.str();
}

bool XElementUtil::Bool(const pugi::xml_node& xelem, bool defaultValue) {
    if (!xelem) {
        return defaultValue;
    }
    // Absence was handled above, so the empty string here means an element without children, which
    // is parsed and not mistaken for a missing one.
    const std::string text = String(xelem, "");
    bool value = false;
    if (!NumberParsing::TryParseBool(text, "True", "False", false, value)) {
        FailConversion(text, ENumberParseResult::WrongFormat, "Boolean");
    }
    return value;
}

int XElementUtil::Int(const pugi::xml_node& xelem, int defaultValue) {
    if (!xelem) {
        return defaultValue;
    }
    const std::string text = String(xelem, "");
    int value = 0;
    const ENumberParseResult result = NumberParsing::TryParseInt(text, value);
    if (result != ENumberParseResult::Ok) {
        FailConversion(text, result, "Int32");
    }
    return value;
}

float XElementUtil::Float(const pugi::xml_node& xelem, float defaultValue) {
    if (!xelem) {
        return defaultValue;
    }
    // Kept for the error messages, since text may be rewritten for the parser.
    const std::string original = String(xelem, "");
    std::string text = original;
    const std::string decimalPoint = std::localeconv()->decimal_point;
    if (decimalPoint != ".") {
        // In a number format with another decimal separator, "." is not one.
        if (text.find('.') != std::string::npos) {
            FailConversion(original, ENumberParseResult::WrongFormat, "Single");
        }
        // With a comma as separator, "3,5" becomes "3.5". Only the first separator is replaced, so
        // "1,2,3" reaches the parser as "1.2,3".
        const std::size_t separator = text.find(decimalPoint);
        if (separator != std::string::npos) {
            text.replace(separator, decimalPoint.size(), ".");
        }
    }
    float value = 0;
    const ENumberParseResult result = NumberParsing::TryParseFloat(text, false, value);
    if (result != ENumberParseResult::Ok) {
        FailConversion(original, result, "Single");
    }
    return value;
}

}  // namespace vocarix
