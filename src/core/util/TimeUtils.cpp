/*
 * Reads the wall clock and turns duration texts into whole milliseconds. TryParseDuration
 * normalizes the text, takes the unit from its end or from the default, and sends the number
 * through ParseDecimal, a rounding step and ToInt64. These helpers report bad input by throwing
 * DurationParseException, which TryParseDuration turns into a log entry and a false result.
 */
#include "core/util/TimeUtils.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/logging/Console.h"
#include "core/util/StringUtils.h"

namespace vocarix {

namespace {

constexpr std::string_view Milliseconds = "ms";
constexpr std::string_view Seconds = "s";

// 2^63: the first double outside the int64 range on the upper side; -2^63 is inside.
constexpr double Int64Limit = 9223372036854775808.0;

// A type of its own, so that the catch in TryParseDuration takes bad input and lets other
// exceptions pass.
class DurationParseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A decimal number in the invariant form: optional sign, digits with "." as decimal point, optional
// exponent; nothing else around it.
double ParseDecimal(std::string_view text) {
    // std::from_chars accepts a leading "-" but no "+", so the plus is removed by hand. Emptying
    // the view for a second sign keeps "+-5" from being read as -5.
    std::string_view digits = text;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-') || digits.starts_with('+')) {
            digits = {};
        }
    }
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [position, error] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by the position
    // test. It also reads "inf" and "nan", which the last test rejects.
    if (digits.empty() || error != std::errc() || position != end || !std::isfinite(value)) {
        throw DurationParseException("'" + std::string(text) + "' is not a number");
    }
    return value;
}

std::int64_t ToInt64(double integralValue, std::string_view text) {
    // Written as a negated range test so that NaN fails too. Infinity can arrive here when a huge
    // count of seconds is multiplied by 1000; casting such values to an integer would be
    // undefined.
    if (!(integralValue >= -Int64Limit && integralValue < Int64Limit)) {
        throw DurationParseException("'" + std::string(text) + "' is out of range");
    }
    return static_cast<std::int64_t>(integralValue);
}

// Halves go to the even neighbour, independent of the floating-point rounding mode.
double RoundHalfToEven(double value) {
    // std::round moves halves away from zero, and an odd result is then pulled back by one: 12.5
    // gives 13, then 12; 13.5 gives 14 and stays; -2.5 gives -3, then -2.
    double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(rounded, 2.0) != 0.0) {
        rounded -= std::copysign(1.0, value);
    }
    return rounded;
}

std::string RemoveAll(std::string text, std::string_view part) {
    return StringUtils::ReplaceAll(std::move(text), part, "");
}

}  // namespace

std::int64_t TimeUtils::GetUnixTimeMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool TimeUtils::TryParseDuration(std::string_view text, std::int64_t& durationInMilliseconds,
                                 std::string_view defaultTimeUnit) {
    // Checked outside the try block, so this exception reaches the caller and the result variable
    // stays untouched.
    if (!defaultTimeUnit.empty() && defaultTimeUnit != Milliseconds && defaultTimeUnit != Seconds) {
        throw std::invalid_argument("Unhandled default time unit " + std::string(defaultTimeUnit));
    }
    try {
        // "1,5 s" becomes "1,5s", then "1.5s"; without its unit, "1.5" gives 1500. A comma is no
        // thousands separator: "1,234.5" turns into "1.234.5" and fails.
        std::string cleaned = RemoveAll(std::string(StringUtils::Trim(text)), " ");
        cleaned = StringUtils::ReplaceAll(std::move(cleaned), ",", ".");
        const std::string_view unit = GetTimeUnit(cleaned);
        auto matches = [&](std::string_view expectedUnit) {
            return unit == expectedUnit || (unit.empty() && defaultTimeUnit == expectedUnit);
        };
        if (matches(Milliseconds)) {
            const std::string number = RemoveAll(cleaned, Milliseconds);
            // Cut toward zero: "1.9 ms" gives 1 and "-1.9 ms" gives -1.
            durationInMilliseconds = ToInt64(std::trunc(ParseDecimal(number)), number);
        } else if (matches(Seconds)) {
            const std::string number = RemoveAll(cleaned, Seconds);
            durationInMilliseconds = ToInt64(RoundHalfToEven(ParseDecimal(number) * 1000.0), number);
        } else {
            throw DurationParseException("Unhandled time unit '" + std::string(unit) + "'");
        }
        return true;
    } catch (const DurationParseException& cause) {
        Console::Write(EConsoleLogType::Error, "Could not parse duration of " + std::string(text), cause.what());
        durationInMilliseconds = 0;
        return false;
    }
}

std::string_view TimeUtils::GetTimeUnit(std::string_view text) {
    // Tested first because "ms" also ends with "s". The returned views refer to the constants and
    // do not depend on the text's lifetime.
    if (text.ends_with(Milliseconds)) {
        return Milliseconds;
    }
    if (text.ends_with(Seconds)) {
        return Seconds;
    }
    return {};
}

}  // namespace vocarix
