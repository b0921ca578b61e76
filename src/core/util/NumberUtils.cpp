#include "core/util/NumberUtils.h"

#include <cmath>
#include <limits>

namespace vocarix {

namespace {

constexpr double IntMinAsDouble = static_cast<double>(std::numeric_limits<int>::min());
constexpr double IntMaxAsDouble = static_cast<double>(std::numeric_limits<int>::max());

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

}  // namespace vocarix
