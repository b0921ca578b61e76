#pragma once

#include "core/audio/PitchEvent.h"

namespace vocarix {

// The pitch of one beat of a song. In messages −1 stands for no note and for no beat.
class BeatPitchEvent : public PitchEvent {
public:
    BeatPitchEvent(int midiNote, int beat) : PitchEvent(midiNote), beat(beat) {}

    int Beat() const { return beat; }

    bool operator==(const BeatPitchEvent&) const = default;

private:
    int beat;
};

}  // namespace vocarix
