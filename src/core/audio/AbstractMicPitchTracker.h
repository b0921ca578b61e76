#pragma once

#include "core/audio/EPitchDetectionAlgorithm.h"
#include "core/audio/IAudioSamplesAnalyzer.h"
#include "core/audio/PitchEvent.h"
#include "core/audio/RecordingEvent.h"
#include "core/reactive/Subject.h"

#include <memory>
#include <optional>

namespace vocarix {

// Runs a pitch detector on the newest recorded samples. This is the part without the engine: the
// scene component that owns a tracker forwards each batch of new samples (OnRecordingEvent, with the
// recorder profile's amplification multiplier and noise suppression), calls OnFrameUpdate once per
// frame, and replaces the detector (ReplaceAudioSamplesAnalyzer) when wiring finishes, when the
// settings' algorithm changes while the recorder has a profile, and when a new profile is given
// through the tracker. A replaced detector loses its history.
class AbstractMicPitchTracker {
public:
    // Most samples one analysis uses; also the largest stretch of the detectors created.
    static constexpr int MaxSampleCountToUse = 2048;
    static constexpr float DefaultHalftoneContinuationBias = 0.1f;

    // Dywa gives a DywaAudioSamplesAnalyzer, Camd a CamdAudioSamplesAnalyzer, both for stretches of up
    // to MaxSampleCountToUse samples. Any other value raises std::invalid_argument
    // "Unknown pitch detection algorithm:" followed by the value.
    static std::unique_ptr<IAudioSamplesAnalyzer> CreateAudioSamplesAnalyzer(
        EPitchDetectionAlgorithm pitchDetectionAlgorithm, int sampleRateHz);

    AbstractMicPitchTracker() = default;
    virtual ~AbstractMicPitchTracker() = default;
    AbstractMicPitchTracker(const AbstractMicPitchTracker&) = delete;
    AbstractMicPitchTracker& operator=(const AbstractMicPitchTracker&) = delete;

    // The detector in use; none until the first ReplaceAudioSamplesAnalyzer.
    IAudioSamplesAnalyzer* AudioSamplesAnalyzer() const { return audioSamplesAnalyzer.get(); }
    void ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm pitchDetectionAlgorithm, int sampleRateHz);
    void ReplaceAudioSamplesAnalyzer(std::unique_ptr<IAudioSamplesAnalyzer> analyzer);

    // Copied into a CAMD detector in every frame; values outside 0 to 1 are ignored by the detector.
    float HalftoneContinuationBias() const { return halftoneContinuationBias; }
    void SetHalftoneContinuationBias(float bias) { halftoneContinuationBias = bias; }

    // The frame step: a CAMD detector takes over the continuation bias.
    virtual void OnFrameUpdate();

    // Results of continuous tracking; none (an empty optional) is published too.
    Subject<std::optional<PitchEvent>>& PitchEventStream() { return pitchEventStream; }

    // New samples arrived. The event's buffer must only be read during the call.
    virtual void OnRecordingEvent(const RecordingEvent& recordingEvent, int amplificationMultiplier,
                                  int noiseSuppression) = 0;

protected:
    Subject<std::optional<PitchEvent>> pitchEventStream;

private:
    std::unique_ptr<IAudioSamplesAnalyzer> audioSamplesAnalyzer;
    float halftoneContinuationBias = DefaultHalftoneContinuationBias;
};

}  // namespace vocarix
