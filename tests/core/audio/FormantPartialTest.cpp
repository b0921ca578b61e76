#include "core/audio/FormantPartial.h"

#include "SignalGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace vocarix {
namespace {

std::vector<float> Tone(double f0, const std::vector<double>& amplitudes) {
    const std::vector<double> tone = audiotest::HarmonicTone(f0, amplitudes, 44100, 2048, 7);
    return std::vector<float>(tone.begin(), tone.end());
}

// A held C3 whose 4th partial carries most of the energy: with its 3rd and 5th partials a tenth of it,
// they sound next to the 4th; without them, or a little weaker than the levels asked for, they do not;
// nor do they in silence, nor at five times the note, where the 5th partial is the one found.
TEST(FormantPartialTest, HeldNotePartialsSoundNextToThePartialFound) {
    const double c3 = audiotest::NoteFrequency(48) / 44100;
    struct Row {
        const char* name;
        std::vector<double> amplitudes;
        double partialFound;  // times the held note
        bool sound;
    };
    for (const Row& row :
         {Row{"3rd and 5th a third of the 4th", {0.05, 0.05, 0.3, 1, 0.3, 0.05}, 4, true},
          Row{"3rd and 5th a tenth of the 4th", {0.02, 0.02, 0.12, 1, 0.1, 0.02}, 4, true},
          Row{"3rd a fifteenth", {0.02, 0.02, 0.066, 1, 0.3, 0.02}, 4, false},
          Row{"5th a thirtieth", {0.02, 0.02, 0.3, 1, 0.033, 0.02}, 4, false}, Row{"4th alone", {0, 0, 0, 1}, 4, false},
          Row{"found at the 5th", {0.05, 0.05, 0.3, 0.3, 1, 0.05}, 5, false}, Row{"silence", {}, 4, false}}) {
        SpectrumProbe probe(2048);
        probe.Prepare(row.amplitudes.empty() ? std::vector<float>(2048, 0.0f)
                                             : Tone(audiotest::NoteFrequency(48), row.amplitudes));
        EXPECT_EQ(FormantPartial::HeldNotePartialsSound(probe, c3, row.partialFound * c3), row.sound) << row.name;
    }
}

}  // namespace
}  // namespace vocarix
