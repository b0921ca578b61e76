#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace vocarix::audiotest {

// A sine of the given frequency and amplitude, sample i at time i / sampleRateHz.
inline std::vector<float> Sine(double frequencyHz, int sampleRateHz, int sampleCount, double amplitude = 0.5,
                               double phase = 0) {
    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequencyHz * i / sampleRateHz + phase));
    }
    return samples;
}

}  // namespace vocarix::audiotest
