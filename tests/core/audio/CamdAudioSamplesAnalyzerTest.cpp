#include "core/audio/CamdAudioSamplesAnalyzer.h"

#include "core/audio/AbstractMicPitchTracker.h"

#include "SignalGenerator.h"
#include "StretchAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace vocarix;

namespace {

struct SineRow {
    int sampleRateHz;
    double frequencyHz;
    int expectedMidiNote;
};

std::string RowName(const ::testing::TestParamInfo<SineRow>& info) {
    return std::to_string(info.param.sampleRateHz) + "Hz_" +
           std::to_string(static_cast<int>(info.param.frequencyHz * 100)) + "centiHz";
}

class CamdSineTest : public ::testing::TestWithParam<SineRow> {};

std::optional<PitchEvent> AnalyzeSine(CamdAudioSamplesAnalyzer& analyzer, double frequencyHz, int sampleRateHz) {
    std::vector<float> samples = audiotest::Sine(frequencyHz, sampleRateHz, 2048);
    return analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
}

}  // namespace

TEST_P(CamdSineTest, FreshAnalyzerFindsTheNoteOfASine) {
    const SineRow row = GetParam();
    CamdAudioSamplesAnalyzer analyzer(row.sampleRateHz, 2048);
    EXPECT_EQ(AnalyzeSine(analyzer, row.frequencyHz, row.sampleRateHz), PitchEvent(row.expectedMidiNote));
}

// 2048 samples must hold a few periods: at 96000 Hz they span 21 ms, so the rows there start at C4.
INSTANTIATE_TEST_SUITE_P(Rows, CamdSineTest,
                         ::testing::Values(SineRow{44100, 440, 69}, SineRow{44100, 261.63, 60}, SineRow{44100, 110, 45},
                                           SineRow{44100, 1000, 83}, SineRow{44100, 82.41, 40}, SineRow{48000, 440, 69},
                                           SineRow{48000, 110, 45}, SineRow{48000, 1000, 83}, SineRow{22050, 440, 69},
                                           SineRow{22050, 98, 43}, SineRow{22050, 1000, 83}, SineRow{96000, 261.63, 60},
                                           SineRow{96000, 440, 69}, SineRow{96000, 1000, 83}),
                         RowName);

TEST(CamdAudioSamplesAnalyzerTest, HalftonePeriodsAt44100Hz) {
    const CamdAudioSamplesAnalyzer analyzer(44100, 2048);
    EXPECT_EQ(analyzer.HalftoneDelays()[0], 954);
    EXPECT_EQ(analyzer.HalftoneDelays()[39], 100);
    EXPECT_EQ(analyzer.HalftoneDelays()[60], 30);
}

TEST(CamdAudioSamplesAnalyzerTest, WinnerIsRememberedInTheHistory) {
    CamdAudioSamplesAnalyzer analyzer(44100, 2048);
    ASSERT_EQ(AnalyzeSine(analyzer, 440, 44100), PitchEvent(69));
    ASSERT_EQ(analyzer.CandidateHistory().Count(), 1u);
    EXPECT_EQ(analyzer.CandidateHistory()[0].halftone, 39);

    ASSERT_EQ(AnalyzeSine(analyzer, 261.63, 44100), PitchEvent(60));
    ASSERT_EQ(analyzer.CandidateHistory().Count(), 2u);
    EXPECT_EQ(analyzer.CandidateHistory()[0].halftone, 30);  // newest first
    EXPECT_EQ(analyzer.CandidateHistory()[1].halftone, 39);

    // The 110 Hz sine differs more from its shifted self (fewer periods in the stretch) than the recent
    // winner did in its own analysis; measured on this stretch the recent winner is far worse, so the
    // current winner answers. It enters the history and the oldest entry falls out.
    ASSERT_EQ(AnalyzeSine(analyzer, 110, 44100), PitchEvent(45));
    ASSERT_EQ(analyzer.CandidateHistory().Count(), 2u);
    EXPECT_EQ(analyzer.CandidateHistory()[0].halftone, 15);
    EXPECT_EQ(analyzer.CandidateHistory()[1].halftone, 30);
}

TEST(CamdAudioSamplesAnalyzerTest, RecentWinnerIsJudgedOnTheCurrentStretch) {
    // Each stretch is judged on its own samples: a quiet note before a loud one has smaller difference
    // sums everywhere, yet the loud note is answered at once, on each of its stretches.
    CamdAudioSamplesAnalyzer analyzer(44100, 2048);
    analyzer.SetHalftoneContinuationBias(0.1f);
    std::vector<float> quiet = audiotest::Sine(220, 44100, 2048, 0.1);
    ASSERT_EQ(analyzer.ProcessAudioSamples(quiet, 0, 2048, 1, 5), PitchEvent(57));
    ASSERT_EQ(analyzer.ProcessAudioSamples(quiet, 0, 2048, 1, 5), PitchEvent(57));
    for (int i = 0; i < 2; ++i) {
        std::vector<float> loud = audiotest::Sine(329.63, 44100, 2048, 0.8);
        EXPECT_EQ(analyzer.ProcessAudioSamples(loud, 0, 2048, 1, 5), PitchEvent(64)) << "stretch " << i;
    }
}

TEST(CamdAudioSamplesAnalyzerTest, HalftoneIsWhereTheSamplesRepeatNotWhereOnlySomeHarmonicsDo) {
    // Steady voiced tones, sung a little off the half-tone, on a fresh detector. The difference sums
    // alone took a lag where only some harmonics repeat (5/4 or 8/5 of the period, a third or a sixth
    // low), a lag near the stretch's length that wraps around to a short one (1024 samples: one to
    // three octaves low), or, for a low note, the shortest lag, at which its samples have hardly
    // changed (about four octaves high). At 48000 Hz the lowest half-tone's period is longer than a
    // stretch of 1024 samples and wraps around to 14 samples, where a low note hardly changes.
    struct Row {
        int midiNote;
        double cents;
        int sampleCount;
        std::vector<double> harmonics;
        int sampleRateHz = 44100;
    };
    const std::vector<double> bright = {1, 0.3, 0.2};
    const std::vector<double> strongThird = {0.3, 0.5, 1, 0.4};
    const std::vector<Row> rows = {
        {43, -30, 1024, strongThird}, {45, 30, 1024, strongThird},    {52, 0, 1024, bright},
        {55, 30, 1024, bright},       {67, 30, 1024, strongThird},    {40, -30, 2048, bright},
        {43, 30, 2048, bright},       {45, -30, 1024, bright, 48000}, {52, 0, 1024, bright, 48000},
    };
    for (const Row& row : rows) {
        const double frequency = 440 * std::pow(2, (row.midiNote - 69 + row.cents / 100) / 12);
        const std::vector<double> tone =
            audiotest::HarmonicTone(frequency, row.harmonics, row.sampleRateHz, row.sampleCount, 3);
        std::vector<float> samples(tone.size());
        for (std::size_t i = 0; i < tone.size(); ++i) {
            samples[i] = static_cast<float>(0.3 * tone[i]);
        }
        CamdAudioSamplesAnalyzer analyzer(row.sampleRateHz, 2048);
        EXPECT_EQ(analyzer.ProcessAudioSamples(samples, 0, row.sampleCount, 1, 5), PitchEvent(row.midiNote))
            << "MIDI " << row.midiNote << " " << row.cents << " cents, " << row.sampleCount << " samples at "
            << row.sampleRateHz << " Hz, " << row.harmonics.size() << " harmonics";
    }
}

TEST(CamdAudioSamplesAnalyzerTest, ANoteThatBeginsWithinTheStretchIsHeardInItsLaterHalf) {
    // The stretch of a beat's start holds the end of the note before and the new note. The sums of the
    // whole stretch took the note before, or a common sub-harmonic of the two notes.
    struct Row {
        int noteBefore;
        int newNote;
    };
    const std::vector<double> voice = {1, 0.6, 0.4, 0.3, 0.2};
    for (const Row row : {Row{57, 64}, Row{48, 60}, Row{62, 57}, Row{55, 60}}) {
        const std::vector<double> before =
            audiotest::HarmonicTone(440 * std::pow(2, (row.noteBefore - 69) / 12.0), voice, 44100, 2048, 1);
        const std::vector<double> after =
            audiotest::HarmonicTone(440 * std::pow(2, (row.newNote - 69) / 12.0), voice, 44100, 2048, 2);
        std::vector<float> samples(2048);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<float>(0.3 * (i < 1024 ? before[i] : after[i]));
        }
        CamdAudioSamplesAnalyzer analyzer(44100, 2048);
        EXPECT_EQ(analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5), PitchEvent(row.newNote))
            << "MIDI " << row.noteBefore << " then " << row.newNote;
    }
}

TEST(CamdAudioSamplesAnalyzerTest, DigitalSilenceThroughAnOpenGateIsTheLowestNote) {
    CamdAudioSamplesAnalyzer analyzer(44100, 2048);
    std::vector<float> silence(2048, 0.0f);
    EXPECT_EQ(analyzer.ProcessAudioSamples(silence, 0, 2048, 1, 0), PitchEvent(30));
    EXPECT_EQ(analyzer.CandidateHistory().Count(), 0u);
}

TEST(CamdAudioSamplesAnalyzerTest, NoiseGateEmptiesTheHistoryAShortStretchDoesNot) {
    CamdAudioSamplesAnalyzer analyzer(44100, 2048);
    ASSERT_TRUE(AnalyzeSine(analyzer, 440, 44100).has_value());
    std::vector<float> shortStretch = audiotest::Sine(440, 44100, 255);
    EXPECT_FALSE(analyzer.ProcessAudioSamples(shortStretch, 0, 255, 1, 5).has_value());
    EXPECT_EQ(analyzer.CandidateHistory().Count(), 1u);

    std::vector<float> quiet = audiotest::Sine(440, 44100, 2048, 0.01);
    EXPECT_FALSE(analyzer.ProcessAudioSamples(quiet, 0, 2048, 1, 5).has_value());
    EXPECT_EQ(analyzer.CandidateHistory().Count(), 0u);
}

TEST(CamdAudioSamplesAnalyzerTest, BiasOutsideZeroToOneIsIgnoredLikeZero) {
    // A sequence in which the history matters: a note, then a mixture of two notes.
    auto runSequence = [](float bias) {
        CamdAudioSamplesAnalyzer analyzer(44100, 2048);
        analyzer.SetHalftoneContinuationBias(bias);
        std::vector<int> notes;
        std::vector<float> mixture(2048);
        const std::vector<float> a = audiotest::Sine(220, 44100, 2048, 0.3);
        const std::vector<float> b = audiotest::Sine(233.08, 44100, 2048, 0.3);
        for (double frequency : {220.0, 220.0}) {
            notes.push_back(AnalyzeSine(analyzer, frequency, 44100)->MidiNote());
        }
        for (int i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < mixture.size(); ++j) {
                mixture[j] = a[j] + b[j];
            }
            notes.push_back(analyzer.ProcessAudioSamples(mixture, 0, 2048, 1, 5)->MidiNote());
        }
        return notes;
    };
    const std::vector<int> unbiased = runSequence(0);
    EXPECT_EQ(runSequence(1.5f), unbiased);
    EXPECT_EQ(runSequence(-0.5f), unbiased);
}

TEST(CamdAudioSamplesAnalyzerTest, WinnerAtTheTopIsAnsweredButNotRemembered) {
    CamdAudioSamplesAnalyzer analyzer(44100, 2048);
    EXPECT_EQ(AnalyzeSine(analyzer, 1046.5, 44100), PitchEvent(84));
    EXPECT_EQ(analyzer.CandidateHistory().Count(), 0u);
}

TEST(CamdPitchCandidateTest, TextFormAndReset) {
    CamdPitchCandidate candidate;
    EXPECT_EQ(candidate.ToString(), "(halftone:-1;error:-1;normalizedError:-1)");
    candidate.halftone = 39;
    candidate.error = 12.5f;
    candidate.normalizedError = 0.25f;
    EXPECT_EQ(candidate.ToString(), "(halftone:39;error:12.5;normalizedError:0.25)");
    CamdPitchCandidate copy;
    copy.CopyValues(candidate);
    EXPECT_EQ(copy.halftone, 39);
    candidate.Reset();
    EXPECT_EQ(candidate.halftone, -1);
    EXPECT_EQ(candidate.normalizedErrorWithBias, -1);
}

TEST(CamdAudioSamplesAnalyzerTest, DifferenceSumsEqualThePlainCircularSum) {
    // Bit for bit: each sum runs over j in increasing order, whatever the shift (also longer than the
    // stretch) and the rate.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int sampleRateHz : {8000, 44100, 96000, 192000}) {
        for (int length : {256, 512, 2048}) {
            CamdAudioSamplesAnalyzer analyzer(sampleRateHz, 2048);
            std::vector<float> samples(static_cast<std::size_t>(length));
            for (float& sample : samples) {
                sample = unit(random);
            }
            ASSERT_TRUE(analyzer.ProcessAudioSamples(samples, 0, length, 1, 0).has_value());
            for (int k = 0; k < CamdAudioSamplesAnalyzer::NumHalftones; ++k) {
                const int delay = analyzer.HalftoneDelays()[static_cast<std::size_t>(k)];
                float expected = 0;
                for (int j = 0; j < length; ++j) {
                    expected += std::fabs(samples[static_cast<std::size_t>((j + delay) % length)] -
                                          samples[static_cast<std::size_t>(j)]);
                }
                ASSERT_EQ(analyzer.Correlation()[static_cast<std::size_t>(k)], expected)
                    << sampleRateHz << " Hz, length " << length << ", half-tone " << k;
            }
        }
    }
}

namespace {

// A fresh analyzer at 44100 Hz for stretches of 2048 samples, with the app's continuation bias.
std::unique_ptr<CamdAudioSamplesAnalyzer> MakeCamd() {
    auto camd = std::make_unique<CamdAudioSamplesAnalyzer>(44100, 2048);
    camd->SetHalftoneContinuationBias(AbstractMicPitchTracker::DefaultHalftoneContinuationBias);
    return camd;
}

// What one such analyzer reports for each stretch of 2048 samples.
std::vector<std::optional<PitchEvent>> AnalyseStretches(const std::vector<float>& samples) {
    return audiotest::AnalyseStretches(*MakeCamd(), samples);
}

}  // namespace

// A leap by a fifth up or down or a fourth down from a held note in a reverberant room: while the old
// note dies away (60 or 100 ms) under the new one, the two together repeat at their common period (an
// octave below the lower note of a fifth, two octaves below the higher note of a fourth), where the
// difference sums are smallest. The new note is reported from the second beat of the leap on, on
// every leap with 60 ms and on four fifths of them or more with 100 ms (before, the common period was
// reported and then kept as the recent winner: on half the leaps with 60 ms, on all but 2 of 15 with 100).
TEST(CamdAudioSamplesAnalyzerTest, LeapThroughTheReverberationOfTheHeldNoteGivesTheNewNoteNotTheirCommonPeriod) {
    constexpr int LeapBeat = 4;
    constexpr int Beats = 8;
    for (const int reverberationMillis : {60, 100}) {
        int leaps = 0;
        int followed = 0;
        for (const int interval : {7, -7, -5}) {
            for (int fromMidiNote = 50; fromMidiNote <= 62; fromMidiNote += 3) {
                const int toMidiNote = fromMidiNote + interval;
                const std::vector<std::optional<PitchEvent>> results =
                    AnalyseStretches(audiotest::LeapInAReverberantRoom(audiotest::NoteFrequency(fromMidiNote),
                                                                       audiotest::NoteFrequency(toMidiNote),
                                                                       reverberationMillis, LeapBeat, Beats));
                for (int beat = 0; beat < LeapBeat; ++beat) {
                    ASSERT_EQ(results[static_cast<std::size_t>(beat)], PitchEvent(fromMidiNote)) << fromMidiNote;
                }
                ++leaps;
                followed += std::all_of(results.begin() + LeapBeat + 1, results.end(),
                                        [&](const auto& result) { return result == PitchEvent(toMidiNote); });
            }
        }
        EXPECT_GE(followed, reverberationMillis == 60 ? leaps : leaps * 4 / 5)
            << "reverberation " << reverberationMillis << " ms";
    }
}

// An octave leap up from a note with a clear fundamental (its samples anti-correlated at the half
// period) in a room whose reverberation dies away over 60 or 100 ms, clean and in pink noise: while
// the old note sounds on, the difference sums are smallest at its period, and the samples repeat
// there better than at the new one, but already clearly at its half period, where the old note alone
// never repeated. The new note is reported from the second stretch of the leap on with 60 ms, from
// the third with 100 ms, on three quarters of the leaps or more (before, on none of them). A leap in
// the middle of a stretch, through 45 or 60 ms, is reported from the next stretch on (before, from
// the one after it on every leap), and so is a leap a quarter into a stretch through 70 ms from a held
// note sung an octave below the note before it, whose ringing fills the held note's first stretches
// (before, on none or one of the 20 leaps).
TEST(CamdAudioSamplesAnalyzerTest, OctaveLeapUpFromAClearFundamentalThroughTheReverberationIsFollowedSoon) {
    for (const double noiseGain : {0.0, 0.3}) {
        for (const int reverberationMillis : {60, 100}) {
            const int firstStretch = 4 + (reverberationMillis == 60 ? 1 : 2);
            const int followed =
                audiotest::OctaveLeapsUpFollowed(MakeCamd, reverberationMillis, noiseGain, firstStretch);
            EXPECT_GE(followed, 15) << reverberationMillis << " ms, noise " << noiseGain << ": " << followed
                                    << " of 20";
        }
        for (const int reverberationMillis : {45, 60}) {
            const int followed = audiotest::OctaveLeapsUpFollowed(MakeCamd, reverberationMillis, noiseGain, 5, 1024);
            EXPECT_GE(followed, 15) << "leap in the middle of a stretch, " << reverberationMillis << " ms, noise "
                                    << noiseGain << ": " << followed << " of 20";
        }
        const int afterALeapDown = audiotest::OctaveLeapsUpAfterALeapDownFollowed(MakeCamd, 70, noiseGain);
        EXPECT_GE(afterALeapDown, 15) << "after a leap down, noise " << noiseGain << ": " << afterALeapDown << " of 20";
    }
}

// In a room whose low partials ring longest, the held note's fundamental keeps the half period
// repeating less clearly than 0.7 for a stretch more after an octave leap up, while it rises from one
// stretch to the next: the octave above is taken from 0.6 on there (the new note on the stretch after
// the leap's 86 of 1,440 times before, now 242).
TEST(CamdAudioSamplesAnalyzerTest, OctaveLeapUpInARoomWhoseLowPartialsRingLongestIsFollowedSooner) {
    const int followed = audiotest::OctaveLeapsUpInADampingRoomFollowedOnTheNextStretch(MakeCamd);
    EXPECT_GE(followed, 210) << followed << " of 1440";
}

// A leap by a fourth up or down or a fifth up from a note with a clear fundamental through 100 ms of
// reverberation, in pink noise: on many leaps the first stretch after it comes out a half-tone off
// the new note (the note before still sounds), the next one gives the new note, and the one after
// that repeats best at the common period of the new note and the note before, a multiple of neither
// first estimate. Once the first stretch has given a note near the new one, hardly any later stretch
// is an octave or more off it (before, more than half of these leaps gave the common period there).
TEST(CamdAudioSamplesAnalyzerTest, FirstEstimateOfALeapNearTheNewNoteIsFollowedByItNotByTheCommonPeriod) {
    const audiotest::FirstEstimatedLeaps leaps = audiotest::LeapsFirstEstimatedNearTheNewNote(MakeCamd, 1);
    EXPECT_GE(leaps.nearAtOnce, 25) << "the fixture shows the fault";
    EXPECT_LE(leaps.thenOctavesOff, leaps.nearAtOnce / 10) << "of " << leaps.nearAtOnce << " leaps";
}

// A leap a fifth up through 100 ms of reverberation, clean and in pink noise, from every note of an
// octave and a half: on a quarter of them the first stretch after the leap gave the common period of
// the two notes, an octave below the note before; since the spectrum is asked whether that period has
// a fundamental of its own, hardly any does (3 of the 40). The new note is answered from the third
// stretch of the leap on, on nine tenths of the leaps or more (before the periodicities of the later
// half were asked, on three quarters of them).
TEST(CamdAudioSamplesAnalyzerTest, LeapTakenAtTheCommonPeriodGivesWayToTheNewNote) {
    constexpr int LeapStretch = 4;
    int leaps = 0;
    int takenAtTheCommonPeriod = 0;
    int followed = 0;
    for (const double noiseGain : {0.0, 0.3}) {
        for (int fromMidiNote = 45; fromMidiNote <= 64; ++fromMidiNote) {
            const int toMidiNote = fromMidiNote + 7;
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(audiotest::LeapInAReverberantRoom(
                audiotest::NoteFrequency(fromMidiNote), audiotest::NoteFrequency(toMidiNote), 100, LeapStretch, 8,
                noiseGain, static_cast<unsigned>(fromMidiNote)));
            ASSERT_EQ(results[LeapStretch - 1], PitchEvent(fromMidiNote)) << fromMidiNote;
            ++leaps;
            takenAtTheCommonPeriod += results[LeapStretch] == PitchEvent(fromMidiNote - 12);
            followed += std::all_of(results.begin() + LeapStretch + 2, results.end(),
                                    [&](const auto& result) { return result == PitchEvent(toMidiNote); });
        }
    }
    EXPECT_LE(takenAtTheCommonPeriod, leaps / 10);
    EXPECT_GE(followed, leaps * 9 / 10) << "of " << leaps << " leaps";
}

// A step of a third (or a major sixth down) in a room whose reverberation dies away over 100 ms: the
// two notes ring together and share five or six times the period of one of them, which the analyzer
// leapt to and then held as a note, far below both. Taken for their common period on 410 and 363 of
// the 1,392 stretches after the step's (dry and in pink noise at 0.3) before, now 165 and 171.
TEST(CamdAudioSamplesAnalyzerTest, StepOfAThirdInAReverberantRoomGivesWayFromTheirCommonPeriodToTheNewNote) {
    int belowBoth = 0;
    int stretches = 0;
    for (const double noiseGain : {0.0, 0.3}) {
        const audiotest::CommonPeriodCount count = audiotest::StepsTakenForTheirCommonPeriod(MakeCamd, 100, noiseGain);
        belowBoth += count.belowBoth;
        stretches += count.stretches;
    }
    EXPECT_LE(belowBoth, 420) << belowBoth << " of " << stretches;
}

// A major third down in that room: the common period is five times the note before and four times
// the new note, and its half and third (twice and three times the new note's period) repeat about as
// well as the new note's own period. The shortest of the fractions that repeat about as well as the
// best is the new note (172 of the 696 stretches after the step's, dry and in noise, came out far
// below both before, now 66).
TEST(CamdAudioSamplesAnalyzerTest, MajorThirdDownInAReverberantRoomGivesTheNewNoteNotAMultipleOfIt) {
    int belowBoth = 0;
    for (const double noiseGain : {0.0, 0.3}) {
        belowBoth += audiotest::StepsTakenForTheirCommonPeriod(MakeCamd, 100, noiseGain, {-4}).belowBoth;
    }
    EXPECT_LE(belowBoth, 100) << belowBoth << " of 696";
}

// Leaps by a fifth and a fourth, up and down, through 200 or 300 ms of reverberation
// (audiotest::LeapsThroughTheReverberation): for several beats the note before rings on about as loud
// as the new one, and the difference sums are smallest at the common period, which has no fundamental
// in the spectrum. From the second stretch after the leap on, the new note is answered on three fifths
// of the stretches or more and the common period on a fifth at most (before, a fifth up gave the new
// note on 3 of 80 stretches and the common period on 77, a fifth down on 14 to 16 and 60, a fourth up
// on 19 to 26 and 54 to 61, a fourth down on 33 to 39 and 41 to 44; now 50 to 69 and 12 at most).
TEST(CamdAudioSamplesAnalyzerTest, LeapThroughALongReverberationGivesTheNewNoteNotTheirCommonPeriod) {
    for (const int reverberationMillis : {200, 300}) {
        for (const int interval : {7, -7, 5, -5}) {
            const audiotest::LeapCount leaps =
                audiotest::LeapsThroughTheReverberation(MakeCamd, interval, reverberationMillis);
            EXPECT_GE(leaps.right, leaps.stretches * 3 / 5) << "interval " << interval << ", " << reverberationMillis
                                                            << " ms: " << leaps.right << " of " << leaps.stretches;
            EXPECT_LE(leaps.atTheCommonPeriod, leaps.stretches / 5)
                << "interval " << interval << ", " << reverberationMillis << " ms: " << leaps.atTheCommonPeriod;
        }
    }
}

// Leaps down by a fifth from each note from A2 to G4 (audiotest::LeapsDownByAFifthAtTheCommonPeriod), a
// quarter or a half into a stretch, through 100 and 200 ms of reverberation, two voices with a clear
// fundamental: the stretch the leap is in can be answered as neither note (a blend of the two), and the next ones at
// the common period of the note left and the new one, which is no multiple of that blend. Just after a leap the common
// period is looked for below the note before as well: 15 of the 184 leaps give it on two stretches or more (before,
// 26).
TEST(CamdAudioSamplesAnalyzerTest, LeapDownByAFifthAfterABlendedStretchGivesTheCommonPeriodLessOften) {
    const int leaps = audiotest::LeapsDownByAFifthAtTheCommonPeriod(MakeCamd, {100, 200}, {512, 1024});
    EXPECT_LE(leaps, 17) << "of 184 leaps";
}

// Leaps down by an octave and a fifth to a note whose 2nd partial is the strongest and whose
// fundamental stands clear at a fifth of it (audiotest::LeapsDownAnOctaveAndAFifthToAWeakFundamental),
// dry and through 60 and 150 ms of reverberation: the later half of each stretch repeats at the new
// note's half period better than at the note before, as at the common period of a fifth down from
// that note, but the common period has no fundamental of its own and this note's sounds. Every
// stretch from the second after the leap on gives the new note (before, two thirds of them gave the
// note a fifth below the note before: 24 of 36 on each timbre and room).
TEST(CamdAudioSamplesAnalyzerTest, LeapDownAnOctaveAndAFifthToANoteWhoseFundamentalSoundsIsFollowed) {
    for (const std::vector<double>& amplitudes : {std::vector<double>{0.2, 1, 0.3, 0.5, 0.1, 0.3},
                                                  std::vector<double>{0.2, 1, 0.25, 0.6, 0.15, 0.3, 0.1, 0.2}}) {
        for (const int reverberationMillis : {5, 60, 150}) {
            const audiotest::LeapCount leaps =
                audiotest::LeapsDownAnOctaveAndAFifthToAWeakFundamental(MakeCamd, reverberationMillis, amplitudes);
            EXPECT_EQ(leaps.right, leaps.stretches)
                << amplitudes.size() << " partials, " << reverberationMillis << " ms: " << leaps.atTheCommonPeriod
                << " at the fifth below the note before";
        }
    }
}

// Leaps down by an octave, a twelfth and two octaves to notes whose fundamental is 40 dB below their
// strongest partial (audiotest::LeapsDownToNotesWithoutTheirFundamental): the winner has no
// fundamental in the spectrum, as the common period of a fifth or a fourth has none, but keeps its 5th
// and 7th partials, which that period lacks. The new note is answered from the second stretch after
// the leap on.
TEST(CamdAudioSamplesAnalyzerTest, LeapDownToANoteWithoutItsFundamentalIsFollowed) {
    for (const int interval : {-12, -19, -24}) {
        const audiotest::LeapCount leaps = audiotest::LeapsDownToNotesWithoutTheirFundamental(MakeCamd, interval);
        EXPECT_GE(leaps.right, leaps.stretches * 9 / 10)
            << "interval " << interval << ": " << leaps.right << " of " << leaps.stretches;
    }
}

// A leap a fifth up through 300 ms of reverberation from each of the top seven notes of the range: the
// new note lies beyond it, and the winner is the common period an octave below the note before, which
// has no fundamental. Its 3rd partial, the new note, lies beyond the range too: the winner is answered
// as it is (before, the half-tone past the top was answered and looked up).
TEST(CamdAudioSamplesAnalyzerTest, FifthUpBeyondTheTopOfTheRangeIsAnsweredWithinIt) {
    constexpr int Top = CamdAudioSamplesAnalyzer::MinNote + CamdAudioSamplesAnalyzer::NumHalftones - 1;
    for (int midiNote = Top - 6; midiNote <= Top; ++midiNote) {
        CamdAudioSamplesAnalyzer camd(44100, 2048);
        camd.SetHalftoneContinuationBias(AbstractMicPitchTracker::DefaultHalftoneContinuationBias);
        for (const std::optional<PitchEvent>& result : audiotest::AnalyseStretches(
                 camd, audiotest::LeapInAReverberantRoom(audiotest::NoteFrequency(midiNote),
                                                         audiotest::NoteFrequency(midiNote + 7), 300, 4, 8, 0, 1,
                                                         {1, 0.6, 0.4, 0.25, 0.1}))) {
            ASSERT_TRUE(result.has_value()) << midiNote;
            EXPECT_GE(result->MidiNote(), CamdAudioSamplesAnalyzer::MinNote) << midiNote;
            EXPECT_LE(result->MidiNote(), Top) << midiNote;
        }
    }
}

// An octave leap up from a note with a clear fundamental through 80 to 140 ms of reverberation: once
// the new note is answered, the difference sums can again be smallest at the period of the note
// before, sounding on under it, for a few stretches. No leap goes back to the note before there
// (before, 11 of the 140 did).
TEST(CamdAudioSamplesAnalyzerTest, RingingOfTheNoteBeforeAnOctaveLeapUpIsNoReturnToIt) {
    constexpr int LeapStretch = 4;
    int leaps = 0;
    int wentBack = 0;
    for (const int reverberationMillis : {80, 90, 100, 110, 120, 130, 140}) {
        for (int fromMidiNote = 45; fromMidiNote <= 64; ++fromMidiNote) {
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(audiotest::LeapInAReverberantRoom(
                audiotest::NoteFrequency(fromMidiNote), audiotest::NoteFrequency(fromMidiNote + 12),
                reverberationMillis, LeapStretch, 10, 0, static_cast<unsigned>(fromMidiNote), {1, 0.4, 0.25, 0.1}));
            ASSERT_EQ(results[LeapStretch - 1], PitchEvent(fromMidiNote)) << fromMidiNote;
            ++leaps;
            const auto newNote = std::find(results.begin() + LeapStretch, results.end(), PitchEvent(fromMidiNote + 12));
            wentBack += std::find(newNote, results.end(), PitchEvent(fromMidiNote)) != results.end();
        }
    }
    EXPECT_EQ(wentBack, 0) << "of " << leaps << " leaps";
}

// A choir's held note (three voices detuned by 12 cents) whose fundamental and third harmonic are
// weak, in pink noise: for a moment they fade to 8 % of its second harmonic, and the samples repeat at
// the half period nearly as well as at the period. That moment is the held note, not its octave, in
// stretches of 2048 samples on every note and in the 1024 of a fast song on three fifths of them or
// more; a leap to the octave above the same held note is still taken at once (before, the moment came
// out an octave high on 20 of the 23 notes clean and on all of them in noise, and on all of them in
// 1024 samples).
TEST(CamdAudioSamplesAnalyzerTest, MomentOfANearlyVanishedFundamentalInAHeldNoteIsNoOctaveLeap) {
    const std::vector<double> held = {0.3, 1, 0.3, 0.3, 0.1};
    const std::vector<double> moment = {0.08, 1, 0.08, 0.3, 0.03};
    struct Row {
        const char* name;
        int octavesUp;
        std::vector<double> amplitudes;
    };
    for (const int stretchLength : {2048, 1024}) {
        for (const double noiseToSignal : {0.0, 0.1, 0.2}) {
            for (const Row& row : {Row{"moment", 0, moment}, Row{"leap to the octave", 1, held}}) {
                int notes = 0;
                int right = 0;
                for (int midiNote = 45; midiNote <= 67; ++midiNote) {
                    CamdAudioSamplesAnalyzer analyzer(44100, 2048);
                    analyzer.SetHalftoneContinuationBias(AbstractMicPitchTracker::DefaultHalftoneContinuationBias);
                    for (unsigned beat = 0; beat < 4; ++beat) {
                        std::vector<float> samples =
                            audiotest::ChoirInNoise(audiotest::NoteFrequency(midiNote), held, beat + 1, noiseToSignal);
                        ASSERT_EQ(analyzer.ProcessAudioSamples(samples, 0, stretchLength, 1, 5), PitchEvent(midiNote))
                            << midiNote;
                    }
                    const int sung = midiNote + 12 * row.octavesUp;
                    std::vector<float> samples =
                        audiotest::ChoirInNoise(audiotest::NoteFrequency(sung), row.amplitudes, 9, noiseToSignal);
                    ++notes;
                    right += analyzer.ProcessAudioSamples(samples, 0, stretchLength, 1, 5) == PitchEvent(sung);
                }
                const int expected = row.octavesUp == 0 && stretchLength == 1024 ? notes * 3 / 5 : notes;
                EXPECT_GE(right, expected) << row.name << ", " << stretchLength << " samples, noise " << noiseToSignal
                                           << ": " << right << " of " << notes;
            }
        }
    }
}

// A step by a half-tone or a whole tone, up or down, or a leap an octave up from a held note, within
// the stretch: the new note fills its last 896 samples (20 ms). The whole stretch repeats about as
// well at either neighbouring note, and at the note before as at the octave above it, and the recent
// winner kept the note before; the later half repeats better at the new one (and at the octave far
// better than the whole stretch), which is reported on nearly every step (before, on a fifth of the
// half-tone steps and 2 of the 28 octave leaps).
TEST(CamdAudioSamplesAnalyzerTest, StepToANeighbourNoteOrTheOctaveWithinTheStretchGivesTheNewNote) {
    constexpr std::size_t Beat = 2048;
    constexpr std::size_t StepAt = 1152;
    const std::vector<double> voice = {1, 0.6, 0.4, 0.3, 0.2};
    for (const int step : {1, -1, 2, -2, 12}) {
        int steps = 0;
        int right = 0;
        for (int midiNote = 45; midiNote <= 72; ++midiNote) {
            const std::vector<double> before = audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote), voice, 44100,
                                                                       static_cast<int>(5 * Beat), 1);
            const std::vector<double> after = audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote + step), voice,
                                                                      44100, static_cast<int>(Beat), 2);
            std::vector<float> samples(5 * Beat);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<float>(0.3 * (i < 4 * Beat + StepAt ? before[i] : after[i - 4 * Beat]));
            }
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
            for (std::size_t beat = 0; beat < 4; ++beat) {
                ASSERT_EQ(results[beat], PitchEvent(midiNote)) << midiNote;
            }
            ++steps;
            right += results[4] == PitchEvent(midiNote + step);
        }
        EXPECT_GE(right, steps - 2) << "step " << step << ": " << right << " of " << steps;
    }
}

// A choir holding a low note from E2 to G3 singing "a", whose formant moves onto the note's 4th
// partial for six stretches while its voices spread to ±30 or ±40 cents
// (audiotest::StretchesOffUnderAFormantOnTheFourthPartial): the winner two octaves up is a partial at
// the formant where the note answered has its 3rd and 5th partials in the spectrum next to it, even
// where the voices spread so wide that the samples no longer repeat at the note's period. Before the
// partials were looked for, 16 and 25 (30 cents) and 92 and 94 (40 cents) of the 96 stretches were
// answered an octave or more off, clean and in noise; now 6 and 8, and 19 and 22 (with the note's
// period required to repeat, 26 and 33). Below E2 the partials lie too close together for the
// spectrum of 2048 samples to show the 3rd standing out, and a choir spread that wide is answered at
// its formant there.
TEST(CamdAudioSamplesAnalyzerTest, ChoirLowNoteIsNotAnsweredAtItsFourthPartialUnderTheFormant) {
    for (const double spreadCents : {30.0, 40.0}) {
        for (const double noiseToSignal : {0.0, 0.32}) {
            const audiotest::StretchCount off =
                audiotest::StretchesOffUnderAFormantOnTheFourthPartial(MakeCamd, noiseToSignal, spreadCents, 40, 55);
            EXPECT_LE(off.off, spreadCents < 35 ? off.stretches / 8 : off.stretches / 4)
                << off.off << " of " << off.stretches << ", spread " << spreadCents << " cents, noise "
                << noiseToSignal;
        }
    }
}

// A low note with a strong fundamental (an "ooh", E2 to E3, with a strong or a weaker second
// harmonic) held in pink noise at twice its level: the difference sums are smallest at the shortest
// lags, where neither the noise nor the note has changed much, and the samples repeat there only on
// the slope down from no lag at all. From the third stretch on hardly any stretch is answered at the
// top of the range (before, 64 of 208), and more than half give the note (before, 89 of 208).
TEST(CamdAudioSamplesAnalyzerTest, LowNoteInLoudNoiseIsNotAnsweredAtTheTopOfTheRange) {
    constexpr int Stretches = 10;
    int stretches = 0;
    int atTheTop = 0;
    int right = 0;
    for (const std::vector<double>& amplitudes : {std::vector<double>{1, 0.3, 0.1}, std::vector<double>{1, 0.6, 0.2}}) {
        for (int midiNote = 40; midiNote <= 52; ++midiNote) {
            const std::vector<double> note =
                audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote), amplitudes, 44100, 2048 * Stretches,
                                        static_cast<unsigned>(midiNote));
            const std::vector<double> noise =
                audiotest::PinkNoise(2048 * Stretches, static_cast<unsigned>(midiNote * 7 + 1));
            std::vector<float> samples(note.size());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<float>(0.3 * (note[i] + 2 * noise[i]));
            }
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
            for (std::size_t stretch = 2; stretch < results.size(); ++stretch) {
                ++stretches;
                atTheTop += results[stretch] &&
                            results[stretch]->MidiNote() ==
                                CamdAudioSamplesAnalyzer::MinNote + CamdAudioSamplesAnalyzer::NumHalftones - 1;
                right += results[stretch] == PitchEvent(midiNote);
            }
        }
    }
    EXPECT_LE(atTheTop, stretches / 20) << "of " << stretches;
    EXPECT_GT(right, stretches / 2) << "of " << stretches;
}

// The detuned voices of a choir meet in phase on the 2nd partial now and then, and for a moment it
// grows (here 6 times, by 16 dB) over a note with a weak fundamental: the note was answered an octave
// high on that stretch and often the next (audiotest::MomentsOfAGrowingSecondPartial: 41 of 96
// stretches dry and 47 in noise). Its odd partials sound on as before: the moment is the note
// answered. An octave leap up of the same voice, where they fade, is still followed on its first
// stretch.
TEST(CamdAudioSamplesAnalyzerTest, MomentOfAGrowingSecondPartialIsTheNoteAnsweredAndAnOctaveLeapIsNot) {
    for (const double noiseToSignal : {0.0, 0.3}) {
        const audiotest::MomentCount count = audiotest::MomentsOfAGrowingSecondPartial(MakeCamd, noiseToSignal);
        EXPECT_LE(count.octaveUp, noiseToSignal > 0 ? 20 : 10) << noiseToSignal;
        EXPECT_EQ(count.otherwiseOff, 0) << noiseToSignal;
        EXPECT_EQ(count.leapsFollowed, 16) << noiseToSignal;
    }
}
