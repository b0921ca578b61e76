/*
 * Checks the number conventions of MidiUtils against fixed tables and hand-worked values, from
 * naming and parsing notes to distances round the octave, song text pitches and halftone periods
 * in samples. The tests share no state and need no order among themselves. Within the last one,
 * the computed frequencies are the input for the delays.
 */
#include "core/audio/MidiUtils.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vocarix;

TEST(MidiUtilsTest, OctavesAndNames) {
    struct Row {
        int midiNote;
        int octave;
        int relativePitch;
        const char* absoluteName;
    };
    // The negative rows fit division that truncates towards zero: -13 / 12 - 1 = -2 and -13 % 12 =
    // -1. Such a pitch class has no letter, so its number precedes the octave: "-1" and "-2" give
    // "-1-2".
    const Row rows[] = {{60, 4, 0, "C4"},  {69, 4, 9, "A4"},  {21, 0, 9, "A0"},     {61, 4, 1, "C#4"},
                        {127, 9, 7, "G9"}, {0, -1, 0, "C-1"}, {-1, -1, -1, "-1-1"}, {-13, -2, -1, "-1-2"}};
    for (const Row& row : rows) {
        EXPECT_EQ(MidiUtils::GetOctave(row.midiNote), row.octave) << row.midiNote;
        EXPECT_EQ(MidiUtils::GetRelativePitch(row.midiNote), row.relativePitch) << row.midiNote;
        EXPECT_EQ(MidiUtils::GetAbsoluteName(row.midiNote), row.absoluteName) << row.midiNote;
    }
    EXPECT_EQ(MidiUtils::GetRelativeName(71), "B");
    EXPECT_EQ(MidiUtils::GetRelativeName(70), "A#");
}

TEST(MidiUtilsTest, ParsesAbsoluteNamesOfNotes21To127) {
    struct Row {
        const char* name;
        bool found;
        int midiNote;
    };
    // G#0 would be note 20, just below the lowest accepted note. A trailing space also makes a
    // name invalid.
    const Row rows[] = {{"a4", true, 69}, {"A4", true, 69},  {"c#4", true, 61}, {"A0", true, 21},  {"G9", true, 127},
                        {"H4", false, 0}, {"G#0", false, 0}, {"", false, 0},    {"C-1", false, 0}, {"A4 ", false, 0}};
    for (const Row& row : rows) {
        // Starting from -99 shows that a failed parse writes 0 instead of leaving the argument
        // alone.
        int midiNote = -99;
        EXPECT_EQ(MidiUtils::TryParseMidiNoteName(row.name, midiNote), row.found) << row.name;
        EXPECT_EQ(midiNote, row.midiNote) << row.name;
    }
}

TEST(MidiUtilsTest, PianoKeys) {
    int black = 0;
    for (int note = 60; note < 72; ++note) {
        EXPECT_NE(MidiUtils::IsBlackPianoKey(note), MidiUtils::IsWhitePianoKey(note)) << note;
        black += MidiUtils::IsBlackPianoKey(note) ? 1 : 0;
    }
    EXPECT_EQ(black, 5);
    EXPECT_TRUE(MidiUtils::IsBlackPianoKey(61));
    EXPECT_TRUE(MidiUtils::IsWhitePianoKey(64));
}

TEST(MidiUtilsTest, PitchDistances) {
    // Six halftones are equally far both ways; the tie goes to the way that wraps round, hence -6
    // for 0 to 6.
    EXPECT_EQ(MidiUtils::GetRelativePitchDistanceSigned(0, 6), -6);
    EXPECT_EQ(MidiUtils::GetRelativePitchDistanceSigned(6, 0), 6);
    EXPECT_EQ(MidiUtils::GetRelativePitchDistanceSigned(60, 62), 2);
    // Octaves are dropped first: from pitch class 11 to 0 is one step up, not eleven down.
    EXPECT_EQ(MidiUtils::GetRelativePitchDistanceSigned(71, 60), 1);
    EXPECT_EQ(MidiUtils::GetRelativePitchDistanceSigned(60, 71), -1);
    EXPECT_EQ(MidiUtils::GetRelativePitchDistance(0, 7), 5);
    EXPECT_EQ(MidiUtils::GetRelativePitchDistance(60, 74), 2);
}

TEST(MidiUtilsTest, NoteOnTheOctaveOfATarget) {
    EXPECT_EQ(MidiUtils::GetMidiNoteOnOctaveOfTargetMidiNote(62, 75), 74);
    // The result is the C nearest to the target, not the one in its octave: 72 is 2 away from 70,
    // while 60 is 10 away.
    EXPECT_EQ(MidiUtils::GetMidiNoteOnOctaveOfTargetMidiNote(48, 70), 72);
    EXPECT_EQ(MidiUtils::GetMidiNoteOnOctaveOfTargetMidiNote(71, 60), 59);

    // A negative note has a negative remainder: the pitch class cannot match, which is logged.
    audiotest::ConsoleCapture console;
    EXPECT_EQ(MidiUtils::GetMidiNoteOnOctaveOfTargetMidiNote(-1, 60), 59);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].type, EConsoleLogType::Error);
    EXPECT_EQ(console.Entries()[0].message,
              "The midiNote rounded to the targetMidiNote differs not only in the octave but also in pitch. This "
              "should never happen: midiNote -1, targetMidiNote: 60, displayed: 59");
}

TEST(MidiUtilsTest, SongTextPitches) {
    EXPECT_EQ(MidiUtils::GetChorvexTxtPitch(60), 0);
    EXPECT_EQ(MidiUtils::GetChorvexTxtPitch(57), -3);
    EXPECT_EQ(MidiUtils::GetMidiNotePitch(12), 72);
}

TEST(MidiUtilsTest, HalftoneFrequenciesAndDelays) {
    // Index i holds note 30 + i, so index 39 is note 69 and index 51 the A an octave higher.
    const std::vector<float> frequencies = MidiUtils::PrecalculateHalftoneFrequencies(30, 61);
    ASSERT_EQ(frequencies.size(), 61u);
    EXPECT_FLOAT_EQ(frequencies[39], 440.0f);
    EXPECT_NEAR(frequencies[0], 46.2493, 1e-3);
    EXPECT_NEAR(frequencies[60], 1479.978, 1e-2);
    EXPECT_FLOAT_EQ(frequencies[51], 880.0f);

    const std::vector<int> delays = MidiUtils::PrecalculateHalftoneDelays(44100, frequencies);
    ASSERT_EQ(delays.size(), 61u);
    EXPECT_EQ(delays[39], 100);  // 100.227 rounded
    EXPECT_EQ(delays[0], 954);
    EXPECT_EQ(delays[60], 30);

    // 22050 / 441 = 50 exactly; 44100 / 441 would be 100; half-way periods round to even.
    const float halfwayFrequencies[] = {22050.0f / 2.5f, 22050.0f / 3.5f, 441.0f};
    // The first two periods are 2.5 and 3.5 samples; rounding half up would turn the 2 into a 3.
    EXPECT_EQ(MidiUtils::PrecalculateHalftoneDelays(22050, halfwayFrequencies), (std::vector<int>{2, 4, 50}));
    EXPECT_TRUE(MidiUtils::PrecalculateHalftoneFrequencies(36, 0).empty());
}
