/*
 * Checks the conversion between beats and milliseconds in both directions, with and without the
 * gap that shifts beat 0 away from the start of the song. The stored tempo counts for four beats
 * per unit, so one beat lasts 60000 / (bpm * 4) milliseconds.
 */
#include "core/song/BpmUtils.h"

#include "core/song/SongMeta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vocarix;

namespace {

SongMeta SongWith(float bpm, float gap) {
    SongMeta songMeta;
    songMeta.SetBpm(bpm);
    songMeta.SetGap(gap);
    return songMeta;
}

}  // namespace

TEST(BpmUtilsTest, ConvertsBetweenBeatsAndMillisecondsOfTheSong) {
    const SongMeta songMeta = SongWith(300, 1000);
    // 60000 / (300 * 4) = 50 ms, which is 1200 beats per minute or 20 per second.
    EXPECT_DOUBLE_EQ(BpmUtils::MillisecondsPerBeat(songMeta), 50);
    EXPECT_DOUBLE_EQ(BpmUtils::GetBeatsPerMinute(songMeta), 1200);
    EXPECT_DOUBLE_EQ(BpmUtils::GetBeatsPerSecond(songMeta), 20);

    struct Row {
        double beat;
        double millisInSong;
    };
    // Beat 10 lies at 1000 + 10 * 50 = 1500 ms. Fractional beats are not rounded, and negative
    // beats reach into the gap: -20 gives 0 ms.
    for (const Row row : {Row{0, 1000}, Row{10, 1500}, Row{10.5, 1525}, Row{-20, 0}}) {
        EXPECT_DOUBLE_EQ(BpmUtils::BeatToMillisecondsInSong(songMeta, row.beat), row.millisInSong) << row.beat;
        EXPECT_DOUBLE_EQ(BpmUtils::MillisecondInSongToBeat(songMeta, row.millisInSong), row.beat) << row.beat;
        EXPECT_DOUBLE_EQ(BpmUtils::BeatToMillisecondsInSongWithoutGap(songMeta, row.beat), row.millisInSong - 1000);
        EXPECT_DOUBLE_EQ(BpmUtils::MillisecondInSongToBeatWithoutGap(songMeta, row.millisInSong - 1000), row.beat);
    }
}

TEST(BpmUtilsTest, FractionalTempoIsComputedInDoublePrecision) {
    // 0.1f is not exactly 0.1: the float is widened, not parsed again.
    const SongMeta songMeta = SongWith(0.1f, 0);
    EXPECT_DOUBLE_EQ(BpmUtils::MillisecondsPerBeat(songMeta), 60000 / (static_cast<double>(0.1f) * 4));
}

TEST(BpmUtilsTest, ZeroTempoGivesInfinitelyLongBeats) {
    const SongMeta songMeta = SongWith(0, 100);
    EXPECT_TRUE(std::isinf(BpmUtils::MillisecondsPerBeat(songMeta)) ||
                std::isnan(BpmUtils::MillisecondsPerBeat(songMeta)));
    // Division by the zero tempo gives infinity instead of raising an error; in the other
    // direction, a finite time divided by infinity gives beat 0.
    EXPECT_EQ(BpmUtils::BeatToMillisecondsInSong(songMeta, 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(BpmUtils::MillisecondInSongToBeat(songMeta, 5000), 0);
}
