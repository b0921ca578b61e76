#pragma once

#include <ostream>

namespace vocarix {

// A colour with four float channels red, green, blue and alpha, normally 0 to 1.
struct FloatColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    friend constexpr bool operator==(const FloatColor&, const FloatColor&) = default;
};

inline std::ostream& operator<<(std::ostream& stream, const FloatColor& color) {
    return stream << "RGBA(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ")";
}

}  // namespace vocarix
