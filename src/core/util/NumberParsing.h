#pragma once

#include <string>
#include <string_view>

namespace vocarix {

enum class ENumberParseResult { Ok, WrongFormat, OutOfRange };

// Culture-invariant number forms: "." is the decimal point, there is no digit grouping. White space
// around a number means the ASCII white space characters (space, tab, CR, LF, FF, VT).
class NumberParsing {
public:
    // Optional white space around, an optional leading "+" or "-", decimal digits.
    static ENumberParseResult TryParseInt(std::string_view text, int& value);
    // Decimal digits only: no white space, no sign.
    static ENumberParseResult TryParseUnsignedDigits(std::string_view text, unsigned int& value);
    // Optional white space around, an optional leading sign, digits with an optional "." and an
    // optional exponent. Numbers too small for a float give 0; numbers too large are out of range.
    // With allowSpecialValues also "INF", "-INF" and "NaN".
    static ENumberParseResult TryParseFloat(std::string_view text, bool allowSpecialValues, float& value);
    // White space around allowed; the words compared without letter case; "1" and "0" when allowDigits.
    static bool TryParseBool(std::string_view text, std::string_view trueText, std::string_view falseText,
                             bool allowDigits, bool& value);

    // "Input string was not in a correct format." or "Value was either too large or too small for
    // a <typeName>."
    static std::string ReasonText(ENumberParseResult result, std::string_view typeName);
};

}  // namespace vocarix
