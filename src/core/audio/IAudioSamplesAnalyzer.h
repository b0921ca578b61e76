#pragma once

#include "core/audio/PitchEvent.h"

#include <optional>
#include <span>

namespace vocarix {

// A pitch detector over a stretch of recorded samples.
class IAudioSamplesAnalyzer {
public:
    virtual ~IAudioSamplesAnalyzer() = default;

    // When true the caller's buffer is amplified in place; otherwise the detector works on a copy.
    virtual bool ModifySamplesInPlace() const = 0;
    virtual void SetModifySamplesInPlace(bool modifySamplesInPlace) = 0;

    // The pitch of the samples from startIndexInclusive to endIndexExclusive, or none.
    // amplificationFactor is the integer sample multiplier of the mic profile; noiseSuppressionFactor
    // its noise suppression in percent of full scale.
    virtual std::optional<PitchEvent> ProcessAudioSamples(std::span<float> sampleBuffer, int startIndexInclusive,
                                                          int endIndexExclusive, int amplificationFactor,
                                                          int noiseSuppressionFactor) = 0;
};

}  // namespace vocarix
