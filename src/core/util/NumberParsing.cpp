/*
 * Turns text into numbers and booleans, reporting failure by return value instead of by exception.
 * The signed integer, float and boolean parsers trim the text first, while the unsigned one takes
 * it as it stands. The whole remaining text must form the value, and the output argument is
 * written only on success. ReasonText turns a failed result into a message.
 */
#include "core/util/NumberParsing.h"

#include "core/util/StringUtils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vocarix {

namespace {

// std::from_chars accepts no leading plus, so one is dropped: "+5" becomes "5". "+-5" keeps its
// plus and is rejected later; without that check it would be read as -5.
std::string_view WithoutPlusSign(std::string_view number) {
    if (number.starts_with('+') && number.size() > 1 && number[1] != '-' && number[1] != '+') {
        number.remove_prefix(1);
    }
    return number;
}

}  // namespace

ENumberParseResult NumberParsing::TryParseInt(std::string_view text, int& value) {
    const std::string_view number = WithoutPlusSign(StringUtils::Trim(text));
    int parsed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // On overflow from_chars still moves past all the digits, so "99999999999" passes this check
    // and is reported as OutOfRange, while "99999999999x" is WrongFormat.
    if (number.empty() || end != number.data() + number.size()) {
        return ENumberParseResult::WrongFormat;
    }
    if (error == std::errc::result_out_of_range) {
        return ENumberParseResult::OutOfRange;
    }
    if (error != std::errc()) {
        return ENumberParseResult::WrongFormat;
    }
    value = parsed;
    return ENumberParseResult::Ok;
}

ENumberParseResult NumberParsing::TryParseUnsignedDigits(std::string_view text, unsigned int& value) {
    // Checking each character first rules out signs and spaces, so "+5" and " 5" are both
    // WrongFormat.
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return ENumberParseResult::WrongFormat;
        }
    }
    unsigned int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || end != text.data() + text.size()) {
        return ENumberParseResult::WrongFormat;
    }
    if (error == std::errc::result_out_of_range) {
        return ENumberParseResult::OutOfRange;
    }
    value = parsed;
    return error == std::errc() ? ENumberParseResult::Ok : ENumberParseResult::WrongFormat;
}

ENumberParseResult NumberParsing::TryParseFloat(std::string_view text, bool allowSpecialValues, float& value) {
    std::string_view number = StringUtils::Trim(text);
    if (allowSpecialValues) {
        // Matched exactly and before the plus sign is dropped, so "inf" and "+INF" are not
        // accepted.
        if (number == "INF" || number == "-INF" || number == "NaN") {
            value = number == "NaN"   ? std::numeric_limits<float>::quiet_NaN()
                    : number == "INF" ? std::numeric_limits<float>::infinity()
                                      : -std::numeric_limits<float>::infinity();
            return ENumberParseResult::Ok;
        }
    }
    number = WithoutPlusSign(number);
    // from_chars also takes "inf" and "nan" in any letter case: here a number starts with a digit or
    // the decimal point.
    const std::size_t first = number.starts_with('-') ? 1 : 0;
    // ".5" and "-.5" pass, while a lone "-" fails on its length.
    if (number.size() <= first || !(std::isdigit(static_cast<unsigned char>(number[first])) || number[first] == '.')) {
        return ENumberParseResult::WrongFormat;
    }
    float parsed = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed, std::chars_format::general);
    if (end != number.data() + number.size()) {
        return ENumberParseResult::WrongFormat;
    }
    if (error == std::errc::result_out_of_range) {
        // from_chars gives the same error for too large and too small, so the text is read again
        // as a double. "1e39" exceeds the float maximum and is OutOfRange; "1e-60" is merely tiny
        // and becomes 0 with Ok.
        const double wide = std::strtod(std::string(number).c_str(), nullptr);
        if (std::isinf(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
            return ENumberParseResult::OutOfRange;
        }
        parsed = static_cast<float>(wide);
    } else if (error != std::errc()) {
        return ENumberParseResult::WrongFormat;
    }
    value = parsed;
    return ENumberParseResult::Ok;
}

bool NumberParsing::TryParseBool(std::string_view text, std::string_view trueText, std::string_view falseText,
                                 bool allowDigits, bool& value) {
    const std::string_view trimmed = StringUtils::Trim(text);
    // The true text is tested first, so it wins if both texts are equal. When nothing matches,
    // value keeps what the caller had in it.
    if (StringUtils::EqualsIgnoreCase(trimmed, trueText) || (allowDigits && trimmed == "1")) {
        value = true;
        return true;
    }
    if (StringUtils::EqualsIgnoreCase(trimmed, falseText) || (allowDigits && trimmed == "0")) {
        value = false;
        return true;
    }
    return false;
}

std::string NumberParsing::ReasonText(ENumberParseResult result, std::string_view typeName) {
    // The article depends only on a capital I: "Int32" gives "an Int32", "Single" gives "a
    // Single". Any result other than OutOfRange gets the format message.
    if (result == ENumberParseResult::OutOfRange) {
        return "Value was either too large or too small for a" + std::string(typeName.starts_with('I') ? "n " : " ") +
               std::string(typeName) + ".";
    }
    return "Input string was not in a correct format.";
}

}  // namespace vocarix
