/*
 * Changes a note while keeping its dependent values in step: the end beat with start and length,
 * the MIDI note with the text pitch, the four flags with the type. The setters first check
 * isEditable, then their arguments, then store the values. Beat changes end with a call to the
 * owning sentence, which works out its range from the stored beats, so the fields must be written
 * before that call.
 */
#include "core/song/Note.h"

#include "core/song/Sentence.h"

#include <stdexcept>
#include <utility>

namespace vocarix {

namespace {

// Text pitch 0 is MIDI note 60, and −5 is 55.
constexpr int TxtPitchToMidiNoteOffset = 60;

}  // namespace

Note::Note() {
    // Needed because the field defaults leave isNormal false.
    SetType(ENoteType::Normal);
}

Note::Note(ENoteType type, int startBeat, int length, int txtPitch, std::string text) {
    if (length < 0) {
        throw std::invalid_argument("Illegal note length " + std::to_string(length) + " for note starting at beat " +
                                    std::to_string(startBeat));
    }
    SetType(type);
    SetText(std::move(text));
    SetTxtPitch(txtPitch);
    // Written directly rather than through the beat setters, which would turn a length of 0 into
    // 1.
    this->startBeat = startBeat;
    this->endBeat = startBeat + length;
    this->length = length;
}

void Note::SetType(ENoteType newType) {
    if (!isEditable) {
        return;
    }
    type = newType;
    // The flags overlap: Rap is both normal and rap, while RapGolden is golden and rap but not
    // normal.
    isGolden = newType == ENoteType::Golden || newType == ENoteType::RapGolden;
    isNormal = newType == ENoteType::Normal || newType == ENoteType::Rap;
    isFreestyle = newType == ENoteType::Freestyle;
    isRap = newType == ENoteType::Rap || newType == ENoteType::RapGolden;
}

void Note::SetText(std::string newText) {
    if (!isEditable) {
        return;
    }
    text = std::move(newText);
}

void Note::SetTxtPitch(int newTxtPitch) {
    if (!isEditable) {
        return;
    }
    txtPitch = newTxtPitch;
    midiNote = newTxtPitch + TxtPitchToMidiNoteOffset;
}

void Note::SetMidiNote(int newMidiNote) {
    if (!isEditable) {
        return;
    }
    midiNote = newMidiNote;
    txtPitch = newMidiNote - TxtPitchToMidiNoteOffset;
}

void Note::MoveVertical(int distanceInMidiNotes) {
    SetMidiNote(midiNote + distanceInMidiNotes);
}

// Keeps the end and changes the length: for a note from 4 to 8, start 6 gives length 2, and start
// 8 becomes 7 with length 1.
void Note::SetStartBeat(int newStartBeat) {
    if (!isEditable) {
        return;
    }
    if (newStartBeat > endBeat) {
        throw std::invalid_argument("StartBeat must be less or equal to EndBeat");
    }
    if (newStartBeat == endBeat) {
        newStartBeat = endBeat - 1;
    }
    // Checked after the adjustment above, so a note of length 1 asked to start at its own end
    // stays unchanged.
    if (newStartBeat == startBeat) {
        return;
    }
    startBeat = newStartBeat;
    length = endBeat - startBeat;
    if (auto owner = sentence.lock()) {
        owner->UpdateMinBeat();
    }
}

void Note::SetEndBeat(int newEndBeat) {
    if (!isEditable) {
        return;
    }
    if (newEndBeat < startBeat) {
        throw std::invalid_argument("EndBeat must be greater or equal to StartBeat");
    }
    if (newEndBeat == startBeat) {
        newEndBeat = startBeat + 1;
    }
    if (newEndBeat == endBeat) {
        return;
    }
    endBeat = newEndBeat;
    length = endBeat - startBeat;
    if (auto owner = sentence.lock()) {
        // True moves the sentence's line break along with the end of its last note.
        owner->UpdateMaxBeat(true);
    }
}

void Note::SetLength(int newLength) {
    if (!isEditable) {
        return;
    }
    if (newLength < 0) {
        throw std::invalid_argument("Length cannot be negative");
    }
    if (newLength == 0) {
        newLength = 1;
    }
    if (newLength == length) {
        return;
    }
    length = newLength;
    endBeat = startBeat + newLength;
    if (auto owner = sentence.lock()) {
        owner->UpdateMaxBeat(true);
    }
}

// Sets both beats at once, so a note can move past its old range: going from 4–8 to 10–14 by
// SetStartBeat(10) first would throw, as 10 lies after 8.
void Note::SetStartAndEndBeat(int newStartBeat, int newEndBeat) {
    if (!isEditable) {
        return;
    }
    if (newEndBeat < newStartBeat) {
        throw std::invalid_argument("StartBeat cannot be greater than EndBeat");
    }
    // Comes before the minimum length is applied, so a note of length 0 keeps it when moved by 0
    // beats.
    if (newStartBeat == startBeat && newEndBeat == endBeat) {
        return;
    }
    startBeat = newStartBeat;
    endBeat = newEndBeat == newStartBeat ? newStartBeat + 1 : newEndBeat;
    length = endBeat - startBeat;
    if (auto owner = sentence.lock()) {
        owner->UpdateMinBeat();
        owner->UpdateMaxBeat(true);
    }
}

void Note::MoveHorizontal(int distanceInBeats) {
    SetStartAndEndBeat(startBeat + distanceInBeats, endBeat + distanceInBeats);
}

void Note::SetSentence(const std::shared_ptr<Sentence>& newSentence) {
    std::shared_ptr<Sentence> oldSentence = sentence.lock();
    // Compares only the back reference. A clone already refers to its source's sentence without
    // being in it, so passing that sentence here does not add the clone; Sentence::AddNote does.
    if (oldSentence == newSentence) {
        return;
    }
    std::shared_ptr<Note> self = shared_from_this();
    if (oldSentence) {
        oldSentence->RemoveNote(self);
    }
    // RemoveNote leaves the reference alone when the note is not in the old sentence's list, as
    // with a clone, so it is cleared here.
    sentence.reset();
    if (newSentence) {
        newSentence->AddNote(self, true);
    }
}

std::shared_ptr<Note> Note::Clone() const {
    auto clone = std::make_shared<Note>();
    clone->CopyValues(*this);
    return clone;
}

// Writes the fields directly, so it also works on a note that is not editable, and no sentence
// updates its range.
void Note::CopyValues(const Note& other) {
    sentence = other.sentence;
    type = other.type;
    startBeat = other.startBeat;
    endBeat = other.endBeat;
    length = other.length;
    txtPitch = other.txtPitch;
    midiNote = other.midiNote;
    isGolden = other.isGolden;
    isNormal = other.isNormal;
    isFreestyle = other.isFreestyle;
    isRap = other.isRap;
    text = other.text;
    isEditable = other.isEditable;
}

bool Note::ComparerByStartBeat(const std::shared_ptr<Note>& left, const std::shared_ptr<Note>& right) {
    if (!left || !right) {
        // Two absent notes count as equal, which keeps this a valid ordering for sorting.
        return !left && right;
    }
    return left->startBeat < right->startBeat;
}

}  // namespace vocarix
