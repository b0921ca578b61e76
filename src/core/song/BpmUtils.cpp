#include "core/song/BpmUtils.h"

#include "core/song/SongMeta.h"

namespace vocarix {

namespace {

double BpmOf(const SongMeta& songMeta) {
    return static_cast<double>(songMeta.Bpm());
}

double GapOf(const SongMeta& songMeta) {
    return static_cast<double>(songMeta.Gap());
}

}  // namespace

double BpmUtils::GetBeatsPerMinute(const SongMeta& songMeta) {
    return BpmOf(songMeta) * 4;
}

double BpmUtils::GetBeatsPerSecond(const SongMeta& songMeta) {
    return BpmOf(songMeta) * 4 / 60;
}

double BpmUtils::BeatToMillisecondsInSong(const SongMeta& songMeta, double beat) {
    return 60000 / (BpmOf(songMeta) * 4) * beat + GapOf(songMeta);
}

double BpmUtils::BeatToMillisecondsInSongWithoutGap(const SongMeta& songMeta, double beat) {
    return 60000 / (BpmOf(songMeta) * 4) * beat;
}

double BpmUtils::MillisecondInSongToBeat(const SongMeta& songMeta, double millisInSong) {
    return (millisInSong - GapOf(songMeta)) * (BpmOf(songMeta) * 4) / 1000 / 60;
}

double BpmUtils::MillisecondInSongToBeatWithoutGap(const SongMeta& songMeta, double millisInSong) {
    return BpmOf(songMeta) * 4 * millisInSong / 1000 / 60;
}

double BpmUtils::MillisecondsPerBeat(const SongMeta& songMeta) {
    return BeatToMillisecondsInSong(songMeta, 1) - BeatToMillisecondsInSong(songMeta, 0);
}

}  // namespace vocarix
