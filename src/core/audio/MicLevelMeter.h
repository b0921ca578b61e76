#pragma once

#include <span>

namespace vocarix {

// The level a microphone meter shows: the peak of the newest samples (as the analysis hears them,
// amplified) on a decibel scale from MinDecibels (empty) to 0 dBFS (full), rising at once and
// falling at DecayInDecibelsPerSecond, as meters on mixing desks do.
class MicLevelMeter {
public:
    static constexpr float MinDecibels = -60.0f;
    static constexpr float DecayInDecibelsPerSecond = 24.0f;

    // Takes the peak of these samples after amplification.
    void AddSamples(std::span<const float> samples, int amplificationMultiplier);
    // Lets the shown level fall for the time that passed.
    void Update(double deltaTimeInSeconds);
    void Reset() { levelInDecibels = MinDecibels; }

    // 0 (silence or below MinDecibels) to 1 (0 dBFS or more).
    float GetLevel() const;
    float GetLevelInDecibels() const { return levelInDecibels; }

    // The peak amplitude in dBFS, limited to MinDecibels below.
    static float ToDecibels(float peakAmplitude);

private:
    float levelInDecibels = MinDecibels;
};

}  // namespace vocarix
