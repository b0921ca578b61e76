// The tracker's wavelet computation (sliding window sums, bounded searches, skipping of uneventful
// samples) against the plain reference, bit for bit, over many kinds of signals.
#include "DywaReference.h"
#include "SignalGenerator.h"
#include "core/audio/DywaPitchTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

using namespace vocarix;

namespace {

// Compares bit patterns, so 0.0 and -0.0 count as different although == calls them equal. Two NaNs
// match whatever their payload bits are.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Each call draws frequency (40 to 1540 Hz), amplitude, offset and phase in the same order for
// every kind and leaves the generator advanced. With a fixed seed, adding or reordering draws
// changes all the signals that follow.
std::vector<float> Signal(int kind, int length, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double frequency = 40 + unit(random) * 1500;
    const double amplitude = 0.001 + unit(random) * 0.9;
    const double offset = (unit(random) - 0.5) * 0.2;
    std::vector<float> samples(static_cast<std::size_t>(length));
    double phase = unit(random) * 6.28;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / 44100;
        double value = 0;
        switch (kind) {
            case 0:  // sine
                value = std::sin(2 * std::numbers::pi * frequency * t + phase);
                break;
            case 1: {  // harmonics with vibrato
                // The phase is accumulated per sample because the frequency itself moves.
                // Computing it from t would make the wave jump. The exponent swings by 0.03
                // octaves, a factor between about 0.98 and 1.02.
                phase += 2 * std::numbers::pi * frequency * std::pow(2.0, 0.03 * std::sin(30 * t)) / 44100;
                for (int h = 1; h <= 8; ++h) {
                    value += std::sin(h * phase) / h;
                }
                break;
            }
            case 2:  // noise
                value = unit(random) * 2 - 1;
                break;
            case 3:  // tone in noise
                value = std::sin(2 * std::numbers::pi * frequency * t) + (unit(random) - 0.5) * 0.6;
                break;
            case 4:  // clipped square-ish tone with plateaus (exact zeros and ties)
                value = std::clamp(3 * std::sin(2 * std::numbers::pi * frequency * t), -1.0, 1.0);
                break;
            default:  // quantised to 8 bits: many equal neighbours
                // Rounds to multiples of 1/8: 0.30 gives 2.4, then 2, then 0.25. Neighbours that
                // fall on the same step have a difference of exactly zero, which exercises the >=
                // and <= in the slope tests.
                value = std::round(std::sin(2 * std::numbers::pi * frequency * t + phase) * 8) / 8;
                break;
        }
        // The offset is added after scaling, so the signal is not centred on zero and the mean has
        // to be subtracted correctly.
        samples[static_cast<std::size_t>(i)] = static_cast<float>(amplitude * value + offset);
    }
    return samples;
}

}  // namespace

TEST(DywaEquivalenceTest, OptimisedWaveletPitchEqualsThePlainAlgorithm) {
    std::mt19937 random(20240601);
    // One tracker serves all 5400 signals. A 256-sample signal follows a 2048-sample one in each
    // new kind, so values left over in reused working memory would show up as a mismatch.
    DywaPitchTracker tracker;
    int pitched = 0;
    for (int round = 0; round < 300; ++round) {
        for (int kind = 0; kind < 6; ++kind) {
            for (int length : {256, 1024, 2048}) {
                const std::vector<float> samples = Signal(kind, length, random);
                const float expected = audiotest::ReferenceWaveletPitch(samples.data(), length);
                const float actual = tracker.ComputeWaveletPitch(samples, 0, length);
                ASSERT_TRUE(SameFloat(actual, expected)) << "kind " << kind << ", length " << length << ", round "
                                                         << round << ": " << actual << " vs " << expected;
                pitched += expected > 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(pitched, 2000);  // most signals have a pitch: the comparison covers the whole computation
}

TEST(DywaEquivalenceTest, ModeSearchEqualsSummingEachWindow) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const int count = 2 + static_cast<int>(random() % 300);
        const int delta = static_cast<int>(random() % 16);
        std::vector<int> histogram(static_cast<std::size_t>(count), 0);
        int largest = -1;
        const int entries = static_cast<int>(random() % 12);
        // Entries fall only into bins below spread, which often leaves an empty tail. The highest
        // occupied bin is passed on as largest, or -1 when there are no entries at all.
        const int spread = 1 + static_cast<int>(random() % static_cast<unsigned>(count));
        for (int e = 0; e < entries; ++e) {
            const int distance = static_cast<int>(random() % static_cast<unsigned>(spread));
            histogram[static_cast<std::size_t>(distance)] += 1 + static_cast<int>(random() % 3);
            largest = std::max(largest, distance);
        }
        // Starting below zero lets distance 0 win with a sum of 0, so an empty histogram yields 0
        // and not -1.
        int best = -1;
        int bestValue = -1;
        for (int d = 0; d < count; ++d) {
            int summed = 0;
            // The window is cut at both ends of the histogram: with count 10 and delta 3, distance
            // 1 sums bins 0 to 4 and distance 8 sums bins 5 to 9.
            for (int k = std::max(0, d - delta); k <= std::min(count - 1, d + delta); ++k) {
                summed += histogram[static_cast<std::size_t>(k)];
            }
            if (summed == bestValue && d == 2 * best) {
                best = d;
            } else if (summed > bestValue) {
                bestValue = summed;
                best = d;
            }
        }
        ASSERT_EQ(DywaPitchTracker::FindModeDistance(histogram, count, delta, largest), best)
            << "count " << count << ", delta " << delta;
    }
}
