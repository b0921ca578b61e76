#include "core/audio/DywaAudioSamplesAnalyzer.h"
#include "core/audio/PeriodVerifier.h"

#include "SignalGenerator.h"
#include "StretchAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <utility>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <tuple>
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

class DywaSineTest : public ::testing::TestWithParam<SineRow> {};

std::optional<PitchEvent> AnalyzeSine(DywaAudioSamplesAnalyzer& analyzer, double frequencyHz, int sampleRateHz,
                                      int noiseSuppression = 5) {
    std::vector<float> samples = audiotest::Sine(frequencyHz, sampleRateHz, 2048);
    return analyzer.ProcessAudioSamples(samples, 0, 2048, 1, noiseSuppression);
}

}  // namespace

TEST_P(DywaSineTest, FreshAnalyzerFindsTheNoteOfASine) {
    const SineRow row = GetParam();
    DywaAudioSamplesAnalyzer analyzer(row.sampleRateHz, 2048);
    const auto result = AnalyzeSine(analyzer, row.frequencyHz, row.sampleRateHz);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->MidiNote(), row.expectedMidiNote);
}

// Rates from 22050 to 96000 Hz over the singable range. The wavelet levels assume 44100 Hz, so at
// 22050 Hz the highest frequency found reliably halves; the rows stay within what each rate resolves.
INSTANTIATE_TEST_SUITE_P(Rows, DywaSineTest,
                         ::testing::Values(SineRow{44100, 440, 69}, SineRow{44100, 261.63, 60}, SineRow{44100, 110, 45},
                                           SineRow{44100, 98, 43}, SineRow{44100, 1000, 83}, SineRow{44100, 82.41, 40},
                                           SineRow{44100, 659.25, 76}, SineRow{48000, 440, 69}, SineRow{48000, 98, 43},
                                           SineRow{48000, 1000, 83}, SineRow{48000, 82.41, 40}, SineRow{22050, 440, 69},
                                           SineRow{22050, 110, 45}, SineRow{22050, 659.25, 76}, SineRow{96000, 440, 69},
                                           SineRow{96000, 98, 43}, SineRow{96000, 1000, 83}, SineRow{96000, 82.41, 40}),
                         RowName);

TEST(DywaPitchTrackerTest, WaveletFrequencyAndItsScalingToTheSampleRate) {
    const std::vector<float> at44100 = audiotest::Sine(440, 44100, 2048);
    DywaPitchTracker tracker;
    EXPECT_NEAR(tracker.ComputeWaveletPitch(at44100, 0, 2048), 439.98f, 0.01f);

    const std::vector<float> at48000 = audiotest::Sine(440, 48000, 2048);
    DywaPitchTracker tracker48000;
    tracker48000.SetSampleRateHz(48000);
    EXPECT_NEAR(tracker48000.ComputeWaveletPitch(at48000, 0, 2048), 404.28f, 0.01f);
    EXPECT_NEAR(tracker48000.ComputePitch(at48000, 0, 2048), 440.03f, 0.01f);
}

TEST(DywaPitchTrackerTest, OddLengthsAndOffsetsUseTheLowerPowerOfTwo) {
    const std::vector<float> samples = audiotest::Sine(220, 44100, 5000);
    for (int count : {1023, 1024, 1025, 1026, 1027, 1028, 2047, 2049}) {
        for (int start : {0, 1, 7, 333}) {
            DywaPitchTracker tracker;
            EXPECT_NEAR(tracker.ComputeWaveletPitch(samples, start, count), 220, 1.5) << count << " from " << start;
        }
    }
    DywaPitchTracker tracker;
    EXPECT_EQ(tracker.ComputeWaveletPitch(samples, 4000, 2048), 0);  // would read past the end
    EXPECT_EQ(DywaPitchTracker::FloorPowerOf2(1028), 1024);
    EXPECT_EQ(DywaPitchTracker::FloorPowerOf2(2048), 2048);
}

TEST(DywaAudioSamplesAnalyzerTest, OddBufferSizesThroughTheFrame) {
    for (int length : {1023, 1024, 1025, 1027, 2047, 2049, 2050, 44100}) {
        std::vector<float> samples = audiotest::Sine(330, 44100, length);
        DywaAudioSamplesAnalyzer analyzer(44100, 2048);
        const auto result = analyzer.ProcessAudioSamples(samples, 0, length, 1, 5);
        ASSERT_TRUE(result.has_value()) << length;
        EXPECT_EQ(result->MidiNote(), 64) << length;
    }
}

TEST(DywaAudioSamplesAnalyzerTest, FrequenciesMapToTheNearestSingableNote) {
    const DywaAudioSamplesAnalyzer analyzer(44100, 2048);
    EXPECT_EQ(analyzer.GetMidiNoteForFrequency(30), 36);
    EXPECT_EQ(analyzer.GetMidiNoteForFrequency(3000), 84);
    EXPECT_EQ(analyzer.GetMidiNoteForFrequency(439.98f), 69);
    EXPECT_EQ(analyzer.GetMidiNoteForFrequency(452), 69);  // nearer in Hz to 440 than to 466.16
    EXPECT_EQ(analyzer.GetMidiNoteForFrequency(454), 70);
}

TEST(DywaAudioSamplesAnalyzerTest, ConstantSignalGivesNoPitchAndClearsTheHistory) {
    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
    // 223 Hz is A3 (220 Hz) by its half-tone, and itself by its frequency.
    ASSERT_EQ(AnalyzeSine(analyzer, 223, 44100), PitchEvent(57));
    EXPECT_NEAR(analyzer.LastFrequency(), 223, 0.5);
    std::vector<float> constant(2048, 0.3f);
    EXPECT_FALSE(analyzer.ProcessAudioSamples(constant, 0, 2048, 1, 5).has_value());
    EXPECT_EQ(analyzer.LastFrequency(), 0);
    EXPECT_EQ(analyzer.PitchTracker().PrevPitch(), -1);
    EXPECT_EQ(analyzer.PitchTracker().PitchConfidence(), -1);
}

TEST(DywaAudioSamplesAnalyzerTest, HeldPitchSurvivesOneUnpitchedStretchButNotTheNoiseGate) {
    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(AnalyzeSine(analyzer, 220, 44100), PitchEvent(57));
    }
    EXPECT_EQ(analyzer.PitchTracker().PitchConfidence(), 5);

    // Silence passes a gate of 0 but has no pitch: the previous pitch is held with confidence 4.
    std::vector<float> silence(2048, 0.0f);
    EXPECT_EQ(analyzer.ProcessAudioSamples(silence, 0, 2048, 1, 0), PitchEvent(57));
    EXPECT_EQ(analyzer.PitchTracker().PitchConfidence(), 4);

    // The gate rejects silence at 5 %: the history is cleared at once.
    EXPECT_FALSE(analyzer.ProcessAudioSamples(silence, 0, 2048, 1, 5).has_value());
    EXPECT_EQ(analyzer.PitchTracker().PrevPitch(), -1);
    EXPECT_EQ(analyzer.PitchTracker().PitchConfidence(), -1);
}

TEST(DywaAudioSamplesAnalyzerTest, ShortStretchChangesNothing) {
    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
    ASSERT_TRUE(AnalyzeSine(analyzer, 220, 44100).has_value());
    std::vector<float> samples = audiotest::Sine(500, 44100, 255);
    EXPECT_FALSE(analyzer.ProcessAudioSamples(samples, 0, 255, 1, 5).has_value());
    EXPECT_EQ(analyzer.PitchTracker().PitchConfidence(), 1);
}

TEST(DywaPitchTrackerTest, OctaveErrorAfterAConfidentPitchIsCorrected) {
    DywaPitchTracker tracker;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tracker.DynamicPostProcessing(220), 220);
    }
    EXPECT_EQ(tracker.DynamicPostProcessing(110), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(220), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(440), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(220), 220);
}

TEST(DywaPitchTrackerTest, SingleOutlierIsSuppressed) {
    DywaPitchTracker tracker;
    for (int i = 0; i < 5; ++i) {
        tracker.DynamicPostProcessing(220);
    }
    EXPECT_EQ(tracker.DynamicPostProcessing(330), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(221), 221);
}

TEST(DywaPitchTrackerTest, SustainedOctaveLeapIsFollowedWhileASingleOctaveErrorIsCorrected) {
    for (const float leapFactor : {2.0f, 0.5f}) {
        DywaPitchTracker tracker;
        for (int i = 0; i < 5; ++i) {
            tracker.DynamicPostProcessing(220);
        }
        // A single analysis an octave off is corrected, and the held pitch goes on.
        EXPECT_EQ(tracker.DynamicPostProcessing(220 * leapFactor), 220) << leapFactor;
        EXPECT_EQ(tracker.DynamicPostProcessing(220), 220) << leapFactor;
        // A sung octave leap: refused once (octave-corrected), followed from the second analysis on.
        EXPECT_EQ(tracker.DynamicPostProcessing(221 * leapFactor), 221) << leapFactor;
        EXPECT_EQ(tracker.DynamicPostProcessing(220 * leapFactor), 220 * leapFactor) << leapFactor;
        EXPECT_EQ(tracker.DynamicPostProcessing(219 * leapFactor), 219 * leapFactor) << leapFactor;
        EXPECT_EQ(tracker.PrevPitch(), 219 * leapFactor) << leapFactor;
    }
}

TEST(DywaPitchTrackerTest, OctaveJumpIsCorrectedToTheHeldNoteNotToANoteBesideIt) {
    struct Row {
        float pitch;
        float reported;
        const char* jump;
    };
    // Held A2 (110 Hz). The octave of each pitch lies within the correction's tolerance of it: a moment
    // an octave off whose octave is another note is the held note, not that note; within a
    // quarter-tone the correction follows the held pitch as it moves.
    for (const Row row : {Row{2 * 123.47f, 110, "octave above B2"}, Row{2 * 130.81f, 110, "octave above C3"},
                          Row{98.0f / 2, 110, "octave below G2"}, Row{103.83f / 2, 110, "octave below G#2"},
                          Row{2 * 111.0f, 111, "octave above 111 Hz"}, Row{109.0f / 2, 109, "octave below 109 Hz"}}) {
        DywaPitchTracker tracker;
        for (int i = 0; i < 5; ++i) {
            tracker.DynamicPostProcessing(110);
        }
        EXPECT_FLOAT_EQ(tracker.DynamicPostProcessing(row.pitch), row.reported) << row.jump;
        EXPECT_FLOAT_EQ(tracker.PrevPitch(), row.reported) << row.jump;
        EXPECT_EQ(tracker.PitchConfidence(), 5) << row.jump;
        EXPECT_FLOAT_EQ(tracker.DynamicPostProcessing(110), 110) << row.jump;
    }
}

TEST(DywaPitchTrackerTest, SustainedLeapIsFollowedByTheSecondAnalysis) {
    struct Row {
        float to;
        const char* leap;
    };
    // From A3 (220 Hz): a fourth, a fifth, an octave and a ninth up, a sixth and a tenth down.
    for (const Row row : {Row{293.66f, "fourth up"}, Row{329.63f, "fifth up"}, Row{440, "octave up"},
                          Row{493.88f, "ninth up"}, Row{130.81f, "sixth down"}, Row{110 * 1.1892f, "tenth down"}}) {
        DywaPitchTracker tracker;
        for (int i = 0; i < 5; ++i) {
            tracker.DynamicPostProcessing(220);
        }
        // Refused once: the held pitch, or the new one moved by an octave towards it (a ninth is
        // within the octave correction's tolerance).
        EXPECT_NE(tracker.DynamicPostProcessing(row.to), row.to) << row.leap;
        EXPECT_EQ(tracker.DynamicPostProcessing(row.to), row.to) << row.leap;
        EXPECT_EQ(tracker.DynamicPostProcessing(row.to), row.to) << row.leap;
    }
}

TEST(DywaPitchTrackerTest, TwoDifferentOutliersInARowAreBothSuppressed) {
    DywaPitchTracker tracker;
    for (int i = 0; i < 5; ++i) {
        tracker.DynamicPostProcessing(220);
    }
    EXPECT_EQ(tracker.DynamicPostProcessing(330), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(150), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(220), 220);
    // A pause between two outliers of the same pitch breaks the pair.
    EXPECT_EQ(tracker.DynamicPostProcessing(330), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(0), 220);
    EXPECT_EQ(tracker.DynamicPostProcessing(330), 220);
}

TEST(DywaAudioSamplesAnalyzerTest, ClearOctaveLeapsThroughTheAnalyzerAreTakenAtOnce) {
    // A sine repeats at its period as clearly as a sung note: a leap to it is no outlier of the
    // wavelet, so it is neither refused nor octave-corrected, up or down.
    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
    auto analyse = [&](double frequencyHz) {
        std::vector<float> samples = audiotest::Sine(frequencyHz, 44100, 2048);
        return analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(analyse(220), PitchEvent(57));
    }
    EXPECT_EQ(analyse(440), PitchEvent(69));
    EXPECT_EQ(analyse(220), PitchEvent(57));
    EXPECT_EQ(analyse(110), PitchEvent(45));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(analyse(110), PitchEvent(45)) << i;
    }
}

namespace {

// A fresh analyzer at 44100 Hz for stretches of 2048 samples.
std::unique_ptr<DywaAudioSamplesAnalyzer> MakeDywa() {
    return std::make_unique<DywaAudioSamplesAnalyzer>(44100, 2048);
}

// A sung vowel: harmonic amplitudes from a spectrum with strong upper harmonics, with pink noise.
struct TimbreRow {
    const char* name;
    std::vector<double> amplitudes;  // of harmonics 1, 2, ...; empty: the formants of an "a"
    double noiseToSignal;            // RMS of the noise relative to the tone
};

using audiotest::VowelA;

class DywaTimbreTest : public ::testing::TestWithParam<TimbreRow> {};

std::string TimbreName(const ::testing::TestParamInfo<TimbreRow>& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

}  // namespace

// Notes from D3 to E5, four renditions each: the wavelet alone takes the sub-harmonic (two or three
// periods) on some of them; the detector takes none and finds nearly all.
TEST_P(DywaTimbreTest, StrongUpperHarmonicsInNoiseGiveNoSubHarmonic) {
    const TimbreRow row = GetParam();
    int analyses = 0;
    int right = 0;
    int subHarmonics = 0;
    int waveletSubHarmonics = 0;
    for (int midiNote = 50; midiNote <= 76; ++midiNote) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const double f0 = 440 * std::pow(2.0, (midiNote - 69) / 12.0);
            std::vector<float> samples =
                audiotest::ToneInNoise(f0, row.amplitudes.empty() ? VowelA(f0) : row.amplitudes, seed + 10 * midiNote,
                                       seed * 1000 + midiNote, row.noiseToSignal);

            DywaPitchTracker wavelet;
            const float waveletPitch = wavelet.ComputeWaveletPitch(samples, 0, 2048);
            DywaAudioSamplesAnalyzer analyzer(44100, 2048);
            waveletSubHarmonics += waveletPitch > 0 && analyzer.GetMidiNoteForFrequency(waveletPitch) <= midiNote - 12;
            const auto result = analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
            ++analyses;
            right += result && result->MidiNote() == midiNote;
            subHarmonics += result && result->MidiNote() <= midiNote - 12;
        }
    }
    EXPECT_GT(waveletSubHarmonics, 0) << "the fixture shows the fault";
    EXPECT_EQ(subHarmonics, 0);
    EXPECT_GE(right, analyses * 97 / 100) << right << " of " << analyses;
}

INSTANTIATE_TEST_SUITE_P(Rows, DywaTimbreTest,
                         ::testing::Values(TimbreRow{"weak fundamental, strong second", {0.15, 1, 0.4, 0.2}, 0.5},
                                           TimbreRow{"strong third", {0.3, 0.4, 1, 0.3, 0.2}, 0.5},
                                           TimbreRow{"strong second and third", {0.2, 1, 0.9, 0.3, 0.2, 0.1}, 0.5},
                                           TimbreRow{"formants of an a", {}, 0.5}),
                         TimbreName);

// Notes from A2 to G5 in pink noise as loud as the voice and louder: on about one stretch in six the
// wavelet's levels disagree, a coarse one often finding twice or three times the period while no
// other finds the period itself. Each level's answer brings its fractions along, so the period
// checked is the note's wherever the samples repeat there about as well (before, 64 of those 1,027
// stretches were taken an octave or more low, now 34: in that much noise the rest repeat clearly
// worse at the period, or best at a seventh or so of the period found).
TEST(DywaPitchTrackerTest, DisagreeingWaveletLevelsInLoudNoiseGiveTheNoteNotItsSubHarmonic) {
    int disagreeing = 0;
    int subHarmonics = 0;
    for (const std::vector<double>& amplitudes : audiotest::ThreeTimbres()) {
        for (const double noiseToSignal : {1.0, 1.4}) {
            for (int midiNote = 45; midiNote <= 79; ++midiNote) {
                for (unsigned seed = 1; seed <= 28; ++seed) {
                    const double f0 = audiotest::NoteFrequency(midiNote);
                    const std::vector<float> samples = audiotest::ToneInNoise(f0, amplitudes, seed + 100 * midiNote,
                                                                              seed * 1000 + midiNote, noiseToSignal);
                    DywaPitchTracker tracker;
                    const float waveletPitch = tracker.ComputeWaveletPitch(samples, 0, 2048);
                    if (waveletPitch > 0) {
                        continue;
                    }
                    ++disagreeing;
                    const float pitch = tracker.VerifyWaveletPitch(samples, 0, 2048, waveletPitch);
                    subHarmonics += pitch > 0 && pitch < f0 / 1.9;
                }
            }
        }
    }
    EXPECT_GE(disagreeing, 500) << "the fixture shows the levels disagreeing";
    EXPECT_LE(subHarmonics * 25, disagreeing) << subHarmonics << " of " << disagreeing;
}

// Steps of a whole tone and a minor third, up and down, from notes held for four stretches, in pink
// noise 1.6 times as loud as the voice: the stretches of the new note repeat so loosely that its
// period is searched for over the whole sung range, and found. That estimate is the new note, not a
// small change of the held one (before, 8 of the 2,304 stretches after the first of the new note
// reported the note before, now 3).
TEST(DywaAudioSamplesAnalyzerTest, StepOfAWholeToneOrMoreInLoudNoiseIsNoSmallChangeOfTheHeldNote) {
    constexpr int Beat = 2048;
    const std::vector<std::vector<double>>& timbres = audiotest::ThreeTimbres();
    int noteBefore = 0;
    for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
        for (int midiNote = 45; midiNote <= 76; ++midiNote) {
            for (const int step : {-3, -2, 2, 3}) {
                for (unsigned seed = 0; seed < 2; ++seed) {
                    const unsigned noiseSeed = seed * 1000 + static_cast<unsigned>(midiNote * 13 - step) + timbre;
                    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                    const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                        analyzer, audiotest::NotesInAReverberantRoom({{midiNote - step, 0}, {midiNote, 4 * Beat}},
                                                                     8 * Beat, 0, 1.6, noiseSeed, timbres[timbre]));
                    noteBefore += static_cast<int>(
                        std::count(results.begin() + 5, results.end(), std::optional(PitchEvent(midiNote - step))));
                }
            }
        }
    }
    EXPECT_LE(noteBefore, 4);
}

// A half-tone step up or down from a note held for four stretches, a click in the later half of the
// new note's first stretch (a tap on the phone): the wavelet finds no period there and the whole
// sung range is searched, where the new note repeats clearly. It is the note sung, not a loose
// estimate of the held one (before, 166 of the 216 steps reported the note before).
TEST(DywaAudioSamplesAnalyzerTest, HalfToneStepWithAClickIsTheNewNoteWhereTheStretchRepeatsClearly) {
    int steps = 0;
    int noteBefore = 0;
    int newNote = 0;
    auto stretchOf = [](int midiNote, unsigned seed) {
        const std::vector<double> tone =
            audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote), {1, 0.6, 0.4, 0.25, 0.1}, 44100, 2048, seed);
        std::vector<float> samples(tone.size());
        std::transform(tone.begin(), tone.end(), samples.begin(),
                       [](double value) { return static_cast<float>(0.1 * value); });
        return samples;
    };
    for (int midiNote = 50; midiNote <= 76; ++midiNote) {
        for (const int step : {-1, 1}) {
            for (unsigned seed = 1; seed <= 4; ++seed) {
                DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                for (unsigned stretch = 0; stretch < 4; ++stretch) {
                    std::vector<float> held = stretchOf(midiNote - step, seed * 10 + stretch);
                    analyzer.ProcessAudioSamples(held, 0, 2048, 1, 5);
                }
                std::vector<float> samples = stretchOf(midiNote, seed * 10 + 7);
                samples[1300 + seed * 97] += 1.0f;
                DywaPitchTracker wavelet;
                ASSERT_FALSE(wavelet.ComputeWaveletPitch(samples, 0, 2048) > 0) << "the click hides the period";
                const std::optional<PitchEvent> result = analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
                ++steps;
                noteBefore += result == PitchEvent(midiNote - step);
                newNote += result == PitchEvent(midiNote);
            }
        }
    }
    EXPECT_EQ(noteBefore, 0);
    EXPECT_GE(newNote, steps * 4 / 5) << newNote << " of " << steps;
}

// The first beat of a note: its stretch begins with the end of the note before it (fading with a
// time constant of 20 ms) while the new note swells over 50 ms. The wavelet hears the old note (or
// the common period of both) on a third of these leaps; the detector reports the note being sung.
TEST(DywaAudioSamplesAnalyzerTest, StretchStartingWithTheEndOfTheNoteBeforeGivesTheNewNote) {
    struct Leap {
        int fromMidiNote;
        int toMidiNote;
    };
    int waveletMissedTheNewNote = 0;
    int leaps = 0;
    int right = 0;
    for (const Leap leap : {Leap{57, 64}, Leap{64, 57}, Leap{52, 59}, Leap{60, 67}, Leap{67, 62}, Leap{55, 60},
                            Leap{50, 62}, Leap{62, 50}, Leap{57, 61}, Leap{61, 57}, Leap{64, 71}, Leap{71, 67},
                            Leap{53, 57}, Leap{48, 55}, Leap{69, 64}, Leap{59, 52}}) {
        auto frequency = [](int midiNote) { return 440 * std::pow(2.0, (midiNote - 69) / 12.0); };
        const std::vector<double> amplitudes = {0.3, 1, 0.7, 0.3, 0.2};
        const std::vector<double> before =
            audiotest::HarmonicTone(frequency(leap.fromMidiNote), amplitudes, 44100, 2048, 1);
        const std::vector<double> after =
            audiotest::HarmonicTone(frequency(leap.toMidiNote), amplitudes, 44100, 2048, 2);
        std::vector<float> samples(2048);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / 44100;
            const double fadingOut = std::exp(-t / 0.02);
            const double swellingIn = std::min(1.0, t / 0.05);
            samples[i] = static_cast<float>(0.3 * (fadingOut * before[i] + swellingIn * after[i]));
        }
        DywaPitchTracker wavelet;
        DywaAudioSamplesAnalyzer analyzer(44100, 2048);
        const float waveletPitch = wavelet.ComputeWaveletPitch(samples, 0, 2048);
        waveletMissedTheNewNote +=
            !(waveletPitch > 0) || analyzer.GetMidiNoteForFrequency(waveletPitch) != leap.toMidiNote;
        const auto result = analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
        ++leaps;
        right += result == PitchEvent(leap.toMidiNote);
    }
    EXPECT_GE(waveletMissedTheNewNote, 4) << "the fixture shows the fault";
    EXPECT_EQ(right, leaps);
}

// A very weak fundamental under a strong second harmonic, in pink noise, E2 to E5: in noise the
// wavelet can take the second harmonic's period (given here as its answer). The samples repeat
// clearly better at twice that period, and the check takes it; a tone whose half period repeats
// nearly as well as its period keeps the wavelet's answer.
TEST(DywaPitchTrackerTest, AnOctaveHighWaveletAnswerGivesWayToTheFundamental) {
    struct Row {
        std::vector<double> amplitudes;
        double noiseToSignal;
        int octavesOffExpected;  // 1: the wavelet's octave-high answer stands
    };
    for (const Row& row :
         {Row{{0.15, 1, 0.4, 0.2}, 0.3, 0}, Row{{0.15, 1, 0.4, 0.2}, 0.5, 0}, Row{{0.02, 1, 0.02}, 0.3, 1}}) {
        int analyses = 0;
        int expected = 0;
        for (int midiNote = 40; midiNote <= 76; ++midiNote) {
            for (unsigned seed = 1; seed <= 4; ++seed) {
                const double f0 = 440 * std::pow(2.0, (midiNote - 69) / 12.0);
                const std::vector<float> samples = audiotest::ToneInNoise(f0, row.amplitudes, seed + 10 * midiNote,
                                                                          seed * 1000 + midiNote, row.noiseToSignal);
                DywaPitchTracker tracker;
                const float pitch = tracker.VerifyWaveletPitch(samples, 0, 2048, static_cast<float>(2 * f0));
                ++analyses;
                expected += pitch > 0 &&
                            std::lround(69 + 12 * std::log2(pitch / 440)) == midiNote + 12 * row.octavesOffExpected;
            }
        }
        EXPECT_GE(expected, analyses * 97 / 100) << expected << " of " << analyses << " for first amplitude "
                                                 << row.amplitudes[0] << ", noise " << row.noiseToSignal;
    }
}

// The wavelet's answer five periods long (in noise its levels can agree on that), on notes from E3
// to C6 in light noise: the samples repeat there as well as at the note's period, and without the
// fifth among the fractions checked no candidate lay at the note (before, 72 of these 198 gave the
// note, found again in the later half of the stretch; now all of them).
TEST(DywaPitchTrackerTest, AWaveletAnswerOfFivePeriodsGivesWayToTheNote) {
    int analyses = 0;
    int right = 0;
    for (const std::vector<double>& amplitudes :
         std::vector<std::vector<double>>{{1, 0.6, 0.4, 0.25, 0.1}, {0.3, 1, 0.8, 0.5, 0.4, 0.3, 0.2}}) {
        for (int midiNote = 52; midiNote <= 84; ++midiNote) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                const double f0 = audiotest::NoteFrequency(midiNote);
                const std::vector<float> samples =
                    audiotest::ToneInNoise(f0, amplitudes, seed + 10 * midiNote, seed * 1000 + midiNote, 0.3);
                DywaPitchTracker tracker;
                const float pitch = tracker.VerifyWaveletPitch(samples, 0, 2048, static_cast<float>(f0 / 5));
                ++analyses;
                right += pitch > 0 && std::lround(69 + 12 * std::log2(pitch / 440)) == midiNote;
            }
        }
    }
    EXPECT_GE(right, analyses * 95 / 100) << right << " of " << analyses;
}

// An octave leap after a held note: the first beat's stretch begins with the end of the note before
// it (fading with a time constant of 10 ms) and the breathy onset of the new one (noise fading in
// 15 ms), so the whole stretch repeats only loosely at the new period, while its later half repeats
// clearly. The new note is reported on that first beat, not the note before it (nor its octave).
TEST(DywaAudioSamplesAnalyzerTest, FirstBeatOfAnOctaveLeapAfterAHeldNoteGivesTheNewNote) {
    auto frequency = [](int midiNote) { return 440 * std::pow(2.0, (midiNote - 69) / 12.0); };
    const std::vector<double> amplitudes = {0.5, 1, 0.6, 0.3, 0.2};
    for (const double onsetNoise : {4.0, 6.0}) {
        int leaps = 0;
        int looselyPeriodic = 0;
        int right = 0;
        for (const int fromMidiNote : {45, 48, 50, 52, 55, 57, 60, 62, 64}) {
            for (const int step : {12, -12}) {
                const int toMidiNote = fromMidiNote + step;
                if (toMidiNote < 40 || toMidiNote > 76) {
                    continue;
                }
                DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                for (unsigned beat = 0; beat < 4; ++beat) {
                    const std::vector<double> tone =
                        audiotest::HarmonicTone(frequency(fromMidiNote), amplitudes, 44100, 2048, beat + 1);
                    std::vector<float> held(2048);
                    for (std::size_t i = 0; i < held.size(); ++i) {
                        held[i] = static_cast<float>(0.3 * tone[i]);
                    }
                    ASSERT_EQ(analyzer.ProcessAudioSamples(held, 0, 2048, 1, 5), PitchEvent(fromMidiNote));
                }
                const std::vector<double> before =
                    audiotest::HarmonicTone(frequency(fromMidiNote), amplitudes, 44100, 2048, 7);
                const std::vector<double> after =
                    audiotest::HarmonicTone(frequency(toMidiNote), amplitudes, 44100, 2048, 8);
                const std::vector<double> noise = audiotest::PinkNoise(2048, static_cast<unsigned>(toMidiNote));
                std::vector<float> samples(2048);
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    const double t = static_cast<double>(i) / 44100;
                    const double fadingOut = std::exp(-t / 0.01);
                    const double swellingIn = std::min(1.0, t / 0.03);
                    const double breath = onsetNoise * std::exp(-t / 0.015);
                    samples[i] =
                        static_cast<float>(0.3 * (fadingOut * before[i] + swellingIn * after[i] + breath * noise[i]));
                }
                PeriodVerifier verifier;
                verifier.Prepare(samples);
                looselyPeriodic +=
                    verifier.FindPeak(static_cast<float>(44100 / frequency(toMidiNote)), 0.03f).periodicity < 0.6f;
                ++leaps;
                right += analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5) == PitchEvent(toMidiNote);
            }
        }
        EXPECT_GE(looselyPeriodic, leaps / 2) << "the fixture shows the fault, onset noise " << onsetNoise;
        EXPECT_EQ(right, leaps) << "onset noise " << onsetNoise;
    }
}

// A held note whose fundamental nearly vanishes for a beat (as a choir's "aah" does now and then), in
// pink noise, or clean with the fundamental coming back over the beat: on its own such a stretch
// repeats at half the period nearly as well as at the period and comes out an octave high; after the
// held beats the note is kept through it. A leap up an octave in the same timbre, after the same held
// beats, is still taken at once.
TEST(DywaAudioSamplesAnalyzerTest, HeldNoteIsKeptOverABeatWithAWeakFundamentalButAnOctaveLeapIsTaken) {
    struct Row {
        const char* name;
        double noiseToSignal;
        double fundamentalBack;  // amplitude of the fundamental added by the end of the weak beat
    };
    auto frequency = [](int midiNote) { return 440 * std::pow(2.0, (midiNote - 69) / 12.0); };
    const std::vector<double> sung = {0.6, 1, 0.5, 0.3, 0.2};
    const std::vector<double> weakFundamental = {0.15, 1, 0.1, 0.3, 0.02, 0.2};
    auto analyse = [](DywaAudioSamplesAnalyzer& analyzer, std::vector<float> samples) {
        return analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
    };
    for (const Row& row : {Row{"in noise", 0.3, 0}, Row{"clean, the fundamental coming back", 0, 0.1}}) {
        auto stretch = [&](int midiNote, const std::vector<double>& amplitudes, unsigned seed, double back) {
            const std::vector<double> tone =
                audiotest::HarmonicTone(frequency(midiNote), amplitudes, 44100, 2048, seed);
            const std::vector<double> noise = audiotest::PinkNoise(2048, seed * 31);
            const std::vector<float> fundamental = audiotest::Sine(frequency(midiNote), 44100, 2048, 1);
            std::vector<float> samples(2048);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const double coming = back * static_cast<double>(i) / static_cast<double>(samples.size());
                samples[i] =
                    static_cast<float>(0.3 * (tone[i] + row.noiseToSignal * noise[i] + coming * fundamental[i]));
            }
            return samples;
        };
        int notes = 0;
        int aloneOctaveHigh = 0;
        int kept = 0;
        int leapsTaken = 0;
        for (int midiNote = 48; midiNote <= 64; ++midiNote) {
            const auto seed = static_cast<unsigned>(midiNote * 10);
            DywaAudioSamplesAnalyzer held(44100, 2048);
            DywaAudioSamplesAnalyzer leaping(44100, 2048);
            for (unsigned beat = 0; beat < 4; ++beat) {
                const std::vector<float> samples = stretch(midiNote, sung, seed + beat, 0);
                ASSERT_EQ(analyse(held, samples), PitchEvent(midiNote)) << midiNote << ", " << row.name;
                ASSERT_EQ(analyse(leaping, samples), PitchEvent(midiNote)) << midiNote << ", " << row.name;
            }
            ++notes;
            const std::vector<float> weak = stretch(midiNote, weakFundamental, seed + 4, row.fundamentalBack);
            DywaAudioSamplesAnalyzer alone(44100, 2048);
            aloneOctaveHigh += analyse(alone, weak) == PitchEvent(midiNote + 12);
            kept += analyse(held, weak) == PitchEvent(midiNote) &&
                    analyse(held, stretch(midiNote, sung, seed + 5, 0)) == PitchEvent(midiNote);
            leapsTaken += analyse(leaping, stretch(midiNote + 12, sung, seed + 4, 0)) == PitchEvent(midiNote + 12);
        }
        EXPECT_GE(aloneOctaveHigh, notes * 3 / 4) << "the fixture shows the fault, " << row.name;
        EXPECT_EQ(kept, notes) << row.name;
        EXPECT_EQ(leapsTaken, notes) << row.name;
    }
}

namespace {

// What one analyzer reports for each stretch of 2048 samples, in order.
std::vector<std::optional<PitchEvent>> AnalyseStretches(const std::vector<float>& samples) {
    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
    return audiotest::AnalyseStretches(analyzer, samples);
}

}  // namespace

// An octave leap up after a held note in a reverberant room, in pink noise: the old note dies away
// with a time constant of 60 or 100 ms while the new one swells in 30 ms, so that for a few beats
// the samples repeat at the old period better than at the new one, as they do with a weak
// fundamental. The new note builds up over these beats; it is reported from the third beat of the
// leap on, as without the held note's keeping over sudden octave jumps.
TEST(DywaAudioSamplesAnalyzerTest, OctaveLeapUpThroughTheReverberationOfTheHeldNoteIsFollowed) {
    auto frequency = [](int midiNote) { return 440 * std::pow(2.0, (midiNote - 69) / 12.0); };
    constexpr int LeapBeat = 4;
    constexpr int Beats = 8;
    for (const int reverberationMillis : {60, 100}) {
        int leaps = 0;
        int followed = 0;
        for (int fromMidiNote = 48; fromMidiNote <= 64; ++fromMidiNote) {
            const std::vector<float> samples = audiotest::LeapInAReverberantRoom(
                frequency(fromMidiNote), frequency(fromMidiNote + 12), reverberationMillis, LeapBeat, Beats, 0.3,
                static_cast<unsigned>(fromMidiNote));
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
            for (int beat = 0; beat < LeapBeat; ++beat) {
                ASSERT_EQ(results[static_cast<std::size_t>(beat)], PitchEvent(fromMidiNote)) << fromMidiNote;
            }
            const bool isFollowed = std::all_of(results.begin() + LeapBeat + 2, results.end(), [&](const auto& result) {
                return result == PitchEvent(fromMidiNote + 12);
            });
            ++leaps;
            followed += isFollowed;
        }
        EXPECT_EQ(followed, leaps) << "reverberation " << reverberationMillis << " ms";
    }
}

namespace {

// A harmonic tone, and another one at otherGain of its level (each normalised to an RMS of 1 first),
// scaled to a peak of about 0.3.
std::vector<float> MixedTones(double f0, const std::vector<double>& amplitudes, unsigned seed, double otherF0 = 0,
                              const std::vector<double>& otherAmplitudes = {}, double otherGain = 0) {
    const std::vector<double> tone = audiotest::HarmonicTone(f0, amplitudes, 44100, 2048, seed);
    const std::vector<double> other = otherGain > 0
                                          ? audiotest::HarmonicTone(otherF0, otherAmplitudes, 44100, 2048, seed + 1)
                                          : std::vector<double>(2048, 0.0);
    std::vector<float> samples(2048);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.15 * (tone[i] + otherGain * other[i]));
    }
    return samples;
}

}  // namespace

// An octave leap up from a note with a clear fundamental (its samples anti-correlated at the half
// period) in a room whose reverberation dies away over 60 or 100 ms, clean and in pink noise: the
// samples repeat at the old period better than at the new one while the old note sounds on, but
// already clearly at the half period, where the old note alone never repeated. The new note is
// reported from the second stretch of the leap on with 60 ms, from the third with 100 ms, on three
// quarters of the leaps or more (before, a beat later on every leap). A leap in the middle of a
// stretch, through 45 or 60 ms, shows too little in that stretch to be taken there, but the new note
// is reported from the next stretch on (before, from the one after it on every leap). So is a leap a
// quarter into a stretch through 70 ms from a held note sung an octave below the note before it,
// whose ringing fills the held note's first stretches: they no longer count in how the held note
// repeats at its half period (before, on none or one of the 20 leaps).
TEST(DywaAudioSamplesAnalyzerTest, OctaveLeapUpFromAClearFundamentalThroughTheReverberationIsFollowedSooner) {
    for (const double noiseGain : {0.0, 0.3}) {
        for (const int reverberationMillis : {60, 100}) {
            const int firstStretch = 4 + (reverberationMillis == 60 ? 1 : 2);
            const int followed =
                audiotest::OctaveLeapsUpFollowed(MakeDywa, reverberationMillis, noiseGain, firstStretch);
            EXPECT_GE(followed, 15) << reverberationMillis << " ms, noise " << noiseGain << ": " << followed
                                    << " of 20";
        }
        for (const int reverberationMillis : {45, 60}) {
            const int followed = audiotest::OctaveLeapsUpFollowed(MakeDywa, reverberationMillis, noiseGain, 5, 1024);
            EXPECT_GE(followed, 15) << "leap in the middle of a stretch, " << reverberationMillis << " ms, noise "
                                    << noiseGain << ": " << followed << " of 20";
        }
        const int afterALeapDown = audiotest::OctaveLeapsUpAfterALeapDownFollowed(MakeDywa, 70, noiseGain);
        EXPECT_GE(afterALeapDown, 15) << "after a leap down, noise " << noiseGain << ": " << afterALeapDown << " of 20";
    }
}

// A choir's octave leap down: the note left rings on an octave above the new one, and the detuned
// voices meet in phase on the new note's 2nd partial now and then. Where the stretch after the first
// to report the new note repeats at its period at least as well as at the note left and its 3rd
// partial sounds, the new note goes on (before, 46 of the 351 leaps went back to the note left on
// that stretch, now 31).
TEST(DywaAudioSamplesAnalyzerTest, ChoirOctaveLeapDownIsNotLeftForTheNoteBeforeOnTheNextStretch) {
    const audiotest::LeapBackCount count = audiotest::ChoirOctaveLeapsDownLeftForTheNoteBefore(MakeDywa);
    EXPECT_GE(count.followed, 340);
    EXPECT_LE(count.wentBack, 37) << count.wentBack << " of " << count.followed;
}

// In a room whose low partials ring longest, the held note's fundamental keeps the half period
// repeating less clearly than 0.7 for a stretch more after an octave leap up, while it rises from one
// stretch to the next: the octave above is taken from 0.6 on there (the new note on the stretch after
// the leap's 196 of 1,440 times before, now 352).
TEST(DywaAudioSamplesAnalyzerTest, OctaveLeapUpInARoomWhoseLowPartialsRingLongestIsFollowedSooner) {
    const int followed = audiotest::OctaveLeapsUpInADampingRoomFollowedOnTheNextStretch(MakeDywa);
    EXPECT_GE(followed, 320) << followed << " of 1440";
}

// A held note whose fundamental and third harmonic are weak (a choir's "ah"): for a moment they
// grow weaker still, and the samples repeat at the half period almost as well as at the period
// (0.92 against 1). That moment is the held note, not its octave, also when the beat before it was
// kept as the held note over an octave jump (the fundamental and third harmonic fading in from
// nothing over it); a leap to the octave above the same held note is still taken at once.
TEST(DywaAudioSamplesAnalyzerTest, MomentOfAWeakerFundamentalInAHeldNoteIsNoOctaveLeap) {
    const std::vector<double> held = {0.3, 1, 0.3, 0.3, 0.1};
    const std::vector<double> weaker = {0.15, 1, 0.15, 0.3, 0.05};
    struct Row {
        const char* name;
        std::vector<double> heldAmplitudes;
        bool fadingInBefore;  // a beat whose fundamental and third harmonic fade in, before the moment
        int octavesUp;        // of the note sung after the held one
        std::vector<double> amplitudes;
        bool halfPeriodRepeatsAsWell;
    };
    for (const Row& row : {Row{"weaker fundamental", held, false, 0, weaker, true},
                           Row{"weaker fundamental after a beat kept over an octave jump",
                               {0.35, 1, 0.35, 0.3, 0.1},
                               true,
                               0,
                               weaker,
                               true},
                           Row{"leap to the octave", held, false, 1, held, false}}) {
        int notes = 0;
        int right = 0;
        int fixtureAsIntended = 0;
        for (int midiNote = 45; midiNote <= 67; ++midiNote) {
            DywaAudioSamplesAnalyzer analyzer(44100, 2048);
            for (unsigned beat = 0; beat < 4; ++beat) {
                std::vector<float> samples =
                    MixedTones(audiotest::NoteFrequency(midiNote), row.heldAmplitudes, beat + 1);
                ASSERT_EQ(analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5), PitchEvent(midiNote)) << midiNote;
            }
            if (row.fadingInBefore) {
                std::vector<float> fadingIn(2048);
                const double phasePerSample = 2 * std::numbers::pi * audiotest::NoteFrequency(midiNote) / 44100;
                for (std::size_t i = 0; i < fadingIn.size(); ++i) {
                    const double phase = phasePerSample * static_cast<double>(i);
                    const double odd = 0.15 * static_cast<double>(i) / static_cast<double>(fadingIn.size());
                    fadingIn[i] =
                        static_cast<float>(0.12 * (odd * std::sin(phase) + std::sin(2 * phase + 0.7) +
                                                   odd * std::sin(3 * phase + 1.4) + 0.3 * std::sin(4 * phase + 2.1)));
                }
                ASSERT_EQ(analyzer.ProcessAudioSamples(fadingIn, 0, 2048, 1, 5), PitchEvent(midiNote)) << midiNote;
            }
            const int sung = midiNote + 12 * row.octavesUp;
            std::vector<float> samples = MixedTones(audiotest::NoteFrequency(sung), row.amplitudes, 9);
            PeriodVerifier verifier;
            verifier.Prepare(samples);
            const float period = static_cast<float>(44100 / audiotest::NoteFrequency(sung));
            fixtureAsIntended += (verifier.FindPeak(period / 2, 0.03f).periodicity >=
                                  0.9f * verifier.FindPeak(period, 0.03f).periodicity) == row.halfPeriodRepeatsAsWell;
            ++notes;
            right += analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5) == PitchEvent(sung);
        }
        EXPECT_EQ(fixtureAsIntended, notes) << row.name;
        EXPECT_EQ(right, notes) << row.name;
    }
}

// An octave leap up from a note with a clear fundamental in a reverberant room: the note before
// rings on under the new one (at a fifth of its level), so the samples repeat at twice the new
// period better than at it, and at its odd multiples worse, as with a weak fundamental. The new note
// is reported from its second beat on.
TEST(DywaAudioSamplesAnalyzerTest, OctaveLeapUpOverTheRingingNoteBeforeGivesTheNewNote) {
    const std::vector<double> clear = {1, 0.5, 0.3, 0.2};
    int leaps = 0;
    int right = 0;
    int repeatsBetterAtTwice = 0;
    for (int midiNote = 40; midiNote <= 60; ++midiNote) {
        DywaAudioSamplesAnalyzer analyzer(44100, 2048);
        for (unsigned beat = 0; beat < 4; ++beat) {
            std::vector<float> samples = MixedTones(audiotest::NoteFrequency(midiNote), clear, beat + 1);
            ASSERT_EQ(analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5), PitchEvent(midiNote)) << midiNote;
        }
        for (unsigned beat = 0; beat < 4; ++beat) {
            std::vector<float> samples = MixedTones(audiotest::NoteFrequency(midiNote + 12), clear, beat + 5,
                                                    audiotest::NoteFrequency(midiNote), clear, 0.22);
            PeriodVerifier verifier;
            verifier.Prepare(samples);
            const float period = static_cast<float>(44100 / audiotest::NoteFrequency(midiNote + 12));
            repeatsBetterAtTwice +=
                verifier.FindPeak(2 * period, 0.03f).periodicity > verifier.FindPeak(period, 0.03f).periodicity;
            const auto result = analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
            if (beat > 0) {
                ++leaps;
                right += result == PitchEvent(midiNote + 12);
            }
        }
    }
    EXPECT_GE(repeatsBetterAtTwice, 4 * 21 * 9 / 10) << "the fixture shows the fault";
    EXPECT_EQ(right, leaps);
}

// A choir singing an "a" in pink noise at 10 dB below it, holding each note from B2 to C5 for six
// beats: on a quarter of the stretches the wavelet's levels agree on no period of the note (mostly
// that of a harmonic at the formants, five or more times shorter), so that neither the period found
// nor its fractions nor its double is the note's, and before long the held note was lost as well.
// The samples still repeat at the note's period: the note is reported on nearly every beat.
TEST(DywaAudioSamplesAnalyzerTest, ChoirNoteInNoiseIsFoundWhereTheWaveletHearsAnotherPeriod) {
    int beats = 0;
    int right = 0;
    int unpitched = 0;
    int waveletMisses = 0;
    for (int midiNote = 47; midiNote <= 72; ++midiNote) {
        const double f0 = audiotest::NoteFrequency(midiNote);
        DywaAudioSamplesAnalyzer analyzer(44100, 2048);
        for (unsigned beat = 0; beat < 6; ++beat) {
            std::vector<float> samples =
                audiotest::ChoirInNoise(f0, VowelA(f0), static_cast<unsigned>(midiNote) * 10 + beat, 0.32);
            DywaPitchTracker wavelet;
            const float waveletPitch = wavelet.ComputeWaveletPitch(samples, 0, 2048);
            waveletMisses += !(waveletPitch > 0) || analyzer.GetMidiNoteForFrequency(waveletPitch) != midiNote;
            const auto result = analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
            ++beats;
            right += result == PitchEvent(midiNote);
            unpitched += !result.has_value();
        }
    }
    EXPECT_GE(waveletMisses, beats / 5) << "the fixture shows the fault";
    EXPECT_EQ(unpitched, 0);
    EXPECT_GE(right, beats * 95 / 100) << right << " of " << beats;
}

// A choir's held note in pink noise whose fundamental and third harmonic fade for a moment to 8 %
// of its second harmonic: the samples then repeat at the half period only 0.015 to 0.045 worse than
// at the period, in noise that lowers both. That moment is the held note, not its octave, also where
// the held note's fundamental is so weak that it repeats at its half period clearly (0.7 and more)
// all along, as a note building up at the octave would (before, a quarter of the moments of the
// first held note and a third to a half of those of the second came out an octave high).
TEST(DywaAudioSamplesAnalyzerTest, MomentOfANearlyVanishedFundamentalInNoiseIsNoOctaveLeap) {
    const std::vector<double> moment = {0.08, 1, 0.08, 0.3, 0.03};
    for (const std::vector<double>& held :
         {std::vector<double>{0.3, 1, 0.3, 0.3, 0.1}, std::vector<double>{0.2, 1, 0.2, 0.3, 0.07}}) {
        for (const double noiseToSignal : {0.1, 0.2}) {
            int notes = 0;
            int right = 0;
            for (int midiNote = 45; midiNote <= 67; ++midiNote) {
                DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                for (unsigned beat = 0; beat < 4; ++beat) {
                    std::vector<float> samples =
                        audiotest::ChoirInNoise(audiotest::NoteFrequency(midiNote), held, beat + 1, noiseToSignal);
                    ASSERT_EQ(analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5), PitchEvent(midiNote)) << midiNote;
                }
                std::vector<float> samples =
                    audiotest::ChoirInNoise(audiotest::NoteFrequency(midiNote), moment, 9, noiseToSignal);
                ++notes;
                right += analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5) == PitchEvent(midiNote);
            }
            EXPECT_EQ(right, notes) << "fundamental " << held[0] << ", noise " << noiseToSignal;
        }
    }
}

// A leap by a fifth up or down or a fourth down from a held note in a reverberant room: while the old
// note dies away (60 or 100 ms) under the new one, the two together repeat at their common period (an
// octave below the lower note of a fifth, two octaves below the higher note of a fourth), better than
// at either note; with 100 ms a third of the stretches after the leap come out there on their own. The new
// note is reported from the second beat of the leap on (a fifth down, three times the held period, is
// also the octave below of a twelfth down: before, that leap was not looked for).
TEST(DywaAudioSamplesAnalyzerTest, LeapThroughTheReverberationOfTheHeldNoteGivesTheNewNoteNotTheirCommonPeriod) {
    constexpr int Beat = 2048;
    constexpr int LeapBeat = 4;
    constexpr int Beats = 7;
    for (const int reverberationMillis : {60, 100}) {
        int leaps = 0;
        int aloneAtTheCommonPeriod = 0;
        int followed = 0;
        for (const int interval : {7, -5, -7}) {
            for (int fromMidiNote = 50; fromMidiNote <= 59; fromMidiNote += 3) {
                const int toMidiNote = fromMidiNote + interval;
                // An octave below the lower note of a fifth, two octaves below the higher note of a fourth.
                const int commonMidiNote = std::min(fromMidiNote, toMidiNote) - (interval == -5 ? 19 : 12);
                const std::vector<float> samples = audiotest::LeapInAReverberantRoom(
                    audiotest::NoteFrequency(fromMidiNote), audiotest::NoteFrequency(toMidiNote), reverberationMillis,
                    LeapBeat, Beats);
                const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
                for (int beat = 0; beat < LeapBeat; ++beat) {
                    ASSERT_EQ(results[static_cast<std::size_t>(beat)], PitchEvent(fromMidiNote)) << fromMidiNote;
                }
                bool isFollowed = true;
                for (int beat = LeapBeat + 1; beat < Beats; ++beat) {
                    isFollowed = results[static_cast<std::size_t>(beat)] == PitchEvent(toMidiNote) && isFollowed;
                    const std::vector<float> stretch(samples.begin() + beat * Beat,
                                                     samples.begin() + (beat + 1) * Beat);
                    aloneAtTheCommonPeriod += AnalyseStretches(stretch)[0] == PitchEvent(commonMidiNote);
                }
                ++leaps;
                followed += isFollowed;
            }
        }
        if (reverberationMillis == 100) {
            EXPECT_GE(aloneAtTheCommonPeriod, leaps / 2) << "the fixture shows the fault";
        }
        EXPECT_EQ(followed, leaps) << "reverberation " << reverberationMillis << " ms";
    }
}

// The same leaps, and a fourth up, from each note from A2 to E4 through a longer reverberation (200 or
// 300 ms; audiotest::LeapsThroughTheReverberation): for several beats the note before rings on about as loud as the new
// one, and the stretches repeat at the common period better than at either note, which has no fundamental in the
// spectrum. From the second stretch after the leap on, the new note is reported on two thirds of the stretches or more
// and the common period on hardly any: a fifth up through 200 and 300 ms gives the new note on 63 and 62 of 80
// stretches (before, 12 and 11, and the common period on 68 and 69), a fifth down on 63 and 60 (before, 32 and 28; the
// common period on 42 and 44), a fourth up and down on 71 to 79.
TEST(DywaAudioSamplesAnalyzerTest, LeapThroughALongReverberationGivesTheNewNoteNotTheirCommonPeriod) {
    for (const int reverberationMillis : {200, 300}) {
        for (const int interval : {7, -7, 5, -5}) {
            const audiotest::LeapCount leaps =
                audiotest::LeapsThroughTheReverberation(MakeDywa, interval, reverberationMillis);
            EXPECT_GE(leaps.right, leaps.stretches * 2 / 3) << "interval " << interval << ", " << reverberationMillis
                                                            << " ms: " << leaps.right << " of " << leaps.stretches;
            EXPECT_LE(leaps.atTheCommonPeriod, leaps.stretches / 10)
                << "interval " << interval << ", " << reverberationMillis << " ms: " << leaps.atTheCommonPeriod;
        }
    }
}

// The same through 200 and 300 ms for the steps whose common period with the held note is a fifth of
// the held note's frequency (two octaves and a major third below it): a major third down, a minor
// third up and a major sixth down. The common period has no fundamental, and its partial that is
// the new note sounds (its 4th, 6th or 3rd): the new note is reported on 428 of the 480 stretches
// from the second after the leap on, the common period on 2 (before, 396 and 18).
TEST(DywaAudioSamplesAnalyzerTest, LeapByAThirdOrASixthThroughALongReverberationGivesTheNewNote) {
    int stretches = 0;
    int atTheCommonPeriod = 0;
    for (const int reverberationMillis : {200, 300}) {
        for (const int interval : {-4, 3, -9}) {
            const audiotest::LeapCount leaps =
                audiotest::LeapsThroughTheReverberation(MakeDywa, interval, reverberationMillis);
            EXPECT_GE(leaps.right, leaps.stretches * 2 / 3) << "interval " << interval << ", " << reverberationMillis
                                                            << " ms: " << leaps.right << " of " << leaps.stretches;
            stretches += leaps.stretches;
            atTheCommonPeriod += leaps.atTheCommonPeriod;
        }
    }
    EXPECT_LE(atTheCommonPeriod, stretches / 100) << atTheCommonPeriod << " of " << stretches;
}

// Leaps down by a fifth from each note from A2 to G4 (audiotest::LeapsDownByAFifthAtTheCommonPeriod), a
// quarter or three eighths into a stretch, through 100, 150 and 200 ms of reverberation, two voices with
// a clear fundamental: the stretch the leap is in can come out as neither note (a blend, taken as a leap), and the next
// ones at the common period of the note left and the new one (an octave below the new note), which is no multiple of
// that blend. Just after a leap the common period is looked for below the note before as well: no note comes out there
// on two stretches or more (before, one note in each of the twelve rooms and voices but two).
TEST(DywaAudioSamplesAnalyzerTest, LeapDownByAFifthAfterABlendedStretchGivesNoCommonPeriod) {
    const int leaps = audiotest::LeapsDownByAFifthAtTheCommonPeriod(MakeDywa, {100, 150, 200}, {512, 768});
    EXPECT_EQ(leaps, 0);
}

// Leaps by a fifth up and down through 150 ms of reverberation, a voice whose fundamental carries most
// of its energy (audiotest::LeapsThroughTheReverberation): in the blended stretches after the leap the
// estimate of the new note moves by a little from one stretch to the next, and that move made the new
// note its own note before, so that the rules just after a leap no longer knew the note left ringing.
// The common period of the two notes is no longer reported, and the new note on five eighths of the
// stretches from the second after the leap on or more (before, a fifth up: 48 of 80 right, 12 at the
// common period; down: 45 and 4).
TEST(DywaAudioSamplesAnalyzerTest,
     LeapByAFifthOfAVoiceWithAStrongFundamentalThroughTheReverberationGivesNoCommonPeriod) {
    for (const int interval : {7, -7}) {
        const audiotest::LeapCount leaps =
            audiotest::LeapsThroughTheReverberation(MakeDywa, interval, 150, {1, 0.3, 0.1});
        EXPECT_EQ(leaps.atTheCommonPeriod, 0) << "interval " << interval;
        EXPECT_GE(leaps.right, leaps.stretches * 5 / 8) << "interval " << interval << ": " << leaps.right;
    }
}

// Leaps up by a major third and a fourth through 100 ms of reverberation, both notes with their 2nd
// partial stronger than their fundamental (audiotest::LeapsThroughTheReverberation): the ringing note's
// strong 2nd partial repeats at the period a fifth below it too, and their common period comes out
// there, the octave below of the new note, which the held note is then kept at over the jump up to
// the new note (it repeats at its half period as a voice with a weak fundamental does). That period
// has neither a fundamental nor a 5th partial in the spectrum: from the second stretch after the
// leap on, the new note is reported on nine tenths of the stretches (before, 63 and 65 of 80).
TEST(DywaAudioSamplesAnalyzerTest, LeapUpByAThirdOrAFourthFromAStrongSecondPartialThroughTheReverberationIsFollowed) {
    for (const int interval : {4, 5}) {
        const audiotest::LeapCount leaps =
            audiotest::LeapsThroughTheReverberation(MakeDywa, interval, 100, {0.6, 1, 0.5, 0.3, 0.2});
        EXPECT_GE(leaps.right, leaps.stretches * 9 / 10) << "interval " << interval << ": " << leaps.right;
    }
}

// Leaps down by an octave and a fifth to a note whose 2nd partial is the strongest and whose
// fundamental stands clear at a fifth of it (audiotest::LeapsDownAnOctaveAndAFifthToAWeakFundamental),
// dry and through 60 and 150 ms of reverberation: the later half of each stretch repeats at the new
// note's half period better than at the note before, as at the common period of a fifth down from
// that note, but the common period has no fundamental of its own and this note's sounds. Every
// stretch from the second after the leap on gives the new note (before, two thirds of them gave the
// note a fifth below the note before: 24 of 36 on each timbre and room).
TEST(DywaAudioSamplesAnalyzerTest, LeapDownAnOctaveAndAFifthToANoteWhoseFundamentalSoundsIsFollowed) {
    for (const std::vector<double>& amplitudes : {std::vector<double>{0.2, 1, 0.3, 0.5, 0.1, 0.3},
                                                  std::vector<double>{0.2, 1, 0.25, 0.6, 0.15, 0.3, 0.1, 0.2}}) {
        for (const int reverberationMillis : {5, 60, 150}) {
            const audiotest::LeapCount leaps =
                audiotest::LeapsDownAnOctaveAndAFifthToAWeakFundamental(MakeDywa, reverberationMillis, amplitudes);
            EXPECT_EQ(leaps.right, leaps.stretches)
                << amplitudes.size() << " partials, " << reverberationMillis << " ms: " << leaps.atTheCommonPeriod
                << " at the fifth below the note before";
        }
    }
}

// Leaps down by an octave, a twelfth and two octaves to notes whose fundamental is 40 dB below their
// strongest partial (audiotest::LeapsDownToNotesWithoutTheirFundamental): the new note has no
// fundamental in the spectrum, as the common period of a fifth or a fourth has none, but it keeps its
// 5th and 7th partials, which that period lacks. Every stretch from the second after the leap on gives
// the new note (with the fundamental alone asked, none did: the note before was kept all along).
TEST(DywaAudioSamplesAnalyzerTest, LeapDownToANoteWithoutItsFundamentalIsFollowed) {
    for (const int interval : {-12, -19, -24}) {
        const audiotest::LeapCount leaps = audiotest::LeapsDownToNotesWithoutTheirFundamental(MakeDywa, interval);
        EXPECT_EQ(leaps.right, leaps.stretches) << "interval " << interval;
    }
}

// A leap by a fourth up or down or a fifth up from a note with a clear fundamental through 100 ms of
// reverberation, in pink noise: on many leaps the first stretch after it comes out within a half-tone
// of the new note (the note before still blended into its estimate), and the next ones repeat best
// at the common period of the two notes, which is no whole multiple of that first estimate. Once
// the first stretch has given a note near the new one, no later stretch is an octave or more off it
// (before, two fifths of these leaps gave the common period on a later stretch).
TEST(DywaAudioSamplesAnalyzerTest, FirstEstimateOfALeapNearTheNewNoteIsFollowedByItNotByTheCommonPeriod) {
    const audiotest::FirstEstimatedLeaps leaps = audiotest::LeapsFirstEstimatedNearTheNewNote(MakeDywa, 1);
    EXPECT_GE(leaps.nearAtOnce, 30) << "the fixture shows the fault";
    EXPECT_EQ(leaps.thenOctavesOff, 0) << "of " << leaps.nearAtOnce << " leaps";
}

// A step by a half-tone or a whole tone, up or down, with the note before dying away over 40 or 60 ms
// at the start of the stretch: the estimate of the whole stretch blends the two notes and lies
// between them. The later half of the stretch holds the new note nearly alone and repeats at least
// as clearly: the new note is reported for the first stretch of the step (before, a third of them
// gave the note before).
TEST(DywaAudioSamplesAnalyzerTest, StepWithTheNoteBeforeDyingAwayGivesTheNewNoteAtOnce) {
    for (const int dyingAwayMillis : {40, 60}) {
        int steps = 0;
        int right = 0;
        for (const int step : {1, -1, 2, -2}) {
            for (int fromMidiNote = 45; fromMidiNote <= 72; fromMidiNote += 3) {
                const int toMidiNote = fromMidiNote + step;
                const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(
                    audiotest::LeapInAReverberantRoom(audiotest::NoteFrequency(fromMidiNote),
                                                      audiotest::NoteFrequency(toMidiNote), dyingAwayMillis, 3, 4));
                ASSERT_EQ(results[2], PitchEvent(fromMidiNote)) << fromMidiNote;
                ++steps;
                right += results[3] == PitchEvent(toMidiNote);
            }
        }
        EXPECT_GE(right, steps * 9 / 10) << dyingAwayMillis << " ms";
    }
}

// Such steps in a room (the note before dying away over 30 ms from a quarter into the stretch), dry
// and in pink noise at 0.6 of the voice, from notes held for four stretches: the later half of the
// first stretch holds the new note alone but, measured over half the samples, repeats a little less
// clearly than the whole stretch, which blends the two notes. Its estimate is still the more precise
// one (before, 482 of the 648 first stretches gave the new note, now 537).
TEST(DywaAudioSamplesAnalyzerTest, StepInARoomGivesTheNewNoteWhereTheLaterHalfRepeatsALittleLessClearly) {
    constexpr int Beat = 2048;
    const std::vector<std::vector<double>>& timbres = audiotest::ThreeTimbres();
    int steps = 0;
    int right = 0;
    for (const double noiseGain : {0.0, 0.6}) {
        for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
            for (int midiNote = 50; midiNote <= 76; ++midiNote) {
                for (const int step : {-2, -1, 1, 2}) {
                    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                    const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                        analyzer, audiotest::NotesInAReverberantRoom(
                                      {{midiNote + step, 0}, {midiNote, 4 * Beat + Beat / 4}}, 5 * Beat, 30, noiseGain,
                                      static_cast<unsigned>(midiNote * 13 + step) + timbre, timbres[timbre]));
                    ++steps;
                    right += results[4] == PitchEvent(midiNote);
                }
            }
        }
    }
    EXPECT_GE(right, steps * 4 / 5) << right << " of " << steps;
}

// What the first stretch of a new note gives, over steps of two to five half-tones up and down from
// notes held for four stretches (MIDI 50 to 74), the note before ringing on in a room (dying away over
// 80 or 150 ms) while the new one swells in over 30 ms from onsetInStretch samples into a stretch, dry
// and in pink noise at 0.3 of the voice, in the three timbres.
namespace {

struct FirstStretchesOfSteps {
    int steps = 0;
    int newNote = 0;
    int heldNote = 0;
    int between = 0;  // a note between the two
};

FirstStretchesOfSteps FirstStretchesOfStepsInARoom(int onsetInStretch) {
    constexpr int Beat = 2048;
    const std::vector<std::vector<double>>& timbres = audiotest::ThreeTimbres();
    FirstStretchesOfSteps count;
    for (const double noiseGain : {0.0, 0.3}) {
        for (const int reverberationMillis : {80, 150}) {
            for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
                for (int from = 50; from <= 74; from += 2) {
                    for (const int step : {-5, -4, -3, -2, 2, 3, 4, 5}) {
                        const int to = from + step;
                        DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                        const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                            analyzer, audiotest::NotesInAReverberantRoom(
                                          {{from, 0}, {to, 4 * Beat + onsetInStretch}}, 6 * Beat, reverberationMillis,
                                          noiseGain, static_cast<unsigned>(to * 13 + step) + timbre, timbres[timbre]));
                        EXPECT_EQ(results[3], PitchEvent(from)) << from << " to " << to;
                        const int found = results[4] ? results[4]->MidiNote() : -1;
                        ++count.steps;
                        count.newNote += found == to;
                        count.heldNote += found == from;
                        count.between += std::min(from, to) < found && found < std::max(from, to);
                    }
                }
            }
        }
    }
    return count;
}

}  // namespace

// With the new note from the start of the stretch, the stretch repeats best at a period between the
// two notes. With the held note cancelled, the new note is found (before, of 1,248 steps the first
// stretch gave the new note on 364 and a note between the two on 266; now on 609 and 73).
TEST(DywaAudioSamplesAnalyzerTest, StepWhileTheHeldNoteRingsOnGivesTheNewNoteNotOneBetween) {
    const FirstStretchesOfSteps count = FirstStretchesOfStepsInARoom(0);
    EXPECT_GE(count.newNote, count.steps * 2 / 5) << count.newNote << " of " << count.steps;
    EXPECT_LE(count.between, count.steps / 10) << count.between << " of " << count.steps;
}

// With the new note beginning a quarter into the stretch, the whole stretch still repeats best at the
// held note, which ends in its later half while the new note begins there. The held note cancelled,
// the new note is found (before, the first stretch gave the new note on 242 of the 1,248 steps and
// the held note on 526; now on 639 and 151).
TEST(DywaAudioSamplesAnalyzerTest, StepBegunWithinTheStretchGivesTheNewNoteNotTheHeldOne) {
    const FirstStretchesOfSteps count = FirstStretchesOfStepsInARoom(2048 / 4);
    EXPECT_GE(count.newNote, count.steps * 2 / 5) << count.newNote << " of " << count.steps;
    EXPECT_LE(count.heldNote, count.steps / 5) << count.heldNote << " of " << count.steps;
}

// A step by a major third or a fourth up, or a major third down, with the note before dying away
// over 40 ms at the start of the stretch, in pink noise: the whole stretch repeats at twice the new
// note's period about as well as at its period, and its estimate lies an octave below the new note,
// far below the note before. The first stretch of the step gives the new note, not its octave below,
// on all but a few steps (before, on a quarter of them the octave below).
TEST(DywaAudioSamplesAnalyzerTest, StepWithTheNoteBeforeDyingAwayGivesTheNewNoteNotItsOctaveBelow) {
    int steps = 0;
    int octaveBelow = 0;
    for (const int step : {4, 5, -4}) {
        for (int fromMidiNote = 45; fromMidiNote <= 72; ++fromMidiNote) {
            const int toMidiNote = fromMidiNote + step;
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(audiotest::LeapInAReverberantRoom(
                audiotest::NoteFrequency(fromMidiNote), audiotest::NoteFrequency(toMidiNote), 40, 3, 4, 0.2,
                static_cast<unsigned>(fromMidiNote)));
            ASSERT_EQ(results[2], PitchEvent(fromMidiNote)) << fromMidiNote;
            ++steps;
            octaveBelow += results[3] && results[3]->MidiNote() <= toMidiNote - 11;
        }
    }
    EXPECT_LE(octaveBelow, 2) << "of " << steps << " steps";
}

// A note held from C3 to G4 for 24 stretches in loud pink noise (its RMS 1.3 times the note's), three
// timbres: for a moment the noise makes a stretch repeat at twice the note's period better than at
// the period, clearly enough for a leap, while its later half still repeats at the note's period
// nearly as well (every multiple of a period does; a note sung an octave lower would not repeat at its
// half period). Fewer such moments are reported an octave below: 19 of 1,200 stretches (before, 31).
TEST(DywaAudioSamplesAnalyzerTest, MomentOfTheOctaveBelowAHeldNoteInNoiseIsFewerTimesTaken) {
    int octaveBelow = 0;
    for (const std::vector<double>& amplitudes :
         {std::vector<double>{1, 0.6, 0.4, 0.25, 0.1}, std::vector<double>{1, 0.3, 0.1},
          std::vector<double>{0.6, 1, 0.5, 0.3, 0.2}}) {
        for (int midiNote = 48; midiNote <= 67; ++midiNote) {
            constexpr int Stretches = 24;
            const std::vector<double> tone =
                audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote), amplitudes, 44100, 2048 * Stretches,
                                        static_cast<unsigned>(midiNote));
            const std::vector<double> noise =
                audiotest::PinkNoise(2048 * Stretches, static_cast<unsigned>(midiNote) * 7 + 1);
            std::vector<float> samples(tone.size());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<float>(0.3 * (tone[i] + 1.3 * noise[i]));
            }
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
            for (std::size_t stretch = 4; stretch < results.size(); ++stretch) {
                octaveBelow += results[stretch] == PitchEvent(midiNote - 12);
            }
        }
    }
    EXPECT_LE(octaveBelow, 22) << "of 1200 stretches";
}

// A3 held, then for one stretch a clear tone below the lowest sung note (40 to 60 Hz: mains hum, a
// knock on the phone), then A3 again, and later the low tone held: the moment is no leap taken at
// once (before, it was reported as C2, the nearest sung note, between two beats of A3); held, the
// low tone is reported as C2 from its second stretch on.
TEST(DywaAudioSamplesAnalyzerTest, MomentBelowTheSungRangeIsNotTakenAtOnce) {
    for (const double lowHz : {40.0, 50.0, 60.0}) {
        std::vector<float> samples;
        unsigned seed = 3;
        for (const double hz : {220.0, 220.0, 220.0, 220.0, lowHz, 220.0, 220.0, lowHz, lowHz, lowHz}) {
            for (const double sample : audiotest::HarmonicTone(hz, {1, 0.5, 0.3}, 44100, 2048, seed++)) {
                samples.push_back(static_cast<float>(0.3 * sample));
            }
        }
        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
        const std::vector<std::optional<PitchEvent>> expected{
            PitchEvent(57), PitchEvent(57), PitchEvent(57), PitchEvent(57), PitchEvent(57),
            PitchEvent(57), PitchEvent(57), PitchEvent(57), PitchEvent(36), PitchEvent(36)};
        EXPECT_EQ(results, expected) << lowHz << " Hz";
    }
}

// A note held from C4 to B4 in loud pink noise (its RMS 0.8 or 1.3 times the note's), then for one
// stretch a tone two octaves below it, then a major third up from the note held: in noise the first
// stretch of a step to the next note can come out that far below, as the common period of the two
// notes or the noise's own, and be taken as a leap down. Where the held note and the tone below were
// reported, the next note, a leap up of more than two octaves from there but a step from the note
// before, is reported from its first stretch (before, the post-processing refused that leap without
// a clear periodicity and reported the tone below again on every one of them).
TEST(DywaAudioSamplesAnalyzerTest, StepFromTheNoteBeforeAFarLeapDownInNoiseIsTakenAtOnce) {
    constexpr int Beat = 2048;
    for (const double noiseRms : {0.8, 1.3}) {
        int leaps = 0;
        int takenAtOnce = 0;
        for (int heldMidiNote = 60; heldMidiNote <= 71; ++heldMidiNote) {
            const int stepMidiNote = heldMidiNote + 4;
            std::vector<float> samples;
            unsigned seed = static_cast<unsigned>(heldMidiNote);
            for (const int midiNote : {heldMidiNote, heldMidiNote, heldMidiNote, heldMidiNote, heldMidiNote - 24,
                                       stepMidiNote, stepMidiNote}) {
                const std::vector<double> tone = audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote),
                                                                         {1, 0.6, 0.4, 0.25, 0.1}, 44100, Beat, seed);
                const std::vector<double> noise = audiotest::PinkNoise(Beat, seed++ * 31);
                for (int i = 0; i < Beat; ++i) {
                    samples.push_back(static_cast<float>(0.3 * (tone[i] + noiseRms * noise[i])));
                }
            }
            const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
            if (results[3] != PitchEvent(heldMidiNote) || results[4] != PitchEvent(heldMidiNote - 24)) {
                continue;
            }
            ++leaps;
            takenAtOnce += results[5] == PitchEvent(stepMidiNote);
        }
        EXPECT_GE(leaps, 10) << "noise RMS " << noiseRms << ": the fixture holds the note, then leaps down";
        EXPECT_EQ(takenAtOnce, leaps) << "noise RMS " << noiseRms;
    }
}

// A leap by a major third, a fourth, a fifth, a major sixth or an octave, up or down, or down by an
// octave and a fifth or two octaves, from a note held clean into loud white noise (its RMS 1.2 or 1.3
// times the note's): the samples repeat at the new note only about as well as the gate of a clear
// leap (ClearPeriodicity) or a little less, while the note before is gone. The new note is reported
// from the first stretch after the leap (before, the post-processing refused it there and reported
// the note before on most leaps, and on the sixths and octaves until the leaps taken at once reached
// beyond a fifth, and on the leaps down beyond an octave until they were taken too).
TEST(DywaAudioSamplesAnalyzerTest, LeapIntoNoiseFromAnEndedNoteIsTakenAtOnce) {
    const std::vector<double> amplitudes = {0.6, 1, 0.5, 0.3, 0.2};
    constexpr int Beat = 2048;
    for (const double noiseRms : {1.2, 1.3}) {
        // Leaps up to an octave, and leaps down beyond one (from higher notes, into the sung range).
        for (const bool beyondAnOctave : {false, true}) {
            const std::vector<int> intervals =
                beyondAnOctave ? std::vector<int>{-19, -24} : std::vector<int>{4, 5, 7, 9, 12, -4, -5, -7, -9, -12};
            const int lowestFromMidiNote = beyondAnOctave ? 64 : 48;
            int leaps = 0;
            int takenAtOnce = 0;
            for (const int interval : intervals) {
                for (int fromMidiNote = lowestFromMidiNote; fromMidiNote <= lowestFromMidiNote + 18;
                     fromMidiNote += 3) {
                    const int toMidiNote = fromMidiNote + interval;
                    const std::vector<double> before =
                        audiotest::HarmonicTone(audiotest::NoteFrequency(fromMidiNote), amplitudes, 44100, 5 * Beat, 3);
                    const std::vector<double> after =
                        audiotest::HarmonicTone(audiotest::NoteFrequency(toMidiNote), amplitudes, 44100, 5 * Beat, 5);
                    std::mt19937 random(static_cast<unsigned>(fromMidiNote * 13 + interval + 50));
                    std::vector<float> samples(5 * Beat);
                    for (std::size_t i = 0; i < samples.size(); ++i) {
                        const double white = (static_cast<double>(random()) / 4294967295.0 - 0.5) * std::sqrt(12.0);
                        samples[i] = static_cast<float>(0.2 * (i < 3 * Beat ? before[i] : after[i] + noiseRms * white));
                    }
                    const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
                    ASSERT_EQ(results[2], PitchEvent(fromMidiNote)) << fromMidiNote;
                    ++leaps;
                    takenAtOnce += results[3] == PitchEvent(toMidiNote);
                }
            }
            EXPECT_GE(takenAtOnce, leaps * 85 / 100)
                << "noise RMS " << noiseRms << (beyondAnOctave ? ", leaps down beyond an octave" : "");
        }
    }
}

// A leap a fifth up through 100 ms of reverberation, from every note of an octave and a half: on
// some of them the first stretch after the leap repeats best at the common period of the two notes,
// an octave below the note before. Taken as a clear leap there, it gave way to the new note from the
// third stretch of the leap on (before, a fifth of the leaps still gave the octave below the note
// before there); since the spectrum is asked whether that period has a fundamental of its own, no
// leap is taken there at all (before, 4 or more of the 20 were).
TEST(DywaAudioSamplesAnalyzerTest, LeapTakenAtTheCommonPeriodGivesWayToTheNewNote) {
    constexpr int LeapBeat = 4;
    constexpr int Beats = 8;
    int leaps = 0;
    int takenAtTheCommonPeriod = 0;
    int followed = 0;
    for (int fromMidiNote = 45; fromMidiNote <= 64; ++fromMidiNote) {
        const int toMidiNote = fromMidiNote + 7;
        const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(audiotest::LeapInAReverberantRoom(
            audiotest::NoteFrequency(fromMidiNote), audiotest::NoteFrequency(toMidiNote), 100, LeapBeat, Beats));
        ASSERT_EQ(results[LeapBeat - 1], PitchEvent(fromMidiNote)) << fromMidiNote;
        ++leaps;
        takenAtTheCommonPeriod += results[LeapBeat] == PitchEvent(fromMidiNote - 12);
        followed += std::all_of(results.begin() + LeapBeat + 2, results.end(),
                                [&](const auto& result) { return result == PitchEvent(toMidiNote); });
    }
    EXPECT_EQ(takenAtTheCommonPeriod, 0);
    EXPECT_EQ(followed, leaps);
}

// A step of a third (or a major sixth down) in a room whose reverberation dies away over 100 ms: the
// two notes ring together and share five or six times the period of one of them, which the analyzer
// leapt to and then held as a note, far below both. Taken for their common period on 332 and 389 of
// the 1,392 stretches after the step's (dry and in pink noise at 0.3) before, now 133 and 131.
TEST(DywaAudioSamplesAnalyzerTest, StepOfAThirdInAReverberantRoomGivesWayFromTheirCommonPeriodToTheNewNote) {
    int belowBoth = 0;
    int stretches = 0;
    for (const double noiseGain : {0.0, 0.3}) {
        const audiotest::CommonPeriodCount count = audiotest::StepsTakenForTheirCommonPeriod(MakeDywa, 100, noiseGain);
        belowBoth += count.belowBoth;
        stretches += count.stretches;
    }
    EXPECT_LE(belowBoth, 330) << belowBoth << " of " << stretches;
}

// A major third down in that room: the common period is five times the note before and four times
// the new note, and its half and third (twice and three times the new note's period) repeat about as
// well as the new note's own period. The shortest of the fractions that repeat about as well as the
// best is the new note (93 of the 696 stretches after the step's, dry and in noise, came out far
// below both before, now 53).
TEST(DywaAudioSamplesAnalyzerTest, MajorThirdDownInAReverberantRoomGivesTheNewNoteNotAMultipleOfIt) {
    int belowBoth = 0;
    for (const double noiseGain : {0.0, 0.3}) {
        belowBoth += audiotest::StepsTakenForTheirCommonPeriod(MakeDywa, 100, noiseGain, {-4}).belowBoth;
    }
    EXPECT_LE(belowBoth, 70) << belowBoth << " of 696";
}

// An octave leap up from a note with a clear fundamental in a room with a far wall: the note before
// ends within 30 ms, and 40 to 80 ms after the leap its echo comes back at half or 0.7 of its level,
// dying away over 60 ms. Under the new note the echo repeats at the old period about as strictly as
// the old note alone did. The new note, once reported, stays reported over the echo (before, most
// of these leaps went back to the old note for a beat).
TEST(DywaAudioSamplesAnalyzerTest, EchoOfTheNoteBeforeAnOctaveLeapUpIsNoReturnToIt) {
    constexpr int Beat = 2048;
    constexpr int LeapBeat = 4;
    constexpr int Beats = 8;
    const std::vector<double> amplitudes = {1, 0.4, 0.25, 0.1};
    int leaps = 0;
    int takenAtOnce = 0;
    int wentBack = 0;
    for (const double echoGain : {0.5, 0.7}) {
        for (const int delayMillis : {40, 60, 80}) {
            for (int fromMidiNote = 45; fromMidiNote <= 64; fromMidiNote += 2) {
                const int toMidiNote = fromMidiNote + 12;
                const std::vector<double> before =
                    audiotest::HarmonicTone(audiotest::NoteFrequency(fromMidiNote), amplitudes, 44100, Beat * Beats, 3);
                const std::vector<double> after =
                    audiotest::HarmonicTone(audiotest::NoteFrequency(toMidiNote), amplitudes, 44100, Beat * Beats, 5);
                const auto delay = static_cast<std::size_t>(delayMillis * 44100 / 1000);
                std::vector<float> samples(Beat * Beats);
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    const double t = (static_cast<double>(i) - LeapBeat * Beat) / 44100;
                    const double sinceEcho = t - delayMillis / 1000.0;
                    const double ending = t < 0 ? 1 : 0.2 * std::exp(-t / 0.03);
                    const double echo =
                        sinceEcho < 0 ? 0 : echoGain * std::exp(-sinceEcho / 0.06) * std::min(1.0, sinceEcho / 0.005);
                    const double swellingIn = t < 0 ? 0 : std::min(1.0, t / 0.01);
                    samples[i] =
                        static_cast<float>(0.3 * (ending * before[i] + (i >= delay ? echo * before[i - delay] : 0) +
                                                  swellingIn * after[i]));
                }
                const std::vector<std::optional<PitchEvent>> results = AnalyseStretches(samples);
                ASSERT_EQ(results[LeapBeat - 1], PitchEvent(fromMidiNote)) << fromMidiNote;
                ++leaps;
                takenAtOnce += results[LeapBeat] == PitchEvent(toMidiNote);
                const auto firstNew = std::find(results.begin() + LeapBeat, results.end(), PitchEvent(toMidiNote));
                wentBack += std::find(firstNew, results.end(), PitchEvent(fromMidiNote)) != results.end();
            }
        }
    }
    EXPECT_GE(takenAtOnce, leaps / 2) << "the fixture shows the fault";
    EXPECT_EQ(wentBack, 0) << "of " << leaps << " leaps";
}

// A choir singing an "a" on each note from C2 to D3, held for ten beats, clean and in pink noise: its
// partials at the formants (near 700 Hz) are far stronger than its fundamental, and on about a third
// of the beats the wavelet's levels agree on the period of one of them, two to three octaves above the
// note. The samples repeat at the note's period better: it is reported on nearly every beat (before,
// on a third of the beats and for most notes more than once, the formant's partial was).
TEST(DywaAudioSamplesAnalyzerTest, ChoirLowNoteIsNotTakenForAPartialAtItsFormants) {
    for (const double noiseToSignal : {0.0, 0.32}) {
        int beats = 0;
        int waveletFarAbove = 0;
        int farOff = 0;
        for (int midiNote = 36; midiNote <= 50; ++midiNote) {
            const double f0 = audiotest::NoteFrequency(midiNote);
            DywaAudioSamplesAnalyzer analyzer(44100, 2048);
            for (unsigned beat = 0; beat < 10; ++beat) {
                std::vector<float> samples =
                    audiotest::ChoirInNoise(f0, VowelA(f0), static_cast<unsigned>(midiNote) * 10 + beat, noiseToSignal);
                DywaPitchTracker wavelet;
                const float waveletPitch = wavelet.ComputeWaveletPitch(samples, 0, 2048);
                waveletFarAbove += waveletPitch > 3.75 * f0;
                const auto result = analyzer.ProcessAudioSamples(samples, 0, 2048, 1, 5);
                ++beats;
                farOff += result.has_value() && std::abs(result->MidiNote() - midiNote) >= 12;
            }
        }
        EXPECT_GE(waveletFarAbove, beats / 4) << "the fixture shows the fault, noise " << noiseToSignal;
        EXPECT_LE(farOff, beats / 10) << farOff << " of " << beats << ", noise " << noiseToSignal;
    }
}

// A choir holding a low note singing "a", whose formant moves onto the note's 4th partial for six
// stretches (audiotest::StretchesOffUnderAFormantOnTheFourthPartial): the 4th partial, two octaves
// up in tune, is where the periodicities cannot tell a formant from a leap sung to it
// (LeapUpByTwoOctavesOrMoreIsFollowed); the 3rd and 5th partials in the spectrum can. From C2 to E3,
// the voices 12 cents apart: before the partials were looked for, 23 and 11 of the 102 stretches were
// reported two octaves up, clean and in noise (now 3 and 0). From E2 to G3, the voices spread to ±40
// cents in the moment so that the held note's period no longer repeats clearly: with its period
// required to repeat, 17 and 14 of the 96 stretches were reported an octave or more off (now 9 and
// 10).
TEST(DywaAudioSamplesAnalyzerTest, ChoirLowNoteIsNotTakenForItsFourthPartialUnderTheFormant) {
    for (const double noiseToSignal : {0.0, 0.32}) {
        const audiotest::StretchCount close =
            audiotest::StretchesOffUnderAFormantOnTheFourthPartial(MakeDywa, noiseToSignal, 12, 36, 52);
        EXPECT_LE(close.off, close.stretches / 20)
            << close.off << " of " << close.stretches << ", noise " << noiseToSignal;
        const audiotest::StretchCount wide =
            audiotest::StretchesOffUnderAFormantOnTheFourthPartial(MakeDywa, noiseToSignal, 40, 40, 55);
        EXPECT_LE(wide.off, wide.stretches / 8)
            << wide.off << " of " << wide.stretches << ", spread 40 cents, noise " << noiseToSignal;
    }
}

// Leaps up by two octaves, two octaves and a third and two octaves and a fifth, in tune, from each
// note from E2 to G3, with the note before ringing on for 100 ms or not at all: the new note repeats
// at the held note's period as well, and the ringing adds to it there. The new note is reported from
// the third stretch of the leap on, as it was before formant partials were looked for.
TEST(DywaAudioSamplesAnalyzerTest, LeapUpByTwoOctavesOrMoreIsFollowed) {
    constexpr int LeapStretch = 4;
    constexpr int Stretches = 10;
    for (const int reverberationMillis : {1, 100}) {
        for (const int interval : {24, 28, 31}) {
            int followed = 0;
            for (int fromMidiNote = 40; fromMidiNote <= 55; ++fromMidiNote) {
                const int toMidiNote = fromMidiNote + interval;
                DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                    analyzer, audiotest::LeapInAReverberantRoom(
                                  audiotest::NoteFrequency(fromMidiNote), audiotest::NoteFrequency(toMidiNote),
                                  reverberationMillis, LeapStretch, Stretches, 0, static_cast<unsigned>(fromMidiNote),
                                  {1, 0.6, 0.4, 0.25, 0.1}));
                followed += std::all_of(results.begin() + LeapStretch + 2, results.end(),
                                        [&](const auto& result) { return result == PitchEvent(toMidiNote); });
            }
            EXPECT_GE(followed, interval == 31 ? 14 : 16)
                << "interval " << interval << ", reverberation " << reverberationMillis << " ms";
        }
    }
}

// A low note held from C2 to D3 whose stretch in the middle is, for a moment, a tone two octaves to
// two octaves and a ninth above it, all in loud pink noise: the samples repeat at the tone only fairly
// clearly, as they do at a partial at the formants of a low voice. The moment is not reported (before,
// it was taken as a clear leap nearly every time; two octaves in tune, the 4th partial, 9 of 15 times
// while it was taken wherever the samples repeat clearly); a leap up by two octaves or more that goes
// on is followed from its second stretch, or its third where the note before rings on
// (LeapUpByTwoOctavesOrMoreIsFollowed).
TEST(DywaAudioSamplesAnalyzerTest, MomentFarAboveTheHeldNoteInNoiseIsNotTakenAtOnce) {
    constexpr int Beat = 2048;
    constexpr int Stretches = 10;
    constexpr int MomentStretch = 6;
    int moments = 0;
    int taken = 0;
    for (const int above : {24, 25, 27, 29, 33}) {
        for (int midiNote = 36; midiNote <= 50; ++midiNote) {
            const std::vector<double> held = audiotest::HarmonicTone(
                audiotest::NoteFrequency(midiNote), {1, 0.6, 0.4, 0.25, 0.1}, 44100, Beat * Stretches, 3);
            const std::vector<double> high = audiotest::HarmonicTone(audiotest::NoteFrequency(midiNote + above),
                                                                     {1, 0.3}, 44100, Beat * Stretches, 5);
            const std::vector<double> noise = audiotest::PinkNoise(Beat * Stretches, static_cast<unsigned>(midiNote));
            std::vector<float> samples(Beat * Stretches);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const bool isMoment = i >= MomentStretch * Beat && i < (MomentStretch + 1) * Beat;
                samples[i] = static_cast<float>(0.3 * ((isMoment ? high[i] : held[i]) + noise[i]));
            }
            DywaAudioSamplesAnalyzer analyzer(44100, 2048);
            const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(analyzer, samples);
            ASSERT_EQ(results[MomentStretch - 1], PitchEvent(midiNote)) << midiNote;
            ++moments;
            taken += results[MomentStretch].has_value() && results[MomentStretch]->MidiNote() - midiNote >= 12;
        }
    }
    EXPECT_LE(taken, moments / 20) << taken << " of " << moments;
}

// The detuned voices of a choir meet in phase on the 2nd partial now and then, and for a moment it
// grows (here 6 times, by 16 dB) over a note with a weak fundamental: the samples repeat at its period
// and the note came out an octave high on that stretch (audiotest::MomentsOfAGrowingSecondPartial: 10
// of 96 stretches dry and 19 in noise). The held note's odd partials sound on as before: the moment
// is the held note. An octave leap up of the same voice, where they fade, is still followed on its
// first stretch.
TEST(DywaAudioSamplesAnalyzerTest, MomentOfAGrowingSecondPartialIsTheHeldNoteAndAnOctaveLeapIsNot) {
    for (const double noiseToSignal : {0.0, 0.3}) {
        const audiotest::MomentCount count = audiotest::MomentsOfAGrowingSecondPartial(MakeDywa, noiseToSignal);
        EXPECT_LE(count.octaveUp, noiseToSignal > 0 ? 8 : 2) << noiseToSignal;
        EXPECT_EQ(count.otherwiseOff, 0) << noiseToSignal;
        EXPECT_EQ(count.leapsFollowed, 16) << noiseToSignal;
    }
}

// In pink noise as loud as the voice (and louder) the energy of what does not repeat at the new
// period is mostly the noise's: it hardly falls after an octave leap up, the leap looked like a moment
// of the held note's 2nd partial and the new note came a stretch later on 14 of 120 leaps (59 followed
// from the second stretch after the leap; 73 before moments were looked for). The held note's
// fundamental or 3rd partial must stand out of the spectrum: noise fills it evenly.
TEST(DywaAudioSamplesAnalyzerTest, OctaveLeapUpInNoiseAsLoudAsTheVoiceIsNoMomentOfTheHeldNote) {
    int followed = 0;
    for (const auto& [reverberationMillis, noiseGain] : {std::pair{0, 1.5}, std::pair{60, 1.0}}) {
        for (const int leapSampleInStretch : {0, 512, 1024}) {
            followed +=
                audiotest::OctaveLeapsUpFollowed(MakeDywa, reverberationMillis, noiseGain, 6, leapSampleInStretch);
        }
    }
    EXPECT_GE(followed, 66) << followed << " of 120";
}

// Octave leaps up from each note from E2 to E4 in pink noise 1.8 times as loud as the voice, dry and
// in a room (30 ms), four timbres: the new note repeats less than clearly, and the post-processing
// took it for a moment of the held note's octave, so that the stretch after the leap's came out as the
// held note. Where the held period repeats no better than the new one, the held note's odd partials
// are gone and the leap is taken (the new note on that stretch 227 of 400 times before, now more
// than 260); held notes in that noise do not come out an octave up for it.
TEST(DywaAudioSamplesAnalyzerTest, OctaveLeapUpInLoudNoiseIsTakenWhereTheHeldPeriodRepeatsNoBetter) {
    const std::vector<std::vector<double>> timbres = {
        {0.3, 1, 0.8, 0.5, 0.4, 0.3, 0.2}, {1, 0.4, 0.25, 0.1}, {0.5, 1, 0.9, 0.4, 0.3}, {0.6, 1, 0.5, 0.3, 0.2}};
    constexpr int LeapStretch = 4;
    int leaps = 0;
    int followed = 0;
    int heldStretches = 0;
    int heldOctaveUp = 0;
    for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
        for (int midiNote = 40; midiNote <= 64; ++midiNote) {
            for (const int reverberationMillis : {0, 30}) {
                for (const int leapSampleInStretch : {0, 700}) {
                    const auto noiseSeed = static_cast<unsigned>(midiNote + 100 * timbre + leapSampleInStretch);
                    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                    const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                        analyzer, audiotest::LeapInAReverberantRoom(audiotest::NoteFrequency(midiNote),
                                                                    audiotest::NoteFrequency(midiNote + 12),
                                                                    reverberationMillis, LeapStretch, 8, 1.8, noiseSeed,
                                                                    timbres[timbre], leapSampleInStretch));
                    ++leaps;
                    followed += results[LeapStretch + 1] == PitchEvent(midiNote + 12);
                }
            }
            DywaAudioSamplesAnalyzer analyzer(44100, 2048);
            const double f0 = audiotest::NoteFrequency(midiNote);
            const std::vector<std::optional<PitchEvent>> held = audiotest::AnalyseStretches(
                analyzer, audiotest::LeapInAReverberantRoom(
                              f0, f0, 0, 12, 12, 1.8, static_cast<unsigned>(midiNote * 7) + timbre, timbres[timbre]));
            heldStretches += static_cast<int>(held.size());
            heldOctaveUp += static_cast<int>(std::count(held.begin(), held.end(), PitchEvent(midiNote + 12)));
        }
    }
    EXPECT_GE(followed, 260) << followed << " of " << leaps;
    EXPECT_LE(heldOctaveUp, 2) << heldOctaveUp << " of " << heldStretches;
}

// Low notes held from G2 to G4 in pink noise 1.2 to 1.8 times as loud as the voice, four timbres: the
// later half of a stretch can repeat at twice the note's period clearly for a moment (the noise is
// strongest at low frequencies), and its own wavelet took the octave below for a note begun within
// the stretch. A note sung there stands out of the spectrum, the noise does not: the held note goes
// on (stretches reported an octave low: 224 of 9,000 before, now 196). Octave leaps down begun
// within a stretch, through a room (80 ms) that keeps the note left ringing in the later half, dry
// and in noise up to 0.9, are reported on that stretch 720 times of 2,000 (732 before; 706 where the
// octave below was never looked for in the spectrum).
TEST(DywaAudioSamplesAnalyzerTest, HeldLowNoteInLoudNoiseIsNotTakenForItsOctaveBelow) {
    constexpr int Beat = 2048;
    const std::vector<std::vector<double>> timbres = {
        {1, 0.4, 0.25, 0.1}, {1, 0.6, 0.4, 0.3, 0.2}, {0.6, 1, 0.5, 0.3, 0.2}, {0.5, 1, 0.9, 0.4, 0.3}};
    int stretches = 0;
    int octaveBelow = 0;
    for (const double noiseGain : {1.2, 1.5, 1.8}) {
        for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
            for (int midiNote = 43; midiNote <= 67; ++midiNote) {
                DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                    analyzer,
                    audiotest::NotesInAReverberantRoom({{midiNote, 0}}, 30 * Beat, 0, noiseGain,
                                                       static_cast<unsigned>(midiNote * 5) + timbre, timbres[timbre]));
                stretches += static_cast<int>(results.size());
                octaveBelow += static_cast<int>(std::count(results.begin(), results.end(), PitchEvent(midiNote - 12)));
            }
        }
    }
    EXPECT_LE(octaveBelow, 205) << octaveBelow << " of " << stretches;
    int leaps = 0;
    int followed = 0;
    for (const double noiseGain : {0.0, 0.3, 0.6, 0.9}) {
        for (std::size_t timbre = 0; timbre < timbres.size(); ++timbre) {
            for (int midiNote = 50; midiNote <= 74; ++midiNote) {
                for (const int leapSampleInStretch : {256, 768, 1024, 1280, 1536}) {
                    DywaAudioSamplesAnalyzer analyzer(44100, 2048);
                    const std::vector<std::optional<PitchEvent>> results = audiotest::AnalyseStretches(
                        analyzer,
                        audiotest::NotesInAReverberantRoom(
                            {{midiNote, 0}, {midiNote - 12, 5 * Beat + leapSampleInStretch}}, 7 * Beat, 80, noiseGain,
                            static_cast<unsigned>(midiNote * 5 + leapSampleInStretch) + timbre, timbres[timbre]));
                    ++leaps;
                    followed += results[5] == PitchEvent(midiNote - 12);
                }
            }
        }
    }
    EXPECT_GE(followed, 712) << followed << " of " << leaps;
}

// What does not repeat at half the period of a note is its odd partials: x(t) − x(t + P/2) is twice
// them, of mean square 4 × a²/2 for a partial of amplitude a; at the period itself nothing is left.
TEST(PeriodVerifierTest, DifferenceEnergyIsTheEnergyOfWhatDoesNotRepeat) {
    constexpr double Period = 100;
    std::vector<float> samples(2048);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * std::numbers::pi * static_cast<double>(i) / Period;
        samples[i] = static_cast<float>(0.2 * std::sin(phase) + 0.5 * std::sin(2 * phase + 0.3));
    }
    PeriodVerifier verifier;
    verifier.Prepare(samples);
    for (const auto part : {PeriodVerifier::EPart::Whole, PeriodVerifier::EPart::LaterHalf}) {
        EXPECT_NEAR(verifier.DifferenceEnergyAt(Period / 2, part), 2 * 0.2 * 0.2, 0.004);
        EXPECT_NEAR(verifier.DifferenceEnergyAt(Period, part), 0, 0.002);
        EXPECT_EQ(verifier.DifferenceEnergyAt(1, part), -1);
        EXPECT_EQ(verifier.DifferenceEnergyAt(2000, part), -1);
    }
}
