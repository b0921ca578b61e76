#pragma once

#include "PitchCommandLine.h"
#include "core/audio/IAudioSamplesAnalyzer.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vocarix {

// Feeds the samples of a file to the detectors as the app's microphone would deliver them: a
// one-second buffer, refilled each frame with the newest second, that advances by one chunk.
class PitchFileAnalysis {
public:
    // midiNote is −1 for no pitch.
    using TimedPitchReceiver = std::function<void(std::int64_t timeInMillis, int midiNote)>;
    using BeatPitchReceiver = std::function<void(int beat, int midiNote)>;

    PitchFileAnalysis(const PitchCommandLine& commandLine, std::span<const float> samples, int sampleRateHz);

    // The continuous tracker: one result per analysis.
    void RunContinuous(const TimedPitchReceiver& receiver);
    // The beat pitch sender: one result per beat, with the detector the command line chooses.
    void RunBeats(const BeatPitchReceiver& receiver);
    // The same with a detector of the caller's (its history carries over from earlier calls).
    void RunBeats(const BeatPitchReceiver& receiver, IAudioSamplesAnalyzer& analyzer);

private:
    // The newest second of the file up to (excluding) sample fedSampleCount; zeros before the start.
    void FillBuffer(std::int64_t fedSampleCount);

    const PitchCommandLine& commandLine;
    std::span<const float> samples;
    int sampleRateHz;
    int chunkSampleCount;
    int amplificationMultiplier;
    std::vector<float> buffer;
};

}  // namespace vocarix
