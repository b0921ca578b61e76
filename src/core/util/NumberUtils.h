#pragma once

namespace vocarix {

// Checked conversions from floating point to int. A plain conversion of NaN, an infinity or a value
// outside the int range is undefined behaviour in C++; numbers that come from outside (tempo, gap,
// positions, gains, sample rates) reach such conversions, so they all go through these helpers.
class NumberUtils {
public:
    // Truncates toward zero. An infinite value (either sign) becomes the smallest int, as the
    // platform conversion of the beat arithmetic does; NaN becomes 0; a finite value outside the int
    // range is clamped to the nearest int.
    static int TruncateToInt(double value);

    // Rounds to the nearest int, halves to even. NaN becomes 0; a value outside the int range,
    // infinities included, is clamped to the nearest int.
    static int RoundToInt(double value);

    // Limits value to the range minimum to maximum (minimum ≤ maximum).
    static long long Clamp(long long value, long long minimum, long long maximum);
};

}  // namespace vocarix
