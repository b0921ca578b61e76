#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

// MIDI note arithmetic: 69 is the concert A at 440 Hz, 60 middle C, one step per half-tone.
// Division and remainder truncate toward zero, so remainders of negative notes are negative.
class MidiUtils {
public:
    static constexpr int SingableNoteMin = 36;
    static constexpr int SingableNoteMax = 84;
    static constexpr int SingableNoteRange = 49;
    static constexpr int MaxMidiNote = 127;
    static constexpr int MidiNoteConcertPitch = 69;
    static constexpr int MidiNoteConcertPitchFrequency = 440;

    static int GetOctave(int midiNote);
    static int GetRelativePitch(int midiNote);
    // "C", "C#", ... "B" by midiNote % 12; a negative remainder gives its decimal text.
    static std::string GetRelativeName(int midiNote);
    // The relative name followed by the octave: 60 gives "C4", 69 "A4", 21 "A0".
    static std::string GetAbsoluteName(int midiNote);
    // Looks up the upper-cased name among the absolute names of the notes 21 to 127.
    static bool TryParseMidiNoteName(std::string_view midiNoteName, int& midiNote);
    static bool IsBlackPianoKey(int midiNote);
    static bool IsWhitePianoKey(int midiNote);
    // The distance of the pitch classes, 0 to 6.
    static int GetRelativePitchDistance(int fromMidiNote, int toMidiNote);
    // The signed distance of the pitch classes, −6 to 6 (a tritone apart gives the opposite sign of
    // the plain difference).
    static int GetRelativePitchDistanceSigned(int fromMidiNote, int toMidiNote);
    // The note of midiNote's pitch class nearest to the target.
    static int GetMidiNoteOnOctaveOfTargetMidiNote(int midiNote, int targetMidiNote);
    // The song text format counts pitches from middle C.
    static int GetChorvexTxtPitch(int midiNote);
    static int GetMidiNotePitch(int txtPitch);

    // noteRange entries; entry i is the frequency in Hz of the MIDI note noteMin + i.
    static std::vector<float> PrecalculateHalftoneFrequencies(int noteMin, int noteRange);
    // For each frequency the period in samples at the given rate, rounded to the nearest integer,
    // halves to even.
    static std::vector<int> PrecalculateHalftoneDelays(int sampleRateHz, std::span<const float> halftoneFrequencies);
};

}  // namespace vocarix
