#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vocarix {

// Conversions between the text of a text field and a typed value, for binding text fields to
// settings. Numbers are read in the invariant form (no group separators for integers, "." as the
// decimal point); a text that is not a number changes nothing (the Try operations) or gives the
// default.
class PropertyUtils {
public:
    // Parses a 32-bit integer (blanks around and a sign allowed); on success calls valueSetter with
    // it. Returns whether it parsed.
    static bool TrySetIntFromString(std::string_view stringValue, const std::function<void(int)>& valueSetter);
    // Parses a 32-bit float (blanks around, sign, decimal point, exponent, "," as group separator);
    // on success calls valueSetter with it.
    static bool TrySetFloatFromString(std::string_view stringValue, const std::function<void(float)>& valueSetter);
    static float GetFloatFromString(std::string_view stringValue, float defaultValue);

    // The unsigned value in decimal; the empty text for 0 when zeroToEmpty.
    static std::function<std::string()> CreateStringGetterFromUintGetter(std::function<unsigned int()> valueGetter,
                                                                         bool zeroToEmpty);
    // An empty or unparsable text sets 0, any other the parsed unsigned value.
    static std::function<void(const std::string&)> CreateStringSetterFromUintSetter(
        std::function<void(unsigned int)> valueSetter);
    // The empty text for 0 when zeroToEmpty; otherwise the value's shortest text that reads back
    // as the same float. The format text is not applied.
    static std::function<std::string()> CreateStringGetterFromFloatGetter(std::function<float()> valueGetter,
                                                                          bool zeroToEmpty,
                                                                          std::string toStringFormat = {});
    // An empty or unparsable text sets 0, any other the parsed value.
    static std::function<void(const std::string&)> CreateStringSetterFromFloatSetter(
        std::function<void(float)> valueSetter);
    // An empty or unparsable text gives defaultValue.
    static std::function<int()> CreateIntGetterFromStringGetter(std::function<std::string()> valueGetter,
                                                                int defaultValue);
    static std::function<float()> CreateFloatGetterFromStringGetter(std::function<std::string()> valueGetter,
                                                                    float defaultValue);

    // The parsers themselves; false for a text that is not a number of the kind.
    static bool TryParseInt(std::string_view text, int& value);
    static bool TryParseUint(std::string_view text, unsigned int& value);
    static bool TryParseFloat(std::string_view text, float& value);
};

}  // namespace vocarix
