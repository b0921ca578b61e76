#pragma once

#include <cstdint>
#include <ostream>

namespace vocarix {

// An 8-bit colour: four unsigned channels red, green, blue and alpha; alpha 255 is opaque.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

inline std::ostream& operator<<(std::ostream& stream, const Color32& color) {
    return stream << "RGBA(" << static_cast<int>(color.r) << ", " << static_cast<int>(color.g) << ", "
                  << static_cast<int>(color.b) << ", " << static_cast<int>(color.a) << ")";
}

}  // namespace vocarix
