#pragma once

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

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

    // min when value < min, else max when value > max, else value. With min > max, values below min
    // give min and all others max.
    static int Limit(int value, int min, int max);
    static float Limit(float value, float min, float max);
    static double Limit(double value, double min, double max);

    // The remainder of a / n with the sign of n: 0 … n−1 for n > 0, n+1 … 0 for n < 0; n = 0 gives a.
    static int Mod(int a, int n);

    // The items sorted in their natural order, then the one at position count / 2 (for an even count
    // the upper of the two middle items, no averaging); a default value for no items.
    template <class Range>
    static auto Median(const Range& range) {
        using Item = std::remove_cvref_t<decltype(*std::begin(range))>;
        std::vector<Item> sorted(std::begin(range), std::end(range));
        if (sorted.empty()) {
            return Item{};
        }
        const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
        std::nth_element(sorted.begin(), middle, sorted.end());
        return *middle;
    }
};

}  // namespace vocarix
