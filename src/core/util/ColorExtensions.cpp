/*
 * Changes single channels, converts between RGB and HSV, and converts between float and byte
 * channels. Arguments arrive by value, so a changed copy is returned and no state is shared. The
 * byte form of HsvToRgb goes through ToFloatColor, the float form and ToColor32, where
 * ToByteChannel does the rounding. Clamp01 guards Multiply and the byte conversion against values
 * outside 0..1, while the With functions store what they are given.
 */
#include "core/util/ColorExtensions.h"

#include <algorithm>
#include <cmath>

namespace vocarix {

namespace {

float Clamp01(float value) {
    // std::clamp hands a NaN back unchanged because its comparisons are all false, and converting
    // that to a byte would be undefined.
    if (std::isnan(value)) {
        return 0.0f;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

std::uint8_t ToByteChannel(float channel) {
    // In 0..255 after the clamp, so the conversion below is always defined.
    float scaled = Clamp01(channel) * 255.0f;
    float lower = std::floor(scaled);
    float fraction = scaled - lower;
    // An exact half moves up only from an odd number: channel 0.5 scales to 127.5 and becomes 128,
    // while 126.5 would stay at 126.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(lower, 2.0f) != 0.0f)) {
        lower += 1.0f;
    }
    return static_cast<std::uint8_t>(lower);
}

}  // namespace

FloatColor ColorExtensions::WithRed(FloatColor color, float red) {
    color.r = red;
    return color;
}

FloatColor ColorExtensions::WithGreen(FloatColor color, float green) {
    color.g = green;
    return color;
}

FloatColor ColorExtensions::WithBlue(FloatColor color, float blue) {
    color.b = blue;
    return color;
}

FloatColor ColorExtensions::WithAlpha(FloatColor color, float alpha) {
    color.a = alpha;
    return color;
}

Color32 ColorExtensions::WithRed(Color32 color, std::uint8_t red) {
    color.r = red;
    return color;
}

Color32 ColorExtensions::WithGreen(Color32 color, std::uint8_t green) {
    color.g = green;
    return color;
}

Color32 ColorExtensions::WithBlue(Color32 color, std::uint8_t blue) {
    color.b = blue;
    return color;
}

Color32 ColorExtensions::WithAlpha(Color32 color, std::uint8_t alpha) {
    color.a = alpha;
    return color;
}

FloatColor ColorExtensions::RgbToHsv(FloatColor color) {
    float maximum = std::max({color.r, color.g, color.b});
    float minimum = std::min({color.r, color.g, color.b});
    float difference = maximum - minimum;
    float hue = 0.0f;
    // Black has a maximum of 0, so this test avoids dividing by zero.
    float saturation = maximum > 0.0f ? difference / maximum : 0.0f;
    if (difference > 0.0f) {
        // The largest channel picks the third of the circle, counted in sixths: red around 0,
        // green around 2, blue around 4.
        if (maximum == color.r) {
            hue = (color.g - color.b) / difference;
        } else if (maximum == color.g) {
            hue = 2.0f + (color.b - color.r) / difference;
        } else {
            hue = 4.0f + (color.r - color.g) / difference;
        }
        hue /= 6.0f;
        // Only the red case can go negative: (1, 0, 0.5) gives −0.5 / 6, about −0.083, which wraps
        // to about 0.917.
        if (hue < 0.0f) {
            hue += 1.0f;
        }
    }
    return FloatColor{hue, saturation, maximum, color.a};
}

FloatColor ColorExtensions::HsvToRgb(FloatColor color) {
    float hue = color.r;
    float saturation = color.g;
    float value = color.b;
    if (saturation == 0.0f) {
        return FloatColor{value, value, value, color.a};
    }
    // Hue 0.25 gives position 1.5, so sector 1 with fraction 0.5; p, q and t are then the lowest,
    // falling and rising channel levels.
    float sectorPosition = hue * 6.0f;
    float sectorStart = std::floor(sectorPosition);
    float fraction = sectorPosition - sectorStart;
    float p = value * (1.0f - saturation);
    float q = value * (1.0f - saturation * fraction);
    float t = value * (1.0f - saturation * (1.0f - fraction));
    // Hues outside 0..1 wrap around the circle; a NaN hue lands in sector 0.
    double wrapped = std::fmod(static_cast<double>(sectorStart), 6.0);
    // A negative sector counts back from the end: −1 becomes 5.
    int sector = std::isnan(wrapped) ? 0 : static_cast<int>(wrapped < 0.0 ? wrapped + 6.0 : wrapped);
    switch (sector) {
        case 0:
            return FloatColor{value, t, p, color.a};
        case 1:
            return FloatColor{q, value, p, color.a};
        case 2:
            return FloatColor{p, value, t, color.a};
        case 3:
            return FloatColor{p, q, value, color.a};
        case 4:
            return FloatColor{t, p, value, color.a};
        default:
            return FloatColor{value, p, q, color.a};
    }
}

Color32 ColorExtensions::HsvToRgb(Color32 color) {
    return ToColor32(HsvToRgb(ToFloatColor(color)));
}

FloatColor ColorExtensions::Multiply(FloatColor color, float factor, bool includeAlpha) {
    // A product that is NaN becomes 0. Without includeAlpha, alpha is passed on unclamped.
    return FloatColor{Clamp01(color.r * factor), Clamp01(color.g * factor), Clamp01(color.b * factor),
                      includeAlpha ? Clamp01(color.a * factor) : color.a};
}

bool ColorExtensions::ColorEquals(Color32 color, Color32 other) {
    return color == other;
}

FloatColor ColorExtensions::ToFloatColor(Color32 color) {
    return FloatColor{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

Color32 ColorExtensions::ToColor32(FloatColor color) {
    return Color32{ToByteChannel(color.r), ToByteChannel(color.g), ToByteChannel(color.b), ToByteChannel(color.a)};
}

}  // namespace vocarix
