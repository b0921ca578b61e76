/*
 * Compares floating-point numbers within an inclusive absolute tolerance; a NaN argument or a
 * negative tolerance makes the result false.
 */
#pragma once

#include <cmath>

namespace vocarix {

class NumberExtensions {
public:
    // |value − targetValue| ≤ tolerance.
    static bool NearlyEquals(float value, float targetValue, float tolerance) {
        return std::fabs(value - targetValue) <= tolerance;
    }
    static bool NearlyEquals(double value, double targetValue, double tolerance) {
        return std::fabs(value - targetValue) <= tolerance;
    }
};

}  // namespace vocarix
