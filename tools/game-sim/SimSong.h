#pragma once

#include <string>
#include <vector>

namespace vocarix::gamesim {

// A note of a played song: the beats it covers and the pitch the singer should hit.
struct SimNote {
    int StartBeat = 0;
    int LengthInBeats = 0;
    int MidiNote = 0;
};

// A song the stand-in game "plays": tempo and gap as in the song format (one beat lasts
// 60000 / (4 * Bpm) ms, beat 0 lies Gap ms after the start), its length, and its notes, which a
// scorer of the received pitches can compare against.
struct SimSong {
    std::string Artist;
    std::string Title;
    float Bpm = 0;
    float GapInMillis = 0;
    double DurationInMillis = 0;
    std::vector<SimNote> Notes;

    double MillisPerBeat() const { return 60000.0 / (4.0 * Bpm); }
    // The note that covers the beat, or nullptr.
    const SimNote* FindNoteAtBeat(int beat) const {
        for (const SimNote& note : Notes) {
            if (beat >= note.StartBeat && beat < note.StartBeat + note.LengthInBeats) {
                return &note;
            }
        }
        return nullptr;
    }
};

}  // namespace vocarix::gamesim
