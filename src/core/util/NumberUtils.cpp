/*
 * Turns doubles into ints with a defined result for every input, and offers range limits and a
 * remainder for any divisor. The two conversions settle NaN first, reduce the value to an integral
 * double, and leave the range check and the cast to ClampedToInt. Nothing here keeps state.
 */
#include "core/util/NumberUtils.h"

#include <cmath>
#include <limits>

namespace vocarix {

namespace {

constexpr double IntMinAsDouble = static_cast<double>(std::numeric_limits<int>::min());
constexpr double IntMaxAsDouble = static_cast<double>(std::numeric_limits<int>::max());

// Both int limits are exact as doubles, so the comparisons lose nothing. NaN must be handled
// before the call: it would fail both comparisons and reach the cast.
int ClampedToInt(double integralValue) {
    if (integralValue <= IntMinAsDouble) {
        return std::numeric_limits<int>::min();
    }
    if (integralValue >= IntMaxAsDouble) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(integralValue);
}

}  // namespace

int NumberUtils::TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (std::isinf(value)) {
        return std::numeric_limits<int>::min();
    }
    return ClampedToInt(std::trunc(value));
}

int NumberUtils::RoundToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    double rounded = std::round(value);  // halves away from zero
    // An odd result of a tie steps back toward zero: 2.5 rounds to 3 and becomes 2, while 3.5
    // stays 4.
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(rounded, 2.0) != 0) {
        rounded -= std::copysign(1.0, value);
    }
    return ClampedToInt(rounded);
}

long long NumberUtils::Clamp(long long value, long long minimum, long long maximum) {
    if (value < minimum) {
        return minimum;
    }
    if (value > maximum) {
        return maximum;
    }
    return value;
}

namespace {

template <class T>
T LimitTo(T value, T min, T max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

}  // namespace

int NumberUtils::Limit(int value, int min, int max) {
    return LimitTo(value, min, max);
}

float NumberUtils::Limit(float value, float min, float max) {
    return LimitTo(value, min, max);
}

double NumberUtils::Limit(double value, double min, double max) {
    return LimitTo(value, min, max);
}

int NumberUtils::Mod(int a, int n) {
    if (n == 0) {
        return a;
    }
    // The smallest int divided by −1 overflows; every remainder of a division by −1 is 0.
    if (n == -1) {
        return 0;
    }
    const int remainder = a % n;
    // C++ gives the remainder the sign of a, so it is shifted by n when the signs differ: for -7
    // and 3, -1 becomes 2.
    return remainder != 0 && (remainder < 0) != (n < 0) ? remainder + n : remainder;
}

}  // namespace vocarix
