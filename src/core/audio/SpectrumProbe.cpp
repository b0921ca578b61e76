/*
 * Measures how strongly a stretch sounds at a handful of frequencies. Prepare removes the mean and
 * applies the window; after that, AmplitudesAt can be called repeatedly, running its filters
 * together in one pass and taking each magnitude from the final states. PeakAmplitudesNear feeds
 * it groups of three frequencies per centre. The amplitudes are not divided by the sample count,
 * so they compare directly only between stretches of equal length.
 */
#include "core/audio/SpectrumProbe.h"

#include "core/util/CpuTargets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vocarix {

namespace {

// Goertzel filters side by side, one per lane (so that the loop over the lanes vectorises): after the
// whole stretch, each holds the last two states of its recursion.
struct GoertzelStates {
    // RunGoertzel fills these by position, so their order has to match its return.
    std::array<double, SpectrumProbe::MaxFrequencies> last{};
    std::array<double, SpectrumProbe::MaxFrequencies> beforeLast{};
};

VOCARIX_ALSO_FOR_AVX2 GoertzelStates
RunGoertzel(const float* x, int count, const std::array<double, SpectrumProbe::MaxFrequencies>& coefficients) {
    constexpr int Lanes = SpectrumProbe::MaxFrequencies;
    std::array<double, Lanes> s1{};
    std::array<double, Lanes> s2{};
    for (int i = 0; i < count; ++i) {
        const auto sample = static_cast<double>(x[i]);
        for (int k = 0; k < Lanes; ++k) {
            // The recursion is s0 = x + 2 cos(ω) s1 − s2. All lanes run whatever the number of
            // frequencies; unused ones have coefficient 0 and their states are not read.
            const double s0 = sample + coefficients[k] * s1[k] - s2[k];
            s2[k] = s1[k];
            s1[k] = s0;
        }
    }
    return {s1, s2};
}

}  // namespace

SpectrumProbe::SpectrumProbe(int maxSampleCount) {
    // Reserving leaves the size at 0, so the first non-empty stretch still computes its window in
    // Prepare.
    windowed.reserve(static_cast<std::size_t>(std::max(maxSampleCount, 0)));
    window.reserve(static_cast<std::size_t>(std::max(maxSampleCount, 0)));
}

void SpectrumProbe::Prepare(std::span<const float> stretch) {
    sampleCount = static_cast<int>(stretch.size());
    if (window.size() != stretch.size()) {
        window.resize(stretch.size());
        // At least 1, so that a single sample does not divide by zero. Five samples get the
        // weights 0, 0.5, 1, 0.5 and 0.
        const double last = std::max(sampleCount - 1, 1);
        for (int i = 0; i < sampleCount; ++i) {
            window[static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / last));
        }
    }
    double sum = 0;
    for (float sample : stretch) {
        sum += static_cast<double>(sample);
    }
    const auto mean = static_cast<float>(sampleCount > 0 ? sum / sampleCount : 0);
    windowed.resize(stretch.size());
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        // The mean goes before the window is applied; otherwise a constant offset would spread
        // into the lowest frequencies.
        windowed[i] = (stretch[i] - mean) * window[i];
    }
}

void SpectrumProbe::AmplitudesAt(std::span<const double> cyclesPerSample, std::span<double> amplitudes) const {
    // Frequencies beyond the twelfth are ignored, and amplitudes past the count are left
    // untouched.
    const std::size_t count = std::min({cyclesPerSample.size(), amplitudes.size(), std::size_t{MaxFrequencies}});
    if (sampleCount < 2) {
        std::fill_n(amplitudes.begin(), count, 0.0);
        return;
    }
    std::array<double, MaxFrequencies> coefficients{};
    std::array<double, MaxFrequencies> cosines{};
    std::array<double, MaxFrequencies> sines{};
    for (std::size_t k = 0; k < count; ++k) {
        const double omega = 2 * std::numbers::pi * cyclesPerSample[k];
        cosines[k] = std::cos(omega);
        sines[k] = std::sin(omega);
        coefficients[k] = 2 * cosines[k];
    }
    const GoertzelStates states = RunGoertzel(windowed.data(), sampleCount, coefficients);
    for (std::size_t k = 0; k < count; ++k) {
        // The magnitude of s1 − s2 e^(−iω), which differs from the Fourier sum only in phase. A
        // full-scale sine over 2048 samples gives about 512, a quarter of the count, away from 0
        // and 0.5 cycles per sample.
        const double real = states.last[k] - states.beforeLast[k] * cosines[k];
        const double imaginary = states.beforeLast[k] * sines[k];
        amplitudes[k] = std::hypot(real, imaginary);
    }
}

void SpectrumProbe::PeakAmplitudesNear(std::span<const double> centres, double relativeSpread,
                                       std::span<double> peaks) const {
    constexpr std::size_t PerPass = MaxFrequencies / 3;
    for (std::size_t first = 0; first < std::min(centres.size(), peaks.size()); first += PerPass) {
        // Four centres fit one pass, so ten centres take passes of 4, 4 and 2.
        const std::size_t count = std::min({PerPass, centres.size() - first, peaks.size() - first});
        std::array<double, MaxFrequencies> frequencies{};
        for (std::size_t i = 0; i < count; ++i) {
            // A centre of 0.01 with a spread of 0.02 is probed at 0.0098, 0.01 and 0.0102.
            frequencies[3 * i] = centres[first + i] * (1 - relativeSpread);
            frequencies[3 * i + 1] = centres[first + i];
            frequencies[3 * i + 2] = centres[first + i] * (1 + relativeSpread);
        }
        std::array<double, MaxFrequencies> amplitudes{};
        AmplitudesAt(std::span(frequencies).first(3 * count), std::span(amplitudes).first(3 * count));
        for (std::size_t i = 0; i < count; ++i) {
            peaks[first + i] = std::max({amplitudes[3 * i], amplitudes[3 * i + 1], amplitudes[3 * i + 2]});
        }
    }
}

}  // namespace vocarix
