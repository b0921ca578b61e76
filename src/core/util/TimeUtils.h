#pragma once

#include <cstdint>
#include <string_view>

namespace vocarix {

// Wall-clock time and duration texts such as "1.5 s" or "200 ms". Safe to call from any thread.
class TimeUtils {
public:
    // Milliseconds since 1970-01-01 00:00:00 UTC from the wall clock (it jumps when the clock is set).
    static std::int64_t GetUnixTimeMilliseconds();

    // Reads a duration into whole milliseconds. White space at the ends and spaces inside are
    // ignored, "," counts as decimal point; the unit is "ms" (cut toward zero) or "s" (rounded,
    // halves to even). A text without unit uses defaultTimeUnit ("", "ms" or "s"). On failure logs
    // "Could not parse duration of <text>" as an error, sets the result to 0 and returns false; a
    // duration beyond the 64-bit range fails likewise.
    // Throws std::invalid_argument for any other defaultTimeUnit (a mistake of the caller).
    static bool TryParseDuration(std::string_view text, std::int64_t& durationInMilliseconds,
                                 std::string_view defaultTimeUnit = {});

    // "ms" when the text ends with "ms", else "s" when it ends with "s", else "".
    static std::string_view GetTimeUnit(std::string_view text);
};

}  // namespace vocarix
