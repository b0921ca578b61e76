#pragma once

namespace vocarix {

class SongMeta;

// Beat and time arithmetic of a song. Bpm counts quarter beats, so a song has 4 × Bpm beats per
// minute and one beat lasts 60000 / (4 × Bpm) ms; beat 0 lies Gap ms after the start of the audio.
// Results are fractional; callers that need a whole beat truncate toward zero.
class BpmUtils {
public:
    static double GetBeatsPerMinute(const SongMeta& songMeta);
    static double GetBeatsPerSecond(const SongMeta& songMeta);
    static double BeatToMillisecondsInSong(const SongMeta& songMeta, double beat);
    static double BeatToMillisecondsInSongWithoutGap(const SongMeta& songMeta, double beat);
    static double MillisecondInSongToBeat(const SongMeta& songMeta, double millisInSong);
    static double MillisecondInSongToBeatWithoutGap(const SongMeta& songMeta, double millisInSong);
    static double MillisecondsPerBeat(const SongMeta& songMeta);
};

}  // namespace vocarix
