#pragma once

#include <cstdint>

#include "core/util/Color32.h"
#include "core/util/FloatColor.h"

namespace vocarix {

// Small colour operations. Each returns a new value and leaves its argument unchanged.
class ColorExtensions {
public:
    static FloatColor WithRed(FloatColor color, float red);
    static FloatColor WithGreen(FloatColor color, float green);
    static FloatColor WithBlue(FloatColor color, float blue);
    static FloatColor WithAlpha(FloatColor color, float alpha);
    static Color32 WithRed(Color32 color, std::uint8_t red);
    static Color32 WithGreen(Color32 color, std::uint8_t green);
    static Color32 WithBlue(Color32 color, std::uint8_t blue);
    static Color32 WithAlpha(Color32 color, std::uint8_t alpha);

    // Red, green and blue of the result hold hue, saturation and value, each 0..1 (hue as a fraction
    // of the full circle); alpha is kept.
    static FloatColor RgbToHsv(FloatColor color);
    // Reads red, green and blue as hue, saturation and value. The result is not clamped (a value
    // above 1 gives channels above 1); alpha is kept.
    static FloatColor HsvToRgb(FloatColor color);
    // Through the float conversion and back; alpha passes through the same conversions.
    static Color32 HsvToRgb(Color32 color);

    // Red, green and blue multiplied by `factor` and clamped to 0..1; alpha too when `includeAlpha`.
    static FloatColor Multiply(FloatColor color, float factor, bool includeAlpha = false);

    static bool ColorEquals(Color32 color, Color32 other);

    // Each channel divided by 255.
    static FloatColor ToFloatColor(Color32 color);
    // Each channel clamped to 0..1, multiplied by 255 and rounded to the nearest integer, halves to
    // the even neighbour. NaN gives 0.
    static Color32 ToColor32(FloatColor color);
};

}  // namespace vocarix
