#pragma once

#include "core/audio/IAudioSamplesAnalyzer.h"

#include <optional>
#include <span>
#include <vector>

namespace vocarix {

class SongMeta;

// The analysis frame both detectors share: the stretch to analyse is the oldest n samples of the
// given range, n a power of two from MinSampleLength up to the detector's largest stretch; the
// stretch is amplified and passes a noise gate before the detector sees it.
//
// A range reaching outside the buffer is limited to the buffer. All work memory is allocated in the
// constructor; an analysis allocates nothing.
class AbstractAudioSamplesAnalyzer : public IAudioSamplesAnalyzer {
public:
    static constexpr int MinSampleLength = 256;

    bool ModifySamplesInPlace() const override { return modifySamplesInPlace; }
    void SetModifySamplesInPlace(bool value) override { modifySamplesInPlace = value; }

    std::optional<PitchEvent> ProcessAudioSamples(std::span<float> sampleBuffer, int startIndexInclusive,
                                                  int endIndexExclusive, int amplificationFactor,
                                                  int noiseSuppressionFactor) override;

    // The longest stretch analysed, a power of two.
    int MaxSampleLength() const { return maxSampleLength; }

    // Multiplies the samples of the range (not past the end of the buffer) by the factor, as a float.
    // Nothing for a factor of 1 or an empty range; a factor of 0 silences the range.
    static void ApplyAmplification(std::span<float> sampleBuffer, int fromIndexInclusive, int toIndexExclusive,
                                   int amplificationFactor);
    // True when the percent is 0; false for an empty range; otherwise true exactly when a
    // sample of the range has an absolute value of at least percent / 100.
    static bool IsAboveNoiseSuppressionThreshold(std::span<const float> sampleBuffer, int startIndexInclusive,
                                                 int endIndexExclusive, int noiseSuppressionPercent);
    // The largest power of two not greater than x; 0 for 0 or less.
    static int PreviousPowerOfTwo(int x);

    // The pitch of the samples that belong to `beat` of the song, given that the newest sample of
    // micSampleBuffer belongs to the song position positionInSongInMillis − micDelayInMillis.
    // Raises no error for any input: a non-positive sample rate or inverted indices log a warning and
    // give no pitch, and the indices handed to the detector always lie inside the buffer.
    static std::optional<PitchEvent> AnalyzeBeat(const SongMeta& songMeta, int beat, double positionInSongInMillis,
                                                 int micSampleRate, int micDelayInMillis, int micAmplificationFactor,
                                                 int micNoiseSuppression, std::span<float> micSampleBuffer,
                                                 IAudioSamplesAnalyzer& audioSamplesAnalyzer);

protected:
    // maxSampleLength below MinSampleLength raises std::invalid_argument.
    explicit AbstractAudioSamplesAnalyzer(int maxSampleLength);

    // The pitch of a stretch that has been amplified and passed the noise gate.
    virtual std::optional<PitchEvent> AnalyzeStretch(std::span<const float> stretch) = 0;
    // The noise gate rejected the stretch: the detector forgets its history.
    virtual void OnNoPitchDetected() = 0;

private:
    int maxSampleLength;
    bool modifySamplesInPlace = true;
    // The stretch is copied here when the caller's buffer must stay untouched.
    std::vector<float> stretchCopy;
};

}  // namespace vocarix
