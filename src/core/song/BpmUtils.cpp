/*
 * Converts between beats and milliseconds of a song, counting four beats for each unit of Bpm. The
 * gap is the time of beat 0: it is added on the way to milliseconds and subtracted on the way
 * back, except in the variants without gap.
 */
#include "core/song/BpmUtils.h"

#include "core/song/SongMeta.h"

#include <cmath>
#include <limits>

namespace vocarix {

namespace {

double BpmOf(const SongMeta& songMeta) {
    return static_cast<double>(songMeta.Bpm());
}

double GapOf(const SongMeta& songMeta) {
    return static_cast<double>(songMeta.Gap());
}

// 60000 / (Bpm × 4); a tempo of 0 gives infinitely long beats (spelled out: no division by zero).
double MillisPerBeatOf(const SongMeta& songMeta) {
    const double beatsPerMinute = BpmOf(songMeta) * 4;
    if (beatsPerMinute == 0) {
        return std::copysign(std::numeric_limits<double>::infinity(), beatsPerMinute);
    }
    return 60000 / beatsPerMinute;
}

}  // namespace

double BpmUtils::GetBeatsPerMinute(const SongMeta& songMeta) {
    return BpmOf(songMeta) * 4;
}

double BpmUtils::GetBeatsPerSecond(const SongMeta& songMeta) {
    return BpmOf(songMeta) * 4 / 60;
}

// With Bpm 120 there are 480 beats per minute, 125 ms each; with a gap of 1000, beat 8 lies at 8 ×
// 125 + 1000 = 2000 ms.
double BpmUtils::BeatToMillisecondsInSong(const SongMeta& songMeta, double beat) {
    return MillisPerBeatOf(songMeta) * beat + GapOf(songMeta);
}

double BpmUtils::BeatToMillisecondsInSongWithoutGap(const SongMeta& songMeta, double beat) {
    return MillisPerBeatOf(songMeta) * beat;
}

// Reverses the example above: (2000 − 1000) × 480 / 1000 / 60 = 8.
double BpmUtils::MillisecondInSongToBeat(const SongMeta& songMeta, double millisInSong) {
    return (millisInSong - GapOf(songMeta)) * (BpmOf(songMeta) * 4) / 1000 / 60;
}

double BpmUtils::MillisecondInSongToBeatWithoutGap(const SongMeta& songMeta, double millisInSong) {
    return BpmOf(songMeta) * 4 * millisInSong / 1000 / 60;
}

// The gap cancels out in the difference.
double BpmUtils::MillisecondsPerBeat(const SongMeta& songMeta) {
    return BeatToMillisecondsInSong(songMeta, 1) - BeatToMillisecondsInSong(songMeta, 0);
}

}  // namespace vocarix
