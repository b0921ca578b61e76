#include "corpus/CorpusMelodies.h"

namespace vocarix::corpus {

namespace {

// Silence before the first note: the recording starts at song position 0.
constexpr int LeadInBeats = 8;

struct Step {
    int offset;  // half-tones from the tonic
    int beats;
};

// Steps, fifths, a sixth and an octave up and down, notes of four to ten beats.
const Step Tune[] = {{0, 6}, {4, 4}, {7, 6}, {12, 8}, {11, 4}, {9, 4}, {7, 6}, {4, 4}, {5, 4},  {9, 6},
                     {2, 4}, {7, 8}, {0, 4}, {-5, 6}, {0, 10}, {7, 4}, {3, 4}, {8, 6}, {-4, 4}, {0, 8}};

void AppendSteps(CorpusMelody& melody, int tonic, int& beat, int restAfterInBeats) {
    for (const Step& step : Tune) {
        melody.notes.push_back({tonic + step.offset, beat, step.beats});
        beat += step.beats;
    }
    beat += restAfterInBeats;
}

CorpusMelody TuneInRegisters() {
    CorpusMelody melody{"tune", 300, false, 0, {}};
    int beat = LeadInBeats;
    // Bass (E2 to A3), baritone, tenor, alto and soprano (up to B5).
    for (int tonic : {45, 50, 55, 60, 67}) {
        AppendSteps(melody, tonic, beat, 6);
    }
    return melody;
}

CorpusMelody ChromaticSweep() {
    CorpusMelody melody{"sweep", 300, false, 0, {}};
    int beat = LeadInBeats;
    for (int note = 40; note <= 84; ++note) {
        melody.notes.push_back({note, beat, 8});
        beat += 8;
    }
    return melody;
}

CorpusMelody OctaveJumps() {
    CorpusMelody melody{"octaves", 300, false, 0, {}};
    int beat = LeadInBeats;
    auto sing = [&](int note, int beats) {
        melody.notes.push_back({note, beat, beats});
        beat += beats;
    };
    for (int low = 40; low <= 72; low += 4) {
        sing(low, 6);
        sing(low + 12, 6);
        sing(low, 6);
        sing(low + 12, 8);
        if (low + 19 <= 84) {  // a twelfth up and back
            sing(low + 19, 6);
            sing(low, 6);
        }
        beat += 4;
    }
    return melody;
}

CorpusMelody LegatoTune() {
    CorpusMelody melody{"legato", 300, true, 30, {}};
    int beat = LeadInBeats;
    for (int tonic : {48, 57, 64}) {
        AppendSteps(melody, tonic, beat, 0);
    }
    return melody;
}

CorpusMelody LongNotes() {
    CorpusMelody melody{"long", 300, false, 45, {}};
    int beat = LeadInBeats;
    for (int note : {40, 45, 50, 55, 59, 62, 66, 69, 72, 76, 79, 84}) {
        melody.notes.push_back({note, beat, 32});
        beat += 36;
    }
    return melody;
}

CorpusMelody FastTune() {
    // At Bpm 400 a beat lasts 37.5 ms: fewer than 2048 samples, so 1024 are analysed.
    CorpusMelody melody{"fast-tune", 400, false, 0, {}};
    int beat = LeadInBeats;
    for (int tonic : {48, 60}) {
        AppendSteps(melody, tonic, beat, 4);
    }
    return melody;
}

}  // namespace

const std::vector<CorpusMelody>& CorpusMelodies() {
    static const std::vector<CorpusMelody> melodies = {TuneInRegisters(), ChromaticSweep(), OctaveJumps(),
                                                       LegatoTune(),      LongNotes(),      FastTune()};
    return melodies;
}

}  // namespace vocarix::corpus
