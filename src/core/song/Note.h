#pragma once

#include "core/song/ENoteType.h"

#include <memory>
#include <string>

namespace vocarix {

class Sentence;

// One syllable of a sentence: a start beat, a length and a pitch. A note is owned by its sentence
// (through a shared pointer) and refers back to it weakly; adding the note to a sentence sets the
// back reference and setting the back reference adds the note. Notes are always held by a
// std::shared_ptr (SetSentence needs it).
//
// While IsEditable is false, every changing operation (type, text, pitch, beats, length) does nothing.
class Note : public std::enable_shared_from_this<Note> {
public:
    // Type Normal, empty text, editable, all numbers 0.
    Note();
    // A negative length raises std::invalid_argument
    // "Illegal note length {length} for note starting at beat {startBeat}"; a length of 0 is accepted.
    Note(ENoteType type, int startBeat, int length, int txtPitch, std::string text);

    Note(const Note&) = delete;
    Note& operator=(const Note&) = delete;

    std::shared_ptr<Sentence> GetSentence() const { return sentence.lock(); }
    ENoteType Type() const { return type; }
    int StartBeat() const { return startBeat; }
    int EndBeat() const { return endBeat; }
    int Length() const { return length; }
    // The pitch as the song text writes it: MIDI note − 60.
    int TxtPitch() const { return txtPitch; }
    int MidiNote() const { return midiNote; }
    const std::string& Text() const { return text; }
    bool IsGolden() const { return isGolden; }
    bool IsNormal() const { return isNormal; }
    bool IsFreestyle() const { return isFreestyle; }
    bool IsRap() const { return isRap; }
    bool IsEditable() const { return isEditable; }
    void SetIsEditable(bool editable) { isEditable = editable; }

    void SetType(ENoteType newType);
    void SetText(std::string newText);
    void SetTxtPitch(int newTxtPitch);
    void SetMidiNote(int newMidiNote);
    void MoveVertical(int distanceInMidiNotes);

    // A start after EndBeat raises "StartBeat must be less or equal to EndBeat"; a start equal to
    // EndBeat becomes EndBeat − 1.
    void SetStartBeat(int newStartBeat);
    // An end before StartBeat raises "EndBeat must be greater or equal to StartBeat"; an end equal to
    // StartBeat becomes StartBeat + 1.
    void SetEndBeat(int newEndBeat);
    // A negative length raises "Length cannot be negative"; 0 becomes 1.
    void SetLength(int newLength);
    // An end before the start raises "StartBeat cannot be greater than EndBeat"; an end equal to the
    // start becomes start + 1.
    void SetStartAndEndBeat(int newStartBeat, int newEndBeat);
    void MoveHorizontal(int distanceInBeats);

    // Moves the note from its old sentence (if any) into the new one (if any), keeping the new
    // sentence's line break overhang.
    void SetSentence(const std::shared_ptr<Sentence>& newSentence);

    // A new note with this note's values (CopyValues), including the sentence reference, but not
    // entered in that sentence.
    std::shared_ptr<Note> Clone() const;
    // Copies the sentence reference (without entering this note in that sentence), type, beats,
    // length, both pitches, the four flags, text and IsEditable.
    void CopyValues(const Note& other);

    // Orders by StartBeat; an absent note sorts first.
    static bool ComparerByStartBeat(const std::shared_ptr<Note>& left, const std::shared_ptr<Note>& right);

private:
    friend class Sentence;

    std::weak_ptr<Sentence> sentence;
    ENoteType type = ENoteType::Normal;
    int startBeat = 0;
    int endBeat = 0;
    int length = 0;
    int txtPitch = 0;
    int midiNote = 0;
    std::string text;
    bool isGolden = false;
    bool isNormal = false;
    bool isFreestyle = false;
    bool isRap = false;
    bool isEditable = true;
};

}  // namespace vocarix
