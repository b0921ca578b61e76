/*
 * Turns a stretch of samples into a MIDI note: the tracker estimates a frequency, steadied by its
 * pitch history, and a linear search maps it to a singable half-tone. A stretch without a pitch
 * clears that history, so the next note starts afresh.
 */
#include "core/audio/DywaAudioSamplesAnalyzer.h"

#include "core/audio/MidiUtils.h"

#include <cmath>

namespace vocarix {

DywaAudioSamplesAnalyzer::DywaAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength)
    : AbstractAudioSamplesAnalyzer(maxSampleLength),
      halftoneFrequencies(
          MidiUtils::PrecalculateHalftoneFrequencies(MidiUtils::SingableNoteMin, MidiUtils::SingableNoteRange)),
      dywaPitchTracker(MaxSampleLength()) {
    dywaPitchTracker.SetSampleRateHz(sampleRateHz);
}

std::optional<PitchEvent> DywaAudioSamplesAnalyzer::AnalyzeStretch(std::span<const float> stretch) {
    const float frequency = dywaPitchTracker.ComputePitch(stretch, 0, static_cast<int>(stretch.size()));
    lastFrequency = frequency > 0 ? frequency : 0;
    // Written as a negation so that NaN also counts as no pitch.
    if (!(frequency > 0)) {
        // The tracker can answer 0 while still keeping its previous pitch.
        dywaPitchTracker.ClearPitchHistory();
        return std::nullopt;
    }
    return PitchEvent(GetMidiNoteForFrequency(frequency));
}

void DywaAudioSamplesAnalyzer::OnNoPitchDetected() {
    lastFrequency = 0;
    dywaPitchTracker.ClearPitchHistory();
}

int DywaAudioSamplesAnalyzer::GetMidiNoteForFrequency(float frequency) const {
    std::size_t bestIndex = 0;
    float bestDifference = std::fabs(halftoneFrequencies[0] - frequency);
    for (std::size_t i = 1; i < halftoneFrequencies.size(); ++i) {
        // Measured in Hz, so the border between neighbouring half-tones is their arithmetic mean.
        const float difference = std::fabs(halftoneFrequencies[i] - frequency);
        if (difference < bestDifference) {
            bestDifference = difference;
            bestIndex = i;
        }
    }
    return MidiUtils::SingableNoteMin + static_cast<int>(bestIndex);
}

}  // namespace vocarix
