/*
 * Pins how colors convert between float and byte channels and between RGB and HSV, and how single
 * channels are scaled, replaced and compared. Float results go through ExpectNear, while byte
 * results are compared exactly. The byte cases also rest on the float ones: every byte value is
 * sent to float and back, which holds only if scaling and rounding undo each other.
 */
#include "core/util/ColorExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vocarix;

namespace {

// Allows 1e-5 per channel, since hues such as 1/3 have no exact float form. The EXPECT checks do
// not stop the test, so one call can report several wrong channels.
void ExpectNear(FloatColor actual, FloatColor expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ColorExtensionsTest, FloatToByteClampsAndRoundsHalvesToEven) {
    EXPECT_EQ(ColorExtensions::ToColor32({-1.0f, 2.0f, 0.5f, 1.0f}), (Color32{0, 255, 128, 255}));
    // scaled 127.5 rounds to 128 (even), 128.5 to 128 (even), 0.5 to 0, 1.5 to 2
    EXPECT_EQ(ColorExtensions::ToColor32({127.5f / 255.0f, 128.5f / 255.0f, 0.5f / 255.0f, 0.0f}).r, 128);
    EXPECT_EQ(ColorExtensions::ToColor32({0.0f, 128.5f / 255.0f, 0.0f, 0.0f}).g, 128);
    EXPECT_EQ(ColorExtensions::ToColor32({0.0f, 0.0f, 0.5f / 255.0f, 0.0f}).b, 0);
    EXPECT_EQ(ColorExtensions::ToColor32({0.0f, 0.0f, 1.5f / 255.0f, 0.0f}).b, 2);
    // NaN compares false with every bound, so a clamp made of plain comparisons could let it
    // through to the byte cast. The expected result is 0 in each channel.
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ColorExtensions::ToColor32({nan, nan, nan, nan}), (Color32{0, 0, 0, 0}));
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int value = 0; value < 256; ++value) {
        auto v = static_cast<std::uint8_t>(value);
        Color32 color{v, v, v, v};
        EXPECT_EQ(ColorExtensions::ToColor32(ColorExtensions::ToFloatColor(color)), color);
    }
}

TEST(ColorExtensionsTest, HsvConversionsOfKnownColors) {
    struct Row {
        FloatColor rgb;
        FloatColor hsv;
    };
    // Hue is a fraction of the full circle, so green is 1/3 and blue 2/3. Grays have no hue and
    // are expected to give hue 0 and saturation 0. In the last row the largest channel is 0.6 and
    // the smallest 0.15, so saturation is 0.45 / 0.6 = 0.75 and hue is (0.3 - 0.15) / 0.45 / 6 =
    // 1/18.
    const Row rows[] = {
        {{1, 0, 0, 1}, {0, 1, 1, 1}},
        {{0, 1, 0, 0.5f}, {1.0f / 3, 1, 1, 0.5f}},
        {{0, 0, 1, 0}, {2.0f / 3, 1, 1, 0}},
        {{1, 0, 1, 1}, {5.0f / 6, 1, 1, 1}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
        {{0.6f, 0.3f, 0.15f, 1}, {1.0f / 18, 0.75f, 0.6f, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.rgb));
        ExpectNear(ColorExtensions::RgbToHsv(row.rgb), row.hsv);
        ExpectNear(ColorExtensions::HsvToRgb(row.hsv), row.rgb);
    }
    // value above 1 is not clamped
    ExpectNear(ColorExtensions::HsvToRgb(FloatColor{0, 0, 2, 1}), {2, 2, 2, 1});
    // a hue of one full circle is the same as 0
    ExpectNear(ColorExtensions::HsvToRgb(FloatColor{1, 1, 1, 1}), {1, 0, 0, 1});
}

TEST(ColorExtensionsTest, ByteHsvGoesThroughFloat) {
    // hue 0 (red), full saturation, value 255 -> pure red; alpha passes through
    EXPECT_EQ(ColorExtensions::HsvToRgb(Color32{0, 255, 255, 77}), (Color32{255, 0, 0, 77}));
    EXPECT_EQ(ColorExtensions::HsvToRgb(Color32{0, 0, 128, 255}), (Color32{128, 128, 128, 255}));
}

TEST(ColorExtensionsTest, MultiplyClampsAndKeepsAlphaUnlessAsked) {
    FloatColor color{0.6f, 0.2f, -0.1f, 0.7f};
    // Red 1.2 is cut to 1 and blue -0.2 is raised to 0, while alpha stays 0.7. With the flag set,
    // as in the next check, alpha becomes 1.4 and is cut to 1.
    ExpectNear(ColorExtensions::Multiply(color, 2), {1.0f, 0.4f, 0.0f, 0.7f});
    ExpectNear(ColorExtensions::Multiply(color, 2, true), {1.0f, 0.4f, 0.0f, 1.0f});
    ExpectNear(color, {0.6f, 0.2f, -0.1f, 0.7f});
}

TEST(ColorExtensionsTest, WithChannelReplacesOnlyThatChannel) {
    Color32 color{1, 2, 3, 4};
    EXPECT_EQ(ColorExtensions::WithRed(color, 9), (Color32{9, 2, 3, 4}));
    EXPECT_EQ(ColorExtensions::WithGreen(color, 9), (Color32{1, 9, 3, 4}));
    EXPECT_EQ(ColorExtensions::WithBlue(color, 9), (Color32{1, 2, 9, 4}));
    EXPECT_EQ(ColorExtensions::WithAlpha(color, 9), (Color32{1, 2, 3, 9}));
    EXPECT_EQ(ColorExtensions::WithAlpha(FloatColor{0.1f, 0.2f, 0.3f, 0.4f}, 1.0f),
              (FloatColor{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(ColorExtensions::ColorEquals(color, Color32{1, 2, 3, 4}));
    EXPECT_FALSE(ColorExtensions::ColorEquals(color, Color32{1, 2, 3, 5}));
}

}  // namespace
