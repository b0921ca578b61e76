/*
 * Tests how AnalyzeBeat turns a beat of a song into a range of sample indices. The end of the
 * buffer stands for the present playback position, less the microphone delay, and older samples
 * lie before it. AnalyzeBeat works out how long ago the beat began and ended, limits both to the
 * buffer and passes the range to the analyzer, here a recorder that notes its arguments. Input
 * that gives no usable range must log a warning and leave the analyzer uncalled.
 */
#include "ConsoleCapture.h"
#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/song/SongMeta.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace vocarix;

namespace {

// Records the range it is asked to analyse.
class RangeRecorder : public IAudioSamplesAnalyzer {
public:
    bool ModifySamplesInPlace() const override { return true; }
    void SetModifySamplesInPlace(bool) override {}
    std::optional<PitchEvent> ProcessAudioSamples(std::span<float> sampleBuffer, int startIndexInclusive,
                                                  int endIndexExclusive, int amplificationFactor,
                                                  int noiseSuppressionFactor) override {
        ++calls;
        start = startIndexInclusive;
        end = endIndexExclusive;
        amplification = amplificationFactor;
        noiseSuppression = noiseSuppressionFactor;
        bufferLength = sampleBuffer.size();
        // A fixed pitch, so the test can check that the analyzer's answer is returned unchanged.
        return PitchEvent(64);
    }

    int calls = 0;
    // -1 is never a valid index, so a range that was not recorded cannot look like one that starts
    // at 0.
    int start = -1;
    int end = -1;
    int amplification = 0;
    int noiseSuppression = 0;
    std::size_t bufferLength = 0;
};

SongMeta Song(float bpm, float gap) {
    SongMeta songMeta;
    songMeta.SetBpm(bpm);
    songMeta.SetGap(gap);
    return songMeta;
}

// At 300 bpm a beat lasts 50 ms (60000 / 300 / 4), which is 2205 samples at 44100 Hz. Beat 10 runs
// from 500 to 550 ms. At position 600 it began 100 ms and ended 50 ms ago, so its range is 44100 -
// 4410 = 39690 to 44100 - 2205 = 41895. A delay moves the position back: 900 with a delay of 300
// gives the same range.
struct BeatRow {
    // Becomes part of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    float bpm;
    float gap;
    int beat;
    double positionInMillis;
    int delayInMillis;
    int expectedStart;
    int expectedEnd;
};

class AnalyzeBeatIndexTest : public ::testing::TestWithParam<BeatRow> {};

}  // namespace

TEST_P(AnalyzeBeatIndexTest, LocatesTheSamplesOfTheBeat) {
    const BeatRow row = GetParam();
    // One second of audio, so indices convert easily. An index of 44100 is limited to 44099, the
    // last sample, which is why a beat that has just ended stops there.
    std::vector<float> buffer(44100, 0.0f);
    RangeRecorder recorder;
    // The amplification 3 and noise suppression 7 differ, so passing them on in the wrong order
    // would be noticed.
    const auto result = AbstractAudioSamplesAnalyzer::AnalyzeBeat(
        Song(row.bpm, row.gap), row.beat, row.positionInMillis, 44100, row.delayInMillis, 3, 7, buffer, recorder);
    ASSERT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.start, row.expectedStart);
    EXPECT_EQ(recorder.end, row.expectedEnd);
    EXPECT_EQ(recorder.amplification, 3);
    EXPECT_EQ(recorder.noiseSuppression, 7);
    // The analyzer gets the whole buffer plus indices, not a cut-out piece.
    EXPECT_EQ(recorder.bufferLength, 44100u);
    EXPECT_EQ(result, PitchEvent(64));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AnalyzeBeatIndexTest,
    ::testing::Values(BeatRow{"BeatJustEnded", 300, 0, 10, 550, 0, 41895, 44099},
                      BeatRow{"BeatEndedOneBeatAgo", 300, 0, 10, 600, 0, 39690, 41895},
                      BeatRow{"DelayShiftsTheBeat", 300, 0, 10, 900, 300, 39690, 41895},
                      BeatRow{"GapShiftsTheBeat", 300, 1000, 10, 1550, 0, 41895, 44099},
                      BeatRow{"BeatNotYetEndedIsClampedToTheNewestSamples", 300, 0, 10, 500, 0, 41895, 44099},
                      BeatRow{"BeatOlderThanTheBufferCollapsesToItsStart", 300, 0, 10, 5000, 0, 0, 1},
                      BeatRow{"NegativeBeat", 300, 0, -5, 0, 0, 33075, 35280}),
    [](const ::testing::TestParamInfo<BeatRow>& info) { return std::string(info.param.name); });

TEST(AnalyzeBeatTest, NonPositiveSampleRateLogsAWarningAndGivesNoPitch) {
    // Created before the call, so that the warning is captured.
    audiotest::ConsoleCapture console;
    std::vector<float> buffer(100, 0.0f);
    RangeRecorder recorder;
    EXPECT_FALSE(
        AbstractAudioSamplesAnalyzer::AnalyzeBeat(Song(300, 0), 1, 100, 0, 0, 1, 5, buffer, recorder).has_value());
    // A rate of 0 is refused before any range is computed.
    EXPECT_EQ(recorder.calls, 0);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].type, EConsoleLogType::Warning);
    EXPECT_EQ(console.Entries()[0].message, "Sample rate should be a positive value");
}

TEST(AnalyzeBeatTest, InvertedBeatLogsAWarning) {
    // A negative tempo makes the beat end before it starts.
    audiotest::ConsoleCapture console;
    std::vector<float> buffer(44100, 0.0f);
    RangeRecorder recorder;
    // At -300 bpm a beat lasts -50 ms, so beat 10 starts at -500 and ends at -550. Seen from
    // position -500, the start is the newest sample, 44099, and the end lies 2205 samples earlier,
    // at 41895.
    EXPECT_FALSE(AbstractAudioSamplesAnalyzer::AnalyzeBeat(Song(-300, 0), 10, -500, 44100, 0, 1, 5, buffer, recorder)
                     .has_value());
    EXPECT_EQ(recorder.calls, 0);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].message,
              "Cannot analyze from sample 44099 to 41895. Start index must be smaller than end index.");
}

TEST(AnalyzeBeatTest, AbsurdNumbersFromOutsideKeepTheIndicesInsideTheBuffer) {
    // Tempo 0 (infinite beats), NaN and infinite positions, extreme gaps and rates: never an index
    // outside the buffer, never undefined behaviour (the sanitizer build checks the conversions).
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    audiotest::ConsoleCapture console;
    std::vector<float> buffer(4410, 0.0f);
    // The loops try every combination, 840 calls in all, since one extreme value can cancel or
    // hide another.
    for (float bpm : {0.0f, 1e-30f, 300.0f, 1e30f, -1e30f, NaN, Infinity}) {
        for (float gap : {0.0f, 3e38f, -3e38f, NaN}) {
            for (double position : {0.0, 1e300, -1e300, static_cast<double>(NaN), static_cast<double>(Infinity)}) {
                for (int rate : {44100, std::numeric_limits<int>::max()}) {
                    for (int beat : {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
                        // A new recorder for each combination, so that a range from an earlier
                        // call cannot be checked again.
                        RangeRecorder recorder;
                        AbstractAudioSamplesAnalyzer::AnalyzeBeat(Song(bpm, gap), beat, position, rate,
                                                                  std::numeric_limits<int>::min(), 1, 5, buffer,
                                                                  recorder);
                        // Some combinations yield no usable range and never reach the analyzer.
                        // That is allowed, so indices are checked only after a call.
                        if (recorder.calls > 0) {
                            ASSERT_GE(recorder.start, 0);
                            ASSERT_LE(recorder.start, recorder.end);
                            // 4409 is the last index of this buffer, the same limit as in the rows
                            // above.
                            ASSERT_LE(recorder.end, 4409);
                        }
                    }
                }
            }
        }
    }
}
