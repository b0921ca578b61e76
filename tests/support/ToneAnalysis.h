#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

namespace vocarix::testing {

// Frequency of a tone from the spacing of its upward zero crossings; 0 with fewer than two.
inline double ZeroCrossingFrequencyInHz(std::span<const float> samples, int sampleRateInHz) {
    std::ptrdiff_t first = -1;
    std::ptrdiff_t last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            first = first < 0 ? static_cast<std::ptrdiff_t>(i) : first;
            last = static_cast<std::ptrdiff_t>(i);
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0.0;
    }
    return (crossings - 1) * static_cast<double>(sampleRateInHz) / static_cast<double>(last - first);
}

inline double RootMeanSquare(std::span<const float> samples) {
    double sum = 0.0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Power of one frequency in the Hann-windowed samples (Goertzel).
inline double PowerAt(std::span<const float> samples, int sampleRateInHz, double frequencyInHz) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequencyInHz / sampleRateInHz);
    double previous = 0.0;
    double beforePrevious = 0.0;
    const double count = static_cast<double>(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / count);
        const double current = window * samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// How much stronger the tone is than a frequency a fifth above it: large for a clean tone.
inline double ToneToOffToneRatio(std::span<const float> samples, int sampleRateInHz, double toneInHz) {
    const double offTone = PowerAt(samples, sampleRateInHz, toneInHz * 1.5);
    return PowerAt(samples, sampleRateInHz, toneInHz) / std::max(offTone, 1e-30);
}

}  // namespace vocarix::testing
