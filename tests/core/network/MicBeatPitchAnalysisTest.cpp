#include <gtest/gtest.h>

#include "support/BeatLists.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/MicProfile.h"
#include "core/audio/RecordingEvent.h"
#include "core/logging/Console.h"
#include "core/network/MicBeatPitchAnalysis.h"
#include "core/network/SongPositionEstimator.h"
#include "core/util/NumberUtils.h"

using namespace vocarix;

namespace {

constexpr std::int64_t T = 1'700'000'000'000;
constexpr int SampleRate = 44100;

class ConsoleMessages {
public:
    ConsoleMessages() {
        Console::SetEchoToStderr(false);
        id = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            if (type == EConsoleLogType::Warning) {
                warnings.push_back(message);
            }
        });
    }
    ~ConsoleMessages() {
        Console::RemoveReceiver(id);
        Console::SetEchoToStderr(true);
    }
    std::vector<std::string> warnings;

private:
    Console::ReceiverId id = 0;
};

// Goes through the real analysis frame (length rounding, noise gate) and "detects" the note written
// into the middle of the stretch, so a test sees which samples each beat was given.
class SampleValueAnalyzer : public AbstractAudioSamplesAnalyzer {
public:
    SampleValueAnalyzer() : AbstractAudioSamplesAnalyzer(2048) {}
    int calls = 0;
    int lastAmplificationFactor = 0;

protected:
    std::optional<PitchEvent> AnalyzeStretch(std::span<const float> stretch) override {
        ++calls;
        return PitchEvent(NumberUtils::RoundToInt(stretch[stretch.size() / 2] * 100));
    }
    void OnNoPitchDetected() override {}
};

// The note the buffer holds for a beat: 10 + beat mod 50 (beats here are not negative).
int NoteOfBeat(int beat) {
    return 10 + beat % 50;
}

// One second of samples whose newest sample belongs to song time `delayedPositionInMillis`; every
// sample holds the note of its beat (bpm 300, gap 0: 50 ms per beat) divided by 100.
std::vector<float> BeatCodedBuffer(double delayedPositionInMillis) {
    std::vector<float> buffer(SampleRate);
    for (int i = 0; i < SampleRate; ++i) {
        const double timeInMillis = delayedPositionInMillis - (SampleRate - 1 - i) * 1000.0 / SampleRate;
        const int beat = static_cast<int>(std::floor(timeInMillis / 50));
        buffer[i] = static_cast<float>(NoteOfBeat(beat)) / 100;
    }
    return buffer;
}

MicProfile ProfileWithDelay(int delayInMillis) {
    MicProfile profile("Mic", std::nullopt);
    profile.DelayInMillis = delayInMillis;
    return profile;
}

using vocarix::testing::BeatsOf;
using vocarix::testing::Range;

TEST(MicBeatPitchAnalysisTest, SendsEveryBeatCompletedSinceTheLastOneWithTheNoteOfItsOwnSamples) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 10000, T);
    estimator.SetLastAnalyzedBeat(190);
    // Estimate 10010 ms, delayed position 9710 ms: beat 194 is being sung, 193 is the newest complete one.
    std::vector<float> buffer = BeatCodedBuffer(9710);
    SampleValueAnalyzer analyzer;
    console.warnings.clear();

    const auto dto = MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
        estimator, RecordingEvent(buffer, SampleRate - 735, SampleRate - 1), ProfileWithDelay(300), SampleRate,
        analyzer, T + 10);

    ASSERT_TRUE(dto.has_value());
    ASSERT_EQ(BeatsOf(*dto), Range(191, 193));
    // Each beat gets the note of its own samples; beat 194 (9700 to 9750 ms) waits until it is sung.
    EXPECT_EQ(dto->BeatPitchEvents,
              (std::vector<BeatPitchEventDto>{{NoteOfBeat(191), 191}, {NoteOfBeat(192), 192}, {NoteOfBeat(193), 193}}));
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 193);
    EXPECT_TRUE(console.warnings.empty());

    // The same moment again: nothing is due, nothing changes.
    EXPECT_FALSE(
        MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
            estimator, RecordingEvent(buffer, 0, SampleRate - 1), ProfileWithDelay(300), SampleRate, analyzer, T + 10)
            .has_value());
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 193);
}

TEST(MicBeatPitchAnalysisTest, FirstPositionWhileRecordingCatchesUpAtMost101BeatsAndOldOnesHaveNoNote) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    // GIVEN the first position message after a reset, while the recorder already runs.
    estimator.HandlePositionInSong(300, 0, 10000, T);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), -1);
    std::vector<float> buffer = BeatCodedBuffer(9710);
    SampleValueAnalyzer analyzer;
    console.warnings.clear();

    // WHEN the next recording event arrives 10 ms later.
    const auto dto = MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
        estimator, RecordingEvent(buffer, SampleRate - 441, SampleRate - 1), ProfileWithDelay(300), SampleRate,
        analyzer, T + 10);

    // THEN beats 93 to 193 (the newest complete one) are sent in one message with both warnings.
    ASSERT_TRUE(dto.has_value());
    ASSERT_EQ(BeatsOf(*dto), Range(93, 193));
    std::string beatList = "[";
    for (int beat = 93; beat <= 193; ++beat) {
        beatList += (beat > 93 ? ", " : "") + std::to_string(beat);
    }
    beatList += "]";
    EXPECT_EQ(console.warnings,
              (std::vector<std::string>{"Took emergency exit out of loop. Analyzed 100 beats and still not finished?",
                                        "Sending 101 beats to server: " + beatList}));
    // The buffer reaches back to 8710 ms: beats that ended before that have fewer than 256 samples.
    for (const BeatPitchEventDto& event : dto->BeatPitchEvents) {
        const int expected = event.Beat <= 173 ? -1 : NoteOfBeat(event.Beat);
        EXPECT_EQ(event.MidiNote, expected) << "beat " << event.Beat;
    }
    EXPECT_EQ(analyzer.calls, 193 - 174 + 1);
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 193);
}

TEST(MicBeatPitchAnalysisTest, AGapOf500BeatsSendsExactlyTheLast101) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 25050, T);  // beat 501 begins: 500 is complete
    estimator.SetLastAnalyzedBeat(0);
    std::vector<float> buffer(SampleRate, 0.5f);
    SampleValueAnalyzer analyzer;

    const auto dto = MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
        estimator, RecordingEvent(buffer, 0, SampleRate - 1), ProfileWithDelay(0), SampleRate, analyzer, T);

    ASSERT_TRUE(dto.has_value());
    EXPECT_EQ(BeatsOf(*dto), Range(400, 500));
    EXPECT_EQ(estimator.GetLastAnalyzedBeat(), 500);
}

TEST(MicBeatPitchAnalysisTest, BeatsBelowMinus20AreNeverAnalysed) {
    ConsoleMessages console;
    struct Row {
        double positionInMillis;
        int lastAnalyzedBeat;
        std::vector<int> expectedBeats;
    };
    // Gap 2000 ms, 50 ms per beat: at 1000 ms beat -20 begins (-21 is complete), at 1050 ms -20 is complete.
    const std::vector<Row> rows = {{1000, -200, {}}, {1050, -200, Range(-120, -20)}, {1050, -25, Range(-24, -20)}};
    for (const Row& row : rows) {
        SongPositionEstimator estimator;
        estimator.HandlePositionInSong(300, 2000, row.positionInMillis, T);
        estimator.SetLastAnalyzedBeat(row.lastAnalyzedBeat);
        std::vector<float> buffer(SampleRate, 0.5f);
        SampleValueAnalyzer analyzer;
        const auto dto = MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
            estimator, RecordingEvent(buffer, 0, SampleRate - 1), ProfileWithDelay(0), SampleRate, analyzer, T);
        EXPECT_EQ(dto ? BeatsOf(*dto) : std::vector<int>{}, row.expectedBeats) << row.positionInMillis;
        EXPECT_EQ(estimator.GetLastAnalyzedBeat(), dto ? -20 : row.lastAnalyzedBeat);
    }
}

TEST(MicBeatPitchAnalysisTest, ANonPositiveSampleRateSendsTheBeatsWithoutNote) {
    ConsoleMessages console;
    SongPositionEstimator estimator;
    estimator.HandlePositionInSong(300, 0, 10000, T);
    estimator.SetLastAnalyzedBeat(197);
    std::vector<float> buffer(SampleRate, 0.5f);
    SampleValueAnalyzer analyzer;
    const auto dto = MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
        estimator, RecordingEvent(buffer, 0, SampleRate - 1), ProfileWithDelay(0), 0, analyzer, T);
    ASSERT_TRUE(dto.has_value());
    EXPECT_EQ(dto->BeatPitchEvents, (std::vector<BeatPitchEventDto>{{-1, 198}, {-1, 199}}));
}

TEST(MicBeatPitchAnalysisTest, NewestSamplesAreAnalysedWithTheProfilesGainAndGateAndTaggedWithBeatMinusOne) {
    struct Row {
        const char* name;
        float sampleValue;
        int amplification;
        int noiseSuppression;
        int expectedNote;
    };
    // Amplification 6 dB is the multiplier 2; the middle sample 0.3 becomes 0.6.
    const std::vector<Row> rows = {{"plain", 0.3f, 0, 5, 30},
                                   {"amplified", 0.3f, 6, 5, 60},
                                   {"belowTheGate", 0.04f, 0, 5, -1},
                                   {"silencedByGain", 0.3f, -7, 5, -1}};
    for (const Row& row : rows) {
        std::vector<float> buffer(SampleRate, 0.0f);
        // Only the new samples carry the signal.
        for (int i = SampleRate - 1000; i < SampleRate; ++i) {
            buffer[i] = row.sampleValue;
        }
        MicProfile profile("Mic", std::nullopt);
        profile.Amplification = row.amplification;
        profile.NoiseSuppression = row.noiseSuppression;
        SampleValueAnalyzer analyzer;
        const BeatPitchEventsDto dto = MicBeatPitchAnalysis::AnalyzeNewestMicSamples(
            RecordingEvent(buffer, SampleRate - 1000, SampleRate - 1), profile, analyzer);
        EXPECT_EQ(dto.BeatPitchEvents, (std::vector<BeatPitchEventDto>{{row.expectedNote, -1}})) << row.name;
    }
}

}  // namespace
