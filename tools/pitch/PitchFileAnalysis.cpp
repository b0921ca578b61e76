#include "PitchFileAnalysis.h"

#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/MicPitchTracker.h"
#include "core/audio/MicProfile.h"
#include "core/audio/RecordingEvent.h"
#include "core/song/BpmUtils.h"
#include "core/song/SongMeta.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <cmath>

namespace vocarix {

namespace {

// The beat pitch sender never analyses beats below this one, and catches up at most this many
// beats before the current one.
constexpr int LowestAnalysedBeat = -20;
constexpr int MaxCatchUpBeats = 100;

}  // namespace

PitchFileAnalysis::PitchFileAnalysis(const PitchCommandLine& commandLine, std::span<const float> samples,
                                     int sampleRateHz)
    : commandLine(commandLine),
      samples(samples),
      sampleRateHz(sampleRateHz),
      chunkSampleCount(commandLine.chunkSampleCount > 0 ? commandLine.chunkSampleCount
                                                        : std::max(1, NumberUtils::RoundToInt(sampleRateHz / 60.0))),
      buffer(static_cast<std::size_t>(sampleRateHz), 0.0f) {
    MicProfile micProfile;
    micProfile.Amplification = commandLine.amplificationInDecibels;
    micProfile.NoiseSuppression = commandLine.noiseSuppressionPercent;
    amplificationMultiplier = micProfile.AmplificationMultiplier();
}

void PitchFileAnalysis::FillBuffer(std::int64_t fedSampleCount) {
    const std::int64_t length = static_cast<std::int64_t>(buffer.size());
    for (std::int64_t i = 0; i < length; ++i) {
        const std::int64_t source = fedSampleCount - length + i;
        buffer[static_cast<std::size_t>(i)] = source >= 0 ? samples[static_cast<std::size_t>(source)] : 0.0f;
    }
}

void PitchFileAnalysis::RunContinuous(const TimedPitchReceiver& receiver) {
    MicPitchTracker tracker;
    tracker.ReplaceAudioSamplesAnalyzer(commandLine.algorithm, sampleRateHz);
    std::int64_t fedSampleCount = 0;
    Subscription subscription = tracker.PitchEventStream().Subscribe([&](const std::optional<PitchEvent>& result) {
        receiver(fedSampleCount * 1000 / sampleRateHz, result ? result->MidiNote() : -1);
    });

    const int length = static_cast<int>(buffer.size());
    const std::int64_t total = static_cast<std::int64_t>(samples.size());
    for (std::int64_t position = 0; position < total; position += chunkSampleCount) {
        const int newSampleCount = static_cast<int>(std::min<std::int64_t>(chunkSampleCount, total - position));
        fedSampleCount = position + newSampleCount;
        FillBuffer(fedSampleCount);
        tracker.OnFrameUpdate();
        // As the recorder publishes: n new samples are the range length − n to length − 1.
        const int eventSampleCount = std::min(newSampleCount, length);
        tracker.OnRecordingEvent(RecordingEvent(buffer, length - eventSampleCount, length - 1), amplificationMultiplier,
                                 commandLine.noiseSuppressionPercent);
    }
}

void PitchFileAnalysis::RunBeats(const BeatPitchReceiver& receiver) {
    const std::unique_ptr<IAudioSamplesAnalyzer> analyzer =
        AbstractMicPitchTracker::CreateAudioSamplesAnalyzer(commandLine.algorithm, sampleRateHz);
    RunBeats(receiver, *analyzer);
}

void PitchFileAnalysis::RunBeats(const BeatPitchReceiver& receiver, IAudioSamplesAnalyzer& analyzer) {
    SongMeta songMeta;
    songMeta.SetBpm(static_cast<float>(commandLine.beats->bpm));
    songMeta.SetGap(static_cast<float>(commandLine.beats->gapInMillis));

    // Recording starts with the song: no beat before song position 0 is analysed.
    int lastAnalyzedBeat = NumberUtils::TruncateToInt(BpmUtils::MillisecondInSongToBeat(songMeta, 0));
    const std::int64_t total = static_cast<std::int64_t>(samples.size());
    for (std::int64_t position = 0; position < total; position += chunkSampleCount) {
        const std::int64_t fedSampleCount = std::min<std::int64_t>(position + chunkSampleCount, total);
        FillBuffer(fedSampleCount);
        const double positionInSongInMillis = static_cast<double>(fedSampleCount) * 1000.0 / sampleRateHz;
        // The newest beat sung completely, as the app's beat pitch sender takes it: the one before the
        // beat in progress (floored, so that at beat -0.5 beat -2 is complete). The beat in progress has
        // only its first samples in the buffer; analysed now, it would get the previous beat's samples.
        const int currentBeat =
            NumberUtils::TruncateToInt(std::floor(BpmUtils::MillisecondInSongToBeat(
                                           songMeta, positionInSongInMillis - commandLine.delayInMillis)) -
                                       1.0);
        if (lastAnalyzedBeat >= currentBeat || currentBeat < LowestAnalysedBeat) {
            continue;
        }
        const int firstBeat = std::max(lastAnalyzedBeat + 1, currentBeat - MaxCatchUpBeats);
        for (int beat = firstBeat; beat <= currentBeat; ++beat) {
            const std::optional<PitchEvent> result = AbstractAudioSamplesAnalyzer::AnalyzeBeat(
                songMeta, beat, positionInSongInMillis, sampleRateHz, commandLine.delayInMillis,
                amplificationMultiplier, commandLine.noiseSuppressionPercent, buffer, analyzer);
            receiver(beat, result ? result->MidiNote() : -1);
        }
        lastAnalyzedBeat = currentBeat;
    }
}

}  // namespace vocarix
