/*
 * Feeds an estimator of the song position with timed messages and checks what it derives from
 * them. A message carries tempo, gap, a position in ms and its receipt time; the estimator keeps
 * the newest three, picks the one that agrees best with the others and lets it run on in real
 * time. That estimate is turned into beats, four per minute for each bpm, so 300 bpm gives 50 ms
 * per beat. The last analyzed beat is the state that ties messages, recording start and beat
 * ranges together. Times are passed in as arguments, so no test waits for a clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/json/JsonConverter.h"
#include "core/logging/Console.h"
#include "core/network/SongPositionEstimator.h"

using namespace vocarix;

namespace {

// Base for the receipt times. It does not fit into 32 bits, and the age of a message is its
// distance from here: T + 30001 is 30001 ms later.
constexpr std::int64_t T = 1'700'000'000'000;

// Collects the console's messages while it lives, with stderr kept quiet.
class ConsoleMessages {
public:
    // The receiver captures this, so the object must stay where it was created until the
    // destructor has removed the receiver.
    ConsoleMessages() {
        Console::SetEchoToStderr(false);
        id = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            entries.push_back({type, message});
        });
    }
    // The receiver is removed while entries still exists; a later message would otherwise be
    // pushed into a destroyed vector. The echo is then switched on whatever it was before, so two
    // of these should not overlap.
    ~ConsoleMessages() {
        Console::RemoveReceiver(id);
        Console::SetEchoToStderr(true);
    }
    int Count(EConsoleLogType type, const std::string& message) const {
        int count = 0;
        for (const auto& entry : entries) {
            // && binds tighter than ?:, so an entry counts when both its type and its full text
            // match.
            count += entry.type == type && entry.message == message ? 1 : 0;
        }
        return count;
    }

private:
    struct Entry {
        EConsoleLogType type;
        std::string message;
    };
    Console::ReceiverId id = 0;
    std::vector<Entry> entries;
};

struct ReceivedPosition {
    double positionInMillis;
    std::int64_t receivedAt;
};

struct PositionChoiceRow {
    const char* name;
    std::vector<ReceivedPosition> received;
    // Oldest entry first, one value per entry still in the history, which can be fewer than were
    // received.
    std::vector<float> expectedTimeErrors;
    ReceivedPosition expectedBest;
    std::int64_t estimateAt;
    double expectedEstimate;
};

class PositionChoiceTest : public ::testing::TestWithParam<PositionChoiceRow> {};

// Replays the messages in order and then recomputes the errors at one common time. An entry's
// error is the sum of the distances between its position and those of the others, after running
// them forward to that time. As positions advance by 1 ms per ms, the distances do not depend on
// the time chosen, so estimateAt may lie after the last receipt.
TEST_P(PositionChoiceTest, ChoosesTheMostConsistentEntryAndEstimatesFromIt) {
    const PositionChoiceRow& row = GetParam();
    ConsoleMessages console;
    SongPositionEstimator estimator;
    for (const ReceivedPosition& position : row.received) {
        estimator.HandlePositionInSong(300, 0, position.positionInMillis, position.receivedAt);
    }

    const auto& history = estimator.GetReceivedPositionInSongTimes();
    // Fatal on a mismatch, because the loop uses the history's index for the expected errors too.
    ASSERT_EQ(history.Count(), row.expectedTimeErrors.size());
    for (std::size_t i = 0; i < history.Count(); ++i) {
        EXPECT_FLOAT_EQ(SongPositionEstimator::GetTimeError(history[i], history, row.estimateAt),
                        row.expectedTimeErrors[i])
            << "entry " << i;
    }
    ASSERT_TRUE(estimator.HasPositionInSong());
    EXPECT_EQ(*estimator.GetBestPositionInSongData(),
              PositionInSongData(row.expectedBest.positionInMillis, row.expectedBest.receivedAt));
    EXPECT_DOUBLE_EQ(estimator.GetEstimatedPositionInSongInMillis(row.estimateAt), row.expectedEstimate);
}

// In MedianOfThree the positions at T + 2000 are 3000, 3050 and 3000, which gives errors of 50,
// 100 and 50; the tie goes to the older entry. In EarlyOutlierInTheMiddle they are 4000, 2500 and
// 4010 at T + 3000, so the first wins with 1510 against 1520. Entries with the same receipt time
// add no error to each other, although 1000 and 1500 lie 500 ms apart. A fourth message pushes out
// the oldest, so 90000 no longer distorts the errors.
INSTANTIATE_TEST_SUITE_P(
    Rows, PositionChoiceTest,
    ::testing::Values(
        PositionChoiceRow{"OnlyOne", {{1000, T}}, {0}, {1000, T}, T + 250, 1250},
        PositionChoiceRow{
            "TwoTieAndTheOlderWins", {{1000, T}, {2100, T + 1000}}, {100, 100}, {1000, T}, T + 1000, 2000},
        PositionChoiceRow{"LateThirdMessageIsNeverChosen",
                          {{1000, T}, {2000, T + 1000}, {9000, T + 2000}},
                          {6000, 6000, 12000},
                          {1000, T},
                          T + 2000,
                          3000},
        PositionChoiceRow{"MedianOfThree",
                          {{1000, T}, {2050, T + 1000}, {3000, T + 2000}},
                          {50 + 0, 50 + 50, 0 + 50},
                          {1000, T},
                          T + 2000,
                          3000},
        PositionChoiceRow{"EarlyOutlierInTheMiddle",
                          {{1000, T}, {500, T + 1000}, {3010, T + 2000}},
                          {1500 + 10, 1500 + 1510, 10 + 1510},
                          {1000, T},
                          T + 3000,
                          4000},
        PositionChoiceRow{"HistoryKeepsTheNewestThree",
                          {{90000, T}, {1000, T + 1000}, {2000, T + 2000}, {3020, T + 3000}},
                          {0 + 20, 0 + 20, 20 + 20},
                          {1000, T + 1000},
                          T + 3000,
                          3000},
        PositionChoiceRow{"SameReceiptTimeCountsNoError", {{1000, T}, {1500, T}}, {0, 0}, {1000, T}, T + 10, 1010}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongPositionEstimatorTest, WithoutPositionTheEstimateIsZeroWithAWarningAndTheFirstMessageWarnsOnce) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    const std::string warning = "GetEstimatedPositionInSongInMillis called without position in song";

    EXPECT_FALSE(estimator.HasPositionInSong());
    // HasPositionInSong() is what tells this fallback from a real estimate of 0 ms.
    EXPECT_EQ(estimator.GetEstimatedPositionInSongInMillis(T), 0);
    EXPECT_EQ(console.Count(EConsoleLogType::Warning, warning), 1);

    // Bpm 300, gap 0: the estimate used for the moved-back check is 0 ms, beat 0, above -1.
    estimator.HandlePositionInSong(300, 0, 10000, T);
    EXPECT_EQ(console.Count(EConsoleLogType::Warning, warning), 2);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), -1);
    // A position is stored by now, so the estimate made while handling this message no longer
    // warns.
    estimator.HandlePositionInSong(300, 0, 10100, T + 100);
    EXPECT_EQ(console.Count(EConsoleLogType::Warning, warning), 2);
    ASSERT_NE(estimator.GetSongMeta(), nullptr);
    EXPECT_EQ(estimator.GetSongMeta()->Bpm(), 300);
}

// Tempo and gap follow the latest message even while an older entry supplies the position: at T +
// 10 the two entries stand at 10010 and 10000, a tie that the older one wins.
TEST(SongPositionEstimatorTest, EachMessageReplacesTheSongsTempoAndGap) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 10000, T);
    estimator.HandlePositionInSong(120, 1500, 10000, T + 10);
    EXPECT_EQ(estimator.GetSongMeta()->Bpm(), 120);
    EXPECT_EQ(estimator.GetSongMeta()->Gap(), 1500);
    // (10000 - 1500) * 480 / 60000 = 68.
    EXPECT_EQ(estimator.GetBeatAt(10000), 68);
}

// The limit is exclusive: an age of exactly 30000 ms is kept, 30001 ms resets. Position, song
// meta, history and last analyzed beat go together, so no beat is judged by a song that is gone.
TEST(SongPositionEstimatorTest, StaleBestPositionResetsOnlyAfterThirtySeconds) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 10000, T);
    estimator.SetLastAnalyzedBeat(150);

    EXPECT_FALSE(estimator.ResetIfStale(T + 30000));
    EXPECT_TRUE(estimator.HasPositionInSong());
    EXPECT_EQ(console.Count(EConsoleLogType::Log, "Resetting position in song"), 0);

    EXPECT_TRUE(estimator.ResetIfStale(T + 30001));
    EXPECT_FALSE(estimator.HasPositionInSong());
    EXPECT_EQ(estimator.GetSongMeta(), nullptr);
    EXPECT_EQ(estimator.GetReceivedPositionInSongTimes().Count(), 0u);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), -1);
    EXPECT_EQ(console.Count(EConsoleLogType::Log, "Resetting position in song"), 1);

    // Without a position nothing is stale.
    EXPECT_FALSE(estimator.ResetIfStale(T + 90000));
    EXPECT_EQ(console.Count(EConsoleLogType::Log, "Resetting position in song"), 1);
}

TEST(SongPositionEstimatorTest, TheStaleClockRunsFromTheBestEntryNotFromTheNewestMessage) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 10000, T);
    // A message that agrees with the first and an outlier: the first stays the best.
    estimator.HandlePositionInSong(300, 0, 20000, T + 10000);
    // At T + 20000 the three entries stand at 30000, 30000 and 90000 with errors of 60000, 60000
    // and 120000, so the tie keeps the entry from T.
    estimator.HandlePositionInSong(300, 0, 90000, T + 20000);
    ASSERT_EQ(estimator.GetBestPositionInSongData()->UnixTimeInMillisWhenReceivedPositionInSong, T);
    EXPECT_FALSE(estimator.ResetIfStale(T + 30000));
    EXPECT_TRUE(estimator.ResetIfStale(T + 30001));
}

struct BeatRangeRow {
    const char* name;
    float bpm;
    float gap;
    int lastAnalyzedBeat;
    double positionInMillis;
    int delayInMillis;
    // Both ends are inclusive; nullopt means that no beat is due.
    std::optional<SongPositionEstimator::BeatRange> expected;
};

class BeatRangeTest : public ::testing::TestWithParam<BeatRangeRow> {};

TEST_P(BeatRangeTest, BoundsTheBeatsThatAreDue) {
    const BeatRangeRow& row = GetParam();
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(row.bpm, row.gap, 0, T);
    // Set after the message, because handling a message can itself move this value back.
    estimator.SetLastAnalyzedBeat(row.lastAnalyzedBeat);
    const auto range = estimator.GetBeatsToAnalyze(row.positionInMillis, row.delayInMillis);
    EXPECT_EQ(range, row.expected);
    if (range) {
        // The count includes both ends, so 400 to 500 is 101 beats. A range without beats has to
        // arrive as nullopt, not as a count of 0.
        EXPECT_LE(range->Count(), 101);
        EXPECT_GE(range->Count(), 1);
    }
}

using Range = SongPositionEstimator::BeatRange;
// Converting a double beyond the int range is undefined in C++, so the extreme rows pin the
// results: a huge finite position ends at the largest int, an infinite one gives no range.
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();
const double Infinity = std::numeric_limits<double>::infinity();

// The end is the current beat minus one. In FlooredBelowZero, -49 ms is beat -0.98, floored to -1,
// so -2 is the last complete beat; rounding towards zero would release -1 too early. At -950 ms
// the current beat is -19 and -20 is due, while at -1000 ms the last complete beat is -21, below
// the lowest one analysed. A long catch-up drops the oldest beats: 25050 ms is beat 501, and
// instead of 1 to 500 the range is 400 to 500.
INSTANTIATE_TEST_SUITE_P(
    Rows, BeatRangeTest,
    ::testing::Values(
        // 10010 ms - 300 ms delay = 9710 ms = beat 194.2: beat 194 is being sung, 193 is complete.
        BeatRangeRow{"DelaySubtractedAndOnlyCompletedBeats", 300, 0, 190, 10010, 300, Range{191, 193}},
        BeatRangeRow{"CurrentBeatSentAlready", 300, 0, 193, 10010, 300, std::nullopt},
        BeatRangeRow{"LastAheadOfCurrent", 300, 0, 250, 10010, 300, std::nullopt},
        BeatRangeRow{"CatchUpOf500BeatsIsCut", 300, 0, 0, 25050, 0, Range{400, 500}},
        BeatRangeRow{"BelowMinus20NeverAnalysed", 300, 0, -200, -1000, 0, std::nullopt},
        BeatRangeRow{"Minus20IsAnalysed", 300, 0, -200, -950, 0, Range{-120, -20}},
        BeatRangeRow{"Minus20AfterLastMinus30", 300, 0, -30, -950, 0, Range{-29, -20}},
        BeatRangeRow{"FlooredBelowZero", 300, 0, -5, -49, 0, Range{-4, -2}},
        BeatRangeRow{"GapShiftsBeats", 300, 1000, -1, 1525, 0, Range{0, 9}},
        BeatRangeRow{"ZeroTempoNeverCompletesBeatZero", 0, 0, -1, 1e9, 0, std::nullopt},
        BeatRangeRow{"NegativeTempoGivesNegativeBeats", -300, 0, -1000, 10000, 0, std::nullopt},
        BeatRangeRow{"HugePositionStopsAtTheLargestInt", 300, 0, IntMin, 1e300, 0, Range{IntMax - 100, IntMax}},
        BeatRangeRow{"InfinitePositionIsTheSmallestInt", 300, 0, IntMin, Infinity, 0, std::nullopt},
        BeatRangeRow{"InfiniteTempoIsTheSmallestInt", std::numeric_limits<float>::infinity(), 0, -1, 1000, 0,
                     std::nullopt},
        BeatRangeRow{"HugeDelay", 300, 0, -1, 10000, IntMax, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongPositionEstimatorTest, APositionEarlierInTheSongMovesTheLastAnalyzedBeatBackOnceTheBestEntryFollows) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 10000, T);
    estimator.HandlePositionInSong(300, 0, 10100, T + 100);
    estimator.SetLastAnalyzedBeat(200);

    // GIVEN the game jumps back to 2000 ms. One message against two consistent ones changes nothing.
    estimator.HandlePositionInSong(300, 0, 2000, T + 200);
    // At T + 200 the entries stand at 10200, 10200 and 2000, with errors of 8200, 8200 and 16400.
    EXPECT_EQ(estimator.GetBestPositionInSongData()->ReceivedPositionInSongInMillis, 10000);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 200);
    // WHEN a second message agrees with the jump, it becomes the base of the estimate.
    estimator.HandlePositionInSong(300, 0, 2100, T + 300);
    // The entry from T has left the history. At T + 300 the others stand at 10300, 2100 and 2100,
    // so their errors are 16400, 8200 and 8200, and the older of the tied pair wins.
    EXPECT_EQ(estimator.GetBestPositionInSongData()->ReceivedPositionInSongInMillis, 2000);
    // Still 200, because the check used the estimate from before this message was stored: 10300
    // ms, beat 206.
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 200);
    // THEN the next message judges the song position by it: 2200 ms is beat 44, below 200.
    estimator.HandlePositionInSong(300, 0, 2200, T + 400);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 44);
    EXPECT_EQ(estimator.GetBeatsToAnalyze(2300, 0), (Range{45, 45}));
}

TEST(SongPositionEstimatorTest, RecordingSwitchedOnSkipsTheBeatsBeforeTheUndelayedEstimate) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    // Without a position there is no beat to skip to, so the value stays and nothing is logged.
    estimator.HandleRecordingStarted(T);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), -1);
    EXPECT_EQ(console.Count(EConsoleLogType::Log, "HandleRecordingStatusChanged - lastAnalyzedBeat: -1"), 0);

    estimator.HandlePositionInSong(300, 0, 10000, T);
    estimator.HandleRecordingStarted(T + 10);
    // 10010 ms is beat 200.2. Beat 200 counts as analyzed although it is still running, since its
    // start was not recorded.
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 200);
    EXPECT_EQ(console.Count(EConsoleLogType::Log, "HandleRecordingStatusChanged - lastAnalyzedBeat: 200"), 1);
    // With 300 ms delay beat 201 is complete only at 10400 ms.
    EXPECT_EQ(estimator.GetBeatsToAnalyze(10390, 300), std::nullopt);
    EXPECT_EQ(estimator.GetBeatsToAnalyze(10400, 300), (Range{201, 201}));
}

TEST(SongPositionEstimatorTest, PositionDataIsWrittenWithItsStoredMembers) {
    EXPECT_EQ(JsonConverter::ToJson(PositionInSongData(1234.5, T)),
              "{\"ReceivedPositionInSongInMillis\":1234.5,\"UnixTimeInMillisWhenReceivedPositionInSong\":" +
                  std::to_string(T) + "}");
}

}  // namespace
