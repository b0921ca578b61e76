/*
 * Creates the detector for an algorithm, owns it and hands it the continuation bias. The bias is
 * kept in the tracker, so a CAMD detector put in later receives it at the next OnFrameUpdate.
 * Replacing a detector destroys the old one, and pointers obtained from AudioSamplesAnalyzer() end
 * with it.
 */
#include "core/audio/AbstractMicPitchTracker.h"

#include "core/audio/CamdAudioSamplesAnalyzer.h"
#include "core/audio/DywaAudioSamplesAnalyzer.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vocarix {

std::unique_ptr<IAudioSamplesAnalyzer> AbstractMicPitchTracker::CreateAudioSamplesAnalyzer(
    EPitchDetectionAlgorithm pitchDetectionAlgorithm, int sampleRateHz) {
    switch (pitchDetectionAlgorithm) {
        case EPitchDetectionAlgorithm::Dywa:
            return std::make_unique<DywaAudioSamplesAnalyzer>(sampleRateHz, MaxSampleCountToUse);
        case EPitchDetectionAlgorithm::Camd:
            return std::make_unique<CamdAudioSamplesAnalyzer>(sampleRateHz, MaxSampleCountToUse);
    }
    // A value that names no member reads as its number.
    throw std::invalid_argument("Unknown pitch detection algorithm:" +
                                std::to_string(static_cast<int>(pitchDetectionAlgorithm)));
}

void AbstractMicPitchTracker::ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm pitchDetectionAlgorithm,
                                                          int sampleRateHz) {
    // The new detector is built before the old one is released, so an unknown algorithm throws and
    // leaves the old one in use.
    audioSamplesAnalyzer = CreateAudioSamplesAnalyzer(pitchDetectionAlgorithm, sampleRateHz);
}

void AbstractMicPitchTracker::ReplaceAudioSamplesAnalyzer(std::unique_ptr<IAudioSamplesAnalyzer> analyzer) {
    audioSamplesAnalyzer = std::move(analyzer);
}

void AbstractMicPitchTracker::OnFrameUpdate() {
    // With no detector, or one of another kind, the cast gives null and the frame step does
    // nothing.
    if (auto* camd = dynamic_cast<CamdAudioSamplesAnalyzer*>(audioSamplesAnalyzer.get())) {
        camd->SetHalftoneContinuationBias(halftoneContinuationBias);
    }
}

}  // namespace vocarix
