#include "core/audio/CommonPeriod.h"

#include "SignalGenerator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace vocarix {
namespace {

struct Tone {
    double f0;
    std::vector<double> amplitudes;
    double rms = 1;
};

// A case of the tables below: tones mixed with noise (see Mix), and what is expected of them.
struct MixCase {
    const char* name;
    std::vector<Tone> tones;
    double noiseGain;
    bool expected;
};

// The sum of harmonic tones and pink noise (RMS about 1) at noiseGain.
std::vector<float> Mix(const std::vector<Tone>& tones, double noiseGain) {
    std::vector<double> mix = audiotest::PinkNoise(2048, 11);
    for (double& sample : mix) {
        sample *= noiseGain;
    }
    unsigned seed = 3;
    for (const Tone& tone : tones) {
        const std::vector<double> samples = audiotest::HarmonicTone(tone.f0, tone.amplitudes, 44100, 2048, seed++);
        for (std::size_t i = 0; i < mix.size(); ++i) {
            mix[i] += tone.rms * samples[i];
        }
    }
    std::vector<float> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        samples[i] = static_cast<float>(0.1 * mix[i]);
    }
    return samples;
}

// Asked at C4 with G5 held (three times C4): a C4 sung with its 2nd partial the strongest sounds with
// its fundamental, dry, under a G5 ringing on twice as loud (its partials are not the ones the
// fundamental is weighed against), and in pink noise at 10 dB below it; C5 and
// G5 together (their common period is C4) have none, dry or in that noise, nor has silence.
TEST(CommonPeriodTest, FundamentalSoundsWhereANoteIsSungAtThePeriodNotWhereTwoNotesShareIt) {
    const double c4 = audiotest::NoteFrequency(60);
    const double c5 = audiotest::NoteFrequency(72);
    const double g5 = audiotest::NoteFrequency(79);
    const std::vector<double> sung{0.2, 1, 0.3, 0.5, 0.1, 0.3};
    const std::vector<double> voice{1, 0.5, 0.3, 0.2};
    for (const MixCase& row :
         {MixCase{"C4 sung", {{c4, sung}}, 0, true},
          MixCase{"C4 sung under a G5 ringing twice as loud", {{c4, sung}, {g5, voice, 2}}, 0, true},
          MixCase{"C4 sung in noise", {{c4, sung}}, 0.32, true},
          MixCase{"C5 and G5", {{c5, voice}, {g5, voice}}, 0, false},
          MixCase{"C5 and G5 in noise", {{c5, voice}, {g5, voice}}, 0.45, false}, MixCase{"silence", {}, 0, false}}) {
        SpectrumProbe probe(2048);
        probe.Prepare(Mix(row.tones, row.noiseGain));
        EXPECT_EQ(CommonPeriod::FundamentalSounds(probe, c4 / 44100, 3), row.expected) << row.name;
    }
}

// Asked at E3: a choir's E3 whose 2nd partial has grown far above the others keeps its fundamental
// and 3rd partial standing out of the spectrum, dry and in pink noise at 10 dB below it; the octave
// above alone (E4, none of E3's odd partials) has them in neither, nor has the noise alone, loud as
// it is at E3's fundamental.
TEST(CommonPeriodTest, OddPartialStandsOutWhereTheNoteSoundsNotWhereOnlyItsOctaveOrNoiseDoes) {
    const double e3 = audiotest::NoteFrequency(52);
    const std::vector<double> grown{0.1, 1, 0.1, 0.15, 0.02};
    const std::vector<double> voice{1, 0.5, 0.3, 0.2};
    for (const MixCase& row :
         {MixCase{"E3, its 2nd partial grown", {{e3, grown}}, 0, true},
          MixCase{"E3, its 2nd partial grown, in noise", {{e3, grown}}, 0.32, true},
          MixCase{"E4", {{2 * e3, voice}}, 0, false}, MixCase{"E4 in noise", {{2 * e3, voice}}, 0.32, false},
          MixCase{"noise", {}, 1, false}}) {
        SpectrumProbe probe(2048);
        probe.Prepare(Mix(row.tones, row.noiseGain));
        EXPECT_EQ(CommonPeriod::OddPartialStandsOut(probe, e3 / 44100), row.expected) << row.name;
    }
}

// Asked at E3 under a held E4: E3 sung stands out, dry, in pink noise at 10 dB below it, with its
// fundamental left out (its 3rd partial stands out), and with a weak 3rd partial while the fundamental
// of a B3 rings on halfway up to its 2nd partial (its own stands above the spectrum an octave below);
// E4 alone has neither, dry or in noise up to as loud as it, nor has the noise alone, which is
// strongest at the low frequencies.
TEST(CommonPeriodTest, OctaveBelowStandsOutWhereItIsSungNotWhereOnlyTheHeldNoteAndNoiseAre) {
    const double e3 = audiotest::NoteFrequency(52);
    const double b3 = audiotest::NoteFrequency(59);
    const std::vector<double> sung{0.6, 1, 0.5, 0.3, 0.2};
    const std::vector<double> weakThird{0.6, 1, 0.02, 0.3, 0.2};
    const std::vector<double> ringing{1, 0.02};
    const std::vector<double> noFundamental{0, 1, 0.8, 0.4};
    const std::vector<double> voice{1, 0.5, 0.3, 0.2};
    for (const MixCase& row :
         {MixCase{"E3 under E4", {{e3, sung}, {2 * e3, voice}}, 0, true},
          MixCase{"E3 under E4 in noise", {{e3, sung}, {2 * e3, voice}}, 0.32, true},
          MixCase{"E3 without its fundamental under E4", {{e3, noFundamental}, {2 * e3, voice}}, 0, true},
          MixCase{"E3 of a weak 3rd partial under E4, B3 ringing on",
                  {{e3, weakThird}, {2 * e3, voice}, {b3, ringing}},
                  0,
                  true},
          MixCase{"E4", {{2 * e3, voice}}, 0, false}, MixCase{"E4 in noise", {{2 * e3, voice}}, 0.32, false},
          MixCase{"E4 in noise as loud", {{2 * e3, voice}}, 1, false}, MixCase{"noise", {}, 1, false}}) {
        SpectrumProbe probe(2048);
        probe.Prepare(Mix(row.tones, row.noiseGain));
        EXPECT_EQ(CommonPeriod::OctaveBelowStandsOut(probe, e3 / 44100), row.expected) << row.name;
    }
}

// Asked at E3 just after an octave leap down from E4: E3 sung with its 2nd partial the strongest has
// its 3rd partial, dry, under E4 ringing on as loud, and in pink noise at 10 dB below it; E4 alone
// has none of E3's odd partials, dry or in noise up to as loud as it, nor has the noise alone (loud
// enough at E3's 3rd partial, but standing out nowhere), and a low E3 left ringing in the room (its
// fundamental, the 3rd partial 30 dB down) has no 3rd partial that sounds.
TEST(CommonPeriodTest, ThirdPartialSoundsWhereTheNoteIsSungNotWhereOnlyItsOctaveOrItsRingingIs) {
    const double e3 = audiotest::NoteFrequency(52);
    const std::vector<double> sung{0.3, 1, 0.8, 0.5, 0.4};
    const std::vector<double> voice{1, 0.5, 0.3, 0.2};
    const std::vector<double> ringing{1, 0.3, 0.03};
    for (const MixCase& row :
         {MixCase{"E3", {{e3, sung}}, 0, true}, MixCase{"E3 under E4", {{e3, sung}, {2 * e3, voice}}, 0, true},
          MixCase{"E3 in noise", {{e3, sung}}, 0.32, true}, MixCase{"E4", {{2 * e3, voice}}, 0, false},
          MixCase{"E4 in noise", {{2 * e3, voice}}, 0.32, false},
          MixCase{"E4 in noise as loud", {{2 * e3, voice}}, 1, false}, MixCase{"noise", {}, 1, false},
          MixCase{"E3 ringing under E4", {{e3, ringing, 0.5}, {2 * e3, voice}}, 0, false}}) {
        SpectrumProbe probe(2048);
        probe.Prepare(Mix(row.tones, row.noiseGain));
        EXPECT_EQ(CommonPeriod::ThirdPartialSounds(probe, e3 / 44100), row.expected) << row.name;
    }
}

}  // namespace
}  // namespace vocarix
