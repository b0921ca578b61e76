/*
 * Pitch detection for one recording event, packed into a BeatPitchEventsDto. Without beats, the
 * analyzer gets just the range of new samples. With beats, SongPositionEstimator names the beats
 * that are due, AnalyzeBeat is run on the event's sample buffer for each of them, and the newest
 * beat is written back to the estimator, so that the next call continues after it. Nothing is kept
 * here between calls; the progress lives in the estimator.
 */
#include "core/network/MicBeatPitchAnalysis.h"

#include <string>
#include <vector>

#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/BeatPitchEvent.h"
#include "core/audio/MicProfile.h"
#include "core/audio/RecordingEvent.h"
#include "core/logging/Console.h"
#include "core/network/SongPositionEstimator.h"

namespace vocarix {

namespace {

// Four or more beats in one message are logged as a warning; the message is returned all the same.
constexpr std::size_t WarnAboveBeatCount = 3;

std::string JoinBeats(const std::vector<BeatPitchEventDto>& beatPitchEventDtos) {
    std::string text = "[";
    for (std::size_t i = 0; i < beatPitchEventDtos.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(beatPitchEventDtos[i].Beat);
    }
    return text + "]";
}

}  // namespace

BeatPitchEventsDto MicBeatPitchAnalysis::AnalyzeNewestMicSamples(const RecordingEvent& recordingEvent,
                                                                 const MicProfile& micProfile,
                                                                 IAudioSamplesAnalyzer& audioSamplesAnalyzer) {
    const std::optional<PitchEvent> pitchEvent = audioSamplesAnalyzer.ProcessAudioSamples(
        recordingEvent.MicSamples(), recordingEvent.NewSamplesStartIndex(), recordingEvent.NewSamplesEndIndex(),
        micProfile.AmplificationMultiplier(), micProfile.NoiseSuppression);
    // Without a detected pitch the message still carries its element, with NoPitch as the note.
    const int midiNote = pitchEvent ? pitchEvent->MidiNote() : NoPitch;
    return BeatPitchEventsDto(BeatPitchEventDto(midiNote, SongPositionEstimator::NoBeat));
}

std::optional<BeatPitchEventsDto> MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
    SongPositionEstimator& songPositionEstimator, const RecordingEvent& recordingEvent, const MicProfile& micProfile,
    int micSampleRate, IAudioSamplesAnalyzer& audioSamplesAnalyzer, std::int64_t nowInMillis) {
    const SongMeta* songMeta = songPositionEstimator.GetSongMeta();
    if (songMeta == nullptr) {
        return std::nullopt;
    }
    // All beats of one loop use the same position.
    const double positionInSongInMillis = songPositionEstimator.GetEstimatedPositionInSongInMillis(nowInMillis);
    // The range depends on the position less the microphone delay. With last analysed beat 10 and
    // beat 14 in progress there, beats 11 to 13 are due. If 13 was analysed already, the range is
    // empty and the estimator stays unchanged.
    const std::optional<SongPositionEstimator::BeatRange> beatRange =
        songPositionEstimator.GetBeatsToAnalyze(positionInSongInMillis, micProfile.DelayInMillis);
    if (!beatRange) {
        return std::nullopt;
    }

    const int amplificationMultiplier = micProfile.AmplificationMultiplier();
    // The current beat plus the 100 before it, 101 in all: with current beat 500 and last analysed
    // beat 10, the range starts at 400, not 11.
    constexpr long long MaxBeatCount = SongPositionEstimator::MaxCaughtUpBeatsBeforeCurrentBeat + 1;
    std::vector<BeatPitchEvent> beatPitchEvents;
    beatPitchEvents.reserve(static_cast<std::size_t>(beatRange->Count()));
    // 64-bit loop variable: the current beat may be the largest int.
    for (long long beat = beatRange->FirstBeat; beat <= beatRange->CurrentBeat; ++beat) {
        const std::optional<PitchEvent> pitchEvent = AbstractAudioSamplesAnalyzer::AnalyzeBeat(
            *songMeta, static_cast<int>(beat), positionInSongInMillis, micSampleRate, micProfile.DelayInMillis,
            amplificationMultiplier, micProfile.NoiseSuppression, recordingEvent.MicSamples(), audioSamplesAnalyzer);
        // A beat without a pitch keeps its entry, so the game gets one for each beat analysed.
        beatPitchEvents.emplace_back(pitchEvent ? pitchEvent->MidiNote() : NoPitch, static_cast<int>(beat));
        if (static_cast<long long>(beatPitchEvents.size()) >= MaxBeatCount) {
            Console::LogWarning("Took emergency exit out of loop. Analyzed " +
                                std::to_string(SongPositionEstimator::MaxCaughtUpBeatsBeforeCurrentBeat) +
                                " beats and still not finished?");
            break;
        }
    }

    std::vector<BeatPitchEventDto> beatPitchEventDtos;
    beatPitchEventDtos.reserve(beatPitchEvents.size());
    for (const BeatPitchEvent& beatPitchEvent : beatPitchEvents) {
        beatPitchEventDtos.emplace_back(beatPitchEvent.MidiNote(), beatPitchEvent.Beat());
    }
    if (beatPitchEventDtos.size() > WarnAboveBeatCount) {
        Console::LogWarning("Sending " + std::to_string(beatPitchEventDtos.size()) +
                            " beats to server: " + JoinBeats(beatPitchEventDtos));
    }
    // Set after the loop, so an exception from the analysis leaves these beats due. Beats cut off
    // by the 100-beat limit count as analysed too.
    songPositionEstimator.SetLastAnalyzedBeat(beatRange->CurrentBeat);
    return BeatPitchEventsDto(std::move(beatPitchEventDtos));
}

}  // namespace vocarix
