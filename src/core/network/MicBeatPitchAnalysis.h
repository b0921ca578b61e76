#pragma once

#include <cstdint>
#include <optional>

#include "core/network/dto/BeatPitchEventsDto.h"

namespace vocarix {

class IAudioSamplesAnalyzer;
class MicProfile;
class RecordingEvent;
class SongPositionEstimator;

// Turns one batch of new microphone samples into the pitch message for the game: either the pitch
// of every beat completed since the last message (with a song position), or the pitch of the newest
// samples tagged with beat -1 (without one).
class MicBeatPitchAnalysis {
public:
    static constexpr int NoPitch = -1;

    // The pitch of the event's new samples, with the profile's amplification and noise suppression,
    // in one element with beat -1.
    static BeatPitchEventsDto AnalyzeNewestMicSamples(const RecordingEvent& recordingEvent,
                                                      const MicProfile& micProfile,
                                                      IAudioSamplesAnalyzer& audioSamplesAnalyzer);

    // The beat loop: every beat from the one after the last analysed beat (at most the 100 before
    // the current one) up to the current beat of the delayed estimate is analysed in increasing
    // order, and the last analysed beat becomes the current one. Nothing (and no change) when the
    // current beat was sent already or lies below -20. Requires a position in song.
    static std::optional<BeatPitchEventsDto> AnalyzeMicSamplesCorrespondingToBeatsInSong(
        SongPositionEstimator& songPositionEstimator, const RecordingEvent& recordingEvent,
        const MicProfile& micProfile, int micSampleRate, IAudioSamplesAnalyzer& audioSamplesAnalyzer,
        std::int64_t nowInMillis);
};

}  // namespace vocarix
