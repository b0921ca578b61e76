#pragma once

namespace vocarix {

// A detected pitch as a MIDI note (69 is the concert A at 440 Hz). No pitch is the absence of an
// event (an empty std::optional); in messages it becomes −1.
class PitchEvent {
public:
    explicit PitchEvent(int midiNote) : midiNote(midiNote) {}

    int MidiNote() const { return midiNote; }

    bool operator==(const PitchEvent&) const = default;

private:
    int midiNote;
};

}  // namespace vocarix
