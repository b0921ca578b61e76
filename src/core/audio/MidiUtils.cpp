/*
 * Converts between MIDI note numbers, note names, pitch classes, frequencies and periods in
 * samples. Parsing works by reversing GetAbsoluteName through a lookup table, so both directions
 * share one spelling. The octave-free comparisons reduce notes to their remainder by 12 and then
 * go the shorter way round the circle of twelve. Apart from that table, which is constant once
 * built, the functions keep no state.
 */
#include "core/audio/MidiUtils.h"

#include "core/logging/Console.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace vocarix {

namespace {

// Note 21 is A0. Names of lower notes are not in the table, so G#0 (note 20) does not parse
// although GetAbsoluteName can produce it.
constexpr int LowestNamedNote = 21;

constexpr std::array<const char*, 12> RelativeNames = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Built on the first call and kept from then on; initialisation of a local static is thread-safe.
// It holds 107 names, one for each note from 21 to 127.
const std::map<std::string, int>& NoteByAbsoluteName() {
    static const std::map<std::string, int> table = [] {
        std::map<std::string, int> names;
        for (int midiNote = LowestNamedNote; midiNote <= MidiUtils::MaxMidiNote; ++midiNote) {
            names.emplace(MidiUtils::GetAbsoluteName(midiNote), midiNote);
        }
        return names;
    }();
    return table;
}

}  // namespace

int MidiUtils::GetOctave(int midiNote) {
    // Note 60 gives 60 / 12 - 1 = 4, and the notes 0 to 11 give octave -1.
    return midiNote / 12 - 1;
}

int MidiUtils::GetRelativePitch(int midiNote) {
    return midiNote % 12;
}

std::string MidiUtils::GetRelativeName(int midiNote) {
    const int relativePitch = midiNote % 12;
    if (relativePitch < 0) {
        return std::to_string(relativePitch);
    }
    return RelativeNames[static_cast<std::size_t>(relativePitch)];
}

std::string MidiUtils::GetAbsoluteName(int midiNote) {
    return GetRelativeName(midiNote) + std::to_string(GetOctave(midiNote));
}

bool MidiUtils::TryParseMidiNoteName(std::string_view midiNoteName, int& midiNote) {
    // The table's names contain only capitals, '#' and digits, so upper-casing makes the lookup
    // ignore case: "c#4" becomes "C#4", note 61. Flats such as "Db4" are not found.
    std::string upperCase(midiNoteName);
    for (char& character : upperCase) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    const auto& table = NoteByAbsoluteName();
    auto found = table.find(upperCase);
    if (found == table.end()) {
        // 0 is itself a note number, so callers should go by the return value.
        midiNote = 0;
        return false;
    }
    midiNote = found->second;
    return true;
}

bool MidiUtils::IsBlackPianoKey(int midiNote) {
    // A negative remainder matches no case here or in IsWhitePianoKey, so such a note is neither
    // black nor white.
    switch (midiNote % 12) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

bool MidiUtils::IsWhitePianoKey(int midiNote) {
    switch (midiNote % 12) {
        case 0:
        case 2:
        case 4:
        case 5:
        case 7:
        case 9:
        case 11:
            return true;
        default:
            return false;
    }
}

int MidiUtils::GetRelativePitchDistance(int fromMidiNote, int toMidiNote) {
    const int distance = std::abs(toMidiNote % 12 - fromMidiNote % 12);
    // From 59 to 60 the remainders 11 and 0 differ by 11, but the way across the octave boundary
    // is 12 - 11 = 1.
    return std::min(distance, 12 - distance);
}

int MidiUtils::GetRelativePitchDistanceSigned(int fromMidiNote, int toMidiNote) {
    const int distance = toMidiNote % 12 - fromMidiNote % 12;
    // The same interval taken the other way round the octave: from 60 to 71 the distance is 11 and
    // the alternative -1, which wins as the shorter. At a tritone both are 6 long, and the strict
    // comparison picks the alternative.
    const int alternative = distance < 0 ? distance + 12 : distance - 12;
    return std::abs(distance) < std::abs(alternative) ? distance : alternative;
}

int MidiUtils::GetMidiNoteOnOctaveOfTargetMidiNote(int midiNote, int targetMidiNote) {
    // For midiNote 48 and target 71 the signed distance is 1, so the result is 72, the C next to
    // the target.
    const int result = targetMidiNote + GetRelativePitchDistanceSigned(targetMidiNote, midiNote);
    // The check only logs; the result is returned either way.
    if (result % 12 != midiNote % 12) {
        Console::LogError(
            "The midiNote rounded to the targetMidiNote differs not only in the octave but also in pitch. This "
            "should never happen: midiNote " +
            std::to_string(midiNote) + ", targetMidiNote: " + std::to_string(targetMidiNote) +
            ", displayed: " + std::to_string(result));
    }
    return result;
}

int MidiUtils::GetChorvexTxtPitch(int midiNote) {
    return midiNote - 60;
}

int MidiUtils::GetMidiNotePitch(int txtPitch) {
    return txtPitch + 60;
}

std::vector<float> MidiUtils::PrecalculateHalftoneFrequencies(int noteMin, int noteRange) {
    // A negative noteRange gives an empty vector; cast directly to size_t it would become a huge
    // size.
    std::vector<float> frequencies(static_cast<std::size_t>(std::max(noteRange, 0)));
    for (int i = 0; i < noteRange; ++i) {
        // Dividing by 12.0f keeps the fraction of an octave. Note 57 gives -12 / 12 = -1, half the
        // concert pitch, 220 Hz.
        const float exponent = static_cast<float>(noteMin + i - MidiNoteConcertPitch) / 12.0f;
        frequencies[static_cast<std::size_t>(i)] =
            static_cast<float>(MidiNoteConcertPitchFrequency * std::pow(2.0, static_cast<double>(exponent)));
    }
    return frequencies;
}

std::vector<int> MidiUtils::PrecalculateHalftoneDelays(int sampleRateHz, std::span<const float> halftoneFrequencies) {
    std::vector<int> delays(halftoneFrequencies.size());
    for (std::size_t i = 0; i < halftoneFrequencies.size(); ++i) {
        // At 48000 Hz, 440 Hz has a period of about 109.09 samples, stored as 109. The frequencies
        // must not be zero.
        const float periodInSamples = static_cast<float>(sampleRateHz) / halftoneFrequencies[i];
        delays[i] = NumberUtils::RoundToInt(periodInSamples);
    }
    return delays;
}

}  // namespace vocarix
