#pragma once

#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/DywaPitchTracker.h"

#include <vector>

namespace vocarix {

// The dynamic wavelet pitch detector behind the analysis frame; the frequency found is mapped to the
// nearest of the 49 singable half-tones, MIDI notes 36 to 84.
class DywaAudioSamplesAnalyzer : public AbstractAudioSamplesAnalyzer {
public:
    DywaAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength);

    // 36 + the index of the half-tone nearest in Hz (the lower one on equal distances); frequencies
    // outside the table give 36 or 84.
    int GetMidiNoteForFrequency(float frequency) const;

    const DywaPitchTracker& PitchTracker() const { return dywaPitchTracker; }

    // The frequency in Hz the last analysed stretch gave (before the mapping to a half-tone); 0 when
    // it gave none. Only meaningful right after an analysis that answered a note.
    float LastFrequency() const { return lastFrequency; }

protected:
    std::optional<PitchEvent> AnalyzeStretch(std::span<const float> stretch) override;
    void OnNoPitchDetected() override;

private:
    std::vector<float> halftoneFrequencies;
    DywaPitchTracker dywaPitchTracker;
    float lastFrequency = 0;
};

}  // namespace vocarix
