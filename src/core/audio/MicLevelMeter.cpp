/*
 * Turns sample peaks into a decibel level that AddSamples can only raise and Update only lowers,
 * never below MinDecibels.
 */
#include "core/audio/MicLevelMeter.h"

#include <algorithm>
#include <cmath>

namespace vocarix {

float MicLevelMeter::ToDecibels(float peakAmplitude) {
    // Negated so that NaN, like zero and negative peaks, gives the floor instead of reaching
    // log10.
    if (!(peakAmplitude > 0.0f)) {
        return MinDecibels;
    }
    return std::max(MinDecibels, 20.0f * std::log10(peakAmplitude));
}

void MicLevelMeter::AddSamples(std::span<const float> samples, int amplificationMultiplier) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    const float decibels = ToDecibels(peak * static_cast<float>(amplificationMultiplier));
    levelInDecibels = std::max(levelInDecibels, decibels);
}

void MicLevelMeter::Update(double deltaTimeInSeconds) {
    if (deltaTimeInSeconds > 0.0) {
        levelInDecibels =
            std::max(MinDecibels, levelInDecibels - static_cast<float>(DecayInDecibelsPerSecond * deltaTimeInSeconds));
    }
}

float MicLevelMeter::GetLevel() const {
    // −60 dB gives 0 and −30 dB gives 0.5; levels above 0 dBFS, possible after amplification, are
    // clamped to 1.
    return std::clamp((levelInDecibels - MinDecibels) / -MinDecibels, 0.0f, 1.0f);
}

}  // namespace vocarix
