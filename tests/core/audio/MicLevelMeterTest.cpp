/*
 * Feeds batches of samples to the meter and reads back its level, from 0 at -60 dBFS to 1 at full
 * scale. The level holds the highest peak until Update lets it fall with elapsed time or Reset
 * clears it.
 */
#include "core/audio/MicLevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace vocarix;

TEST(MicLevelMeterTest, ShowsThePeakOfTheAmplifiedSamplesOnADecibelScale) {
    struct Row {
        std::vector<float> samples;
        int amplificationMultiplier;
        float expectedLevel;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected level is (dB + 60) / 60. A peak of 0.01 is -40 dBFS and gives 20 / 60 = 1/3.
    const std::vector<Row> rows = {
        {{0.0f, 0.0f}, 1, 0.0f},          // silence
        {{0.001f, -0.001f}, 1, 0.0f},     // -60 dBFS: the bottom of the scale
        {{0.0f, -1.0f, 0.5f}, 1, 1.0f},   // a negative peak counts as well
        {{0.01f, 0.1f}, 1, 2.0f / 3.0f},  // -20 dBFS
        {{0.1f}, 10, 1.0f},               // amplified to full scale
        {{0.9f}, 100, 1.0f},              // clipping stays full
        {{0.5f}, 0, 0.0f},                // a gain that silences
        {{nan, 0.01f}, 1, 1.0f / 3.0f},   // a broken sample does not break the meter
    };
    for (const Row& row : rows) {
        // A new meter for each row, since a held peak would hide the quieter rows after it.
        MicLevelMeter meter;
        meter.AddSamples(row.samples, row.amplificationMultiplier);
        EXPECT_NEAR(meter.GetLevel(), row.expectedLevel, 0.001f)
            << row.samples[0] << " x" << row.amplificationMultiplier;
    }
}

TEST(MicLevelMeterTest, RisesAtOnceAndFallsSlowly) {
    MicLevelMeter meter;
    meter.AddSamples(std::vector<float>{1.0f}, 1);
    meter.AddSamples(std::vector<float>{0.001f}, 1);
    EXPECT_FLOAT_EQ(meter.GetLevelInDecibels(), 0.0f) << "a quieter batch does not pull the peak down";

    // The fall is 24 dB per second, so half a second takes off 12 dB. Ten more seconds reach the
    // bottom of the scale, where the level stays at 0.
    meter.Update(0.5);
    EXPECT_FLOAT_EQ(meter.GetLevelInDecibels(), -12.0f);
    meter.Update(10.0);
    EXPECT_FLOAT_EQ(meter.GetLevel(), 0.0f);
    meter.AddSamples(std::vector<float>{0.1f}, 1);
    EXPECT_NEAR(meter.GetLevelInDecibels(), -20.0f, 0.001f);
    meter.Reset();
    EXPECT_FLOAT_EQ(meter.GetLevel(), 0.0f);
}
