#pragma once

#include <string>
#include <string_view>

#include "SimSong.h"

namespace vocarix::gamesim {

// Reads a melody for the stand-in game to play and score: a small song text with the header lines
// #TITLE, #ARTIST, #BPM and #GAP and one line per note, ": START LENGTH PITCH SYLLABLE" (START and
// LENGTH in beats, PITCH in half-tones from middle C, so MIDI note = PITCH + 60; "*" marks a golden
// note and is read the same). Line breaks ("- BEAT"), "E" and empty lines are skipped. BPM counts
// quarter beats as in the game's songs: one beat lasts 60000 / (4 * BPM) ms, beat 0 lies GAP ms
// after the start of the song. The song lasts until a second after the end of its last note.
class MelodySongFile {
public:
    static constexpr double TailInMillis = 1000;
    static constexpr int MaxNoteCount = 10000;
    // Beats beyond this would make a song of days.
    static constexpr int MaxBeat = 1000000;

    // Throws std::invalid_argument naming the file and line for a text it cannot read.
    static SimSong Parse(std::string_view text, const std::string& name);
    static SimSong Load(const std::string& path);
};

}  // namespace vocarix::gamesim
