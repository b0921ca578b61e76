/*
 * Parses numbers typed as text and wraps typed getters and setters into text ones, and the
 * reverse. The parsers write their output only on success, and the other functions turn a failure
 * into false, a default or 0. The returned functions own the callbacks they were given and call
 * them anew each time, so no value is cached. Parsing and float formatting use the charconv
 * functions, which ignore the locale.
 */
#include "core/util/PropertyUtils.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vocarix {

namespace {

// Returns a part of the caller's text without copying, so the result is valid only as long as that
// text.
std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// std::from_chars takes neither leading blanks nor a "+", so both are removed first. It also stops
// quietly at the first character that does not fit; comparing end with the end of the text is what
// rejects "12a". A number too large for the type comes back as an error.
template <class Integer>
bool ParseInteger(std::string_view text, Integer& value) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the "+" gone, "+-5" would otherwise be read as -5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    Integer parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

bool PropertyUtils::TryParseInt(std::string_view text, int& value) {
    return ParseInteger(text, value);
}

bool PropertyUtils::TryParseUint(std::string_view text, unsigned int& value) {
    const std::string_view trimmed = TrimBlanks(text);
    // Any minus sign is refused here, even in "-0".
    if (!trimmed.empty() && trimmed.front() == '-') {
        return false;
    }
    return ParseInteger(text, value);
}

bool PropertyUtils::TryParseFloat(std::string_view text, float& value) {
    text = TrimBlanks(text);
    // Group separators are allowed before the decimal point only.
    std::string digits;
    digits.reserve(text.size());
    bool pastDecimalPoint = false;
    for (char c : text) {
        // From the first point or exponent on, commas are kept, and the parser then stops at them:
        // "1,234.5" becomes "1234.5", but "1.2,3" is rejected. The size of the groups is not
        // checked.
        if (c == '.' || c == 'e' || c == 'E') {
            pastDecimalPoint = true;
        }
        if (c == ',' && !pastDecimalPoint) {
            continue;
        }
        digits.push_back(c);
    }
    std::string_view number = digits;
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
        // Prevents "+-5" from passing as -5; "++5" needs no test, as std::from_chars accepts no
        // plus sign in front.
        if (!number.empty() && number.front() == '-') {
            return false;
        }
    }
    if (number.empty()) {
        return false;
    }
    float parsed = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed, std::chars_format::general);
    // std::from_chars also accepts words such as "inf" and "nan", which the isfinite test turns
    // away.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool PropertyUtils::TrySetIntFromString(std::string_view stringValue, const std::function<void(int)>& valueSetter) {
    int value = 0;
    if (!TryParseInt(stringValue, value)) {
        return false;
    }
    // Reached only after a successful parse, so a bad text leaves the target as it was. The setter
    // must hold a function, as calling an empty std::function throws.
    valueSetter(value);
    return true;
}

bool PropertyUtils::TrySetFloatFromString(std::string_view stringValue, const std::function<void(float)>& valueSetter) {
    float value = 0;
    if (!TryParseFloat(stringValue, value)) {
        return false;
    }
    valueSetter(value);
    return true;
}

float PropertyUtils::GetFloatFromString(std::string_view stringValue, float defaultValue) {
    float value = 0;
    return TryParseFloat(stringValue, value) ? value : defaultValue;
}

std::function<std::string()> PropertyUtils::CreateStringGetterFromUintGetter(std::function<unsigned int()> valueGetter,
                                                                             bool zeroToEmpty) {
    return [valueGetter = std::move(valueGetter), zeroToEmpty] {
        const unsigned int value = valueGetter();
        return value == 0 && zeroToEmpty ? std::string() : std::to_string(value);
    };
}

std::function<void(const std::string&)> PropertyUtils::CreateStringSetterFromUintSetter(
    std::function<void(unsigned int)> valueSetter) {
    return [valueSetter = std::move(valueSetter)](const std::string& text) {
        unsigned int value = 0;
        // Unlike the TrySet functions, this calls the setter for a bad text too, with 0.
        valueSetter(TryParseUint(text, value) ? value : 0U);
    };
}

std::function<std::string()> PropertyUtils::CreateStringGetterFromFloatGetter(std::function<float()> valueGetter,
                                                                              bool zeroToEmpty, std::string) {
    return [valueGetter = std::move(valueGetter), zeroToEmpty] {
        const float value = valueGetter();
        // Negative zero compares equal to 0 and gives the empty text as well.
        if (value == 0.0f && zeroToEmpty) {
            return std::string();
        }
        char buffer[64];
        // The shortest form of a float fits easily into 64 characters. std::to_chars writes no
        // terminating zero, so the string is built from the buffer up to end.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string();
    };
}

std::function<void(const std::string&)> PropertyUtils::CreateStringSetterFromFloatSetter(
    std::function<void(float)> valueSetter) {
    return [valueSetter = std::move(valueSetter)](const std::string& text) {
        valueSetter(GetFloatFromString(text, 0.0f));
    };
}

std::function<int()> PropertyUtils::CreateIntGetterFromStringGetter(std::function<std::string()> valueGetter,
                                                                    int defaultValue) {
    return [valueGetter = std::move(valueGetter), defaultValue] {
        int value = 0;
        // The string returned by valueGetter lives until the whole expression is done, so the view
        // passed to the parser stays valid.
        return TryParseInt(valueGetter(), value) ? value : defaultValue;
    };
}

std::function<float()> PropertyUtils::CreateFloatGetterFromStringGetter(std::function<std::string()> valueGetter,
                                                                        float defaultValue) {
    return [valueGetter = std::move(valueGetter), defaultValue] {
        return GetFloatFromString(valueGetter(), defaultValue);
    };
}

}  // namespace vocarix
