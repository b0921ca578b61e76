#pragma once

#include <string>
#include <vector>

namespace vocarix::corpus {

// A note of a corpus melody on the song's beat grid (a beat is a sixteenth note, 60000 / (4 × Bpm)
// ms, as in the game's song files).
struct CorpusNote {
    int midiNote = 0;
    int startBeat = 0;
    int lengthInBeats = 0;
};

struct CorpusMelody {
    std::string name;
    double bpm = 300;
    // Notes overlap slightly and glide into each other (portamento), as a singer's legato.
    bool legatoGlide = false;
    // Modulation wheel (vibrato in the voice patches), 0 to 127.
    int vibrato = 0;
    std::vector<CorpusNote> notes;
};

// The melodies of the accuracy corpus: a tune with leaps in five registers, a chromatic sweep of
// sustained notes from E2 to C6, octave and twelfth jumps, a legato tune with glides, long notes
// with vibrato, and the tune at a tempo whose beats are shorter than 2048 samples.
const std::vector<CorpusMelody>& CorpusMelodies();

}  // namespace vocarix::corpus
