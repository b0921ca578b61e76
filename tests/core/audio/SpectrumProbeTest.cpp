#include "core/audio/SpectrumProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vocarix {
namespace {

std::vector<float> TwoSines(int count, double firstCycles, double firstAmplitude, double secondCycles,
                            double secondAmplitude) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(0.2 + firstAmplitude * std::sin(2 * std::numbers::pi * firstCycles * i) +
                               secondAmplitude * std::sin(2 * std::numbers::pi * secondCycles * i + 1));
    }
    return samples;
}

// Under the Hann window a sine of amplitude a over n samples reads about a n / 4 at its frequency;
// far from it (and from the other sine) next to nothing; the DC offset reads nothing anywhere.
TEST(SpectrumProbeTest, ReadsEachSineAtItsOwnFrequencyOnly) {
    constexpr int Count = 2048;
    const double first = 392.0 / 44100;
    const double second = 1308.0 / 44100;
    SpectrumProbe probe(Count);
    probe.Prepare(TwoSines(Count, first, 0.3, second, 0.03));
    const std::array<double, 4> frequencies{first, second, (first + second) / 2, 0.4};
    std::array<double, 4> amplitudes{};
    probe.AmplitudesAt(frequencies, amplitudes);
    EXPECT_NEAR(amplitudes[0], 0.3 * Count / 4, 0.3 * Count / 4 * 0.02);
    EXPECT_NEAR(amplitudes[1], 0.03 * Count / 4, 0.03 * Count / 4 * 0.05);
    EXPECT_LT(amplitudes[2], amplitudes[1] / 100);
    EXPECT_LT(amplitudes[3], amplitudes[1] / 100);
}

// As many frequencies as the probe takes at once give the same amplitudes as one at a time; a stretch
// of fewer than two samples reads 0.
TEST(SpectrumProbeTest, FullSetOfFrequenciesAndTooShortStretches) {
    SpectrumProbe probe(1024);
    probe.Prepare(TwoSines(1024, 0.01, 0.5, 0.037, 0.2));
    std::array<double, SpectrumProbe::MaxFrequencies> frequencies{};
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        frequencies[k] = 0.005 + 0.004 * static_cast<double>(k);
    }
    std::array<double, SpectrumProbe::MaxFrequencies> together{};
    probe.AmplitudesAt(frequencies, together);
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        std::array<double, 1> alone{};
        probe.AmplitudesAt(std::span(frequencies).subspan(k, 1), alone);
        EXPECT_DOUBLE_EQ(alone[0], together[k]) << k;
    }

    probe.Prepare(std::vector<float>{0.5f});
    std::array<double, 1> amplitude{-1};
    probe.AmplitudesAt(std::array<double, 1>{0.01}, amplitude);
    EXPECT_EQ(amplitude[0], 0);
}

// A partial sung 1 % sharp reads at its centre as at the frequency itself, through the spread; more
// centres than one pass takes read as each alone.
TEST(SpectrumProbeTest, PeakNearACentreTakesTheBestOfTheSpread) {
    constexpr int Count = 2048;
    const double sung = 1.01 * 660.0 / 44100;
    SpectrumProbe probe(Count);
    probe.Prepare(TwoSines(Count, sung, 0.3, 0.2, 0));
    std::array<double, 1> exact{};
    probe.AmplitudesAt(std::array{sung}, exact);
    std::array<double, 6> centres{};
    for (std::size_t k = 0; k < centres.size(); ++k) {
        centres[k] = (k == 5 ? 660.0 : 200.0 + 70.0 * static_cast<double>(k)) / 44100;
    }
    std::array<double, 6> peaks{};
    probe.PeakAmplitudesNear(centres, 0.01, peaks);
    EXPECT_NEAR(peaks[5], exact[0], exact[0] * 1e-9);
    for (std::size_t k = 0; k < centres.size(); ++k) {
        std::array<double, 1> alone{};
        probe.PeakAmplitudesNear(std::span(centres).subspan(k, 1), 0.01, alone);
        EXPECT_DOUBLE_EQ(alone[0], peaks[k]) << k;
    }
}

}  // namespace
}  // namespace vocarix
