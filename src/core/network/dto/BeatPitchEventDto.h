#pragma once

#include "core/json/JsonSerializable.h"

namespace vocarix {

// The pitch of one beat in a pitch message; -1 stands for no beat and for no note.
struct BeatPitchEventDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(BeatPitchEventDto, JsonSerializable)

    int Beat = 0;
    // MIDI note (69 = 440 Hz).
    int MidiNote = 0;

    BeatPitchEventDto() = default;
    // The note comes first here, the beat first on the wire.
    BeatPitchEventDto(int midiNote, int beat) : Beat(beat), MidiNote(midiNote) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Beat", self.Beat);
        visit("MidiNote", self.MidiNote);
    }

    friend bool operator==(const BeatPitchEventDto& a, const BeatPitchEventDto& b) {
        return a.Beat == b.Beat && a.MidiNote == b.MidiNote;
    }
};

}  // namespace vocarix
