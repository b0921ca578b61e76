#pragma once

#include <memory>
#include <vector>

namespace vocarix {

class Note;
class Voice;

// A line of lyrics: a set of notes (no order) and the beat of the line break after it. A sentence
// owns its notes and refers back weakly to the voice that owns it; both sides stay consistent
// through the operations below. Sentences are always held by a std::shared_ptr (the notes refer
// back to it), hence Create for a sentence made from notes.
class Sentence : public std::enable_shared_from_this<Sentence> {
public:
    // All beats 0.
    Sentence();
    // MinBeat, MaxBeat, and LinebreakBeat = ExtendedMaxBeat = maxBeat.
    Sentence(int minBeat, int maxBeat);
    // LinebreakBeat = ExtendedMaxBeat = linebreakBeat, then SetNotes(notes).
    static std::shared_ptr<Sentence> Create(const std::vector<std::shared_ptr<Note>>& notes, int linebreakBeat);

    Sentence(const Sentence&) = delete;
    Sentence& operator=(const Sentence&) = delete;

    std::shared_ptr<Voice> GetVoice() const { return voice.lock(); }
    // Moves the sentence from its old voice (if any) into the new one (if any).
    void SetVoice(const std::shared_ptr<Voice>& newVoice);

    const std::vector<std::shared_ptr<Note>>& Notes() const { return notes; }
    int MinBeat() const { return minBeat; }
    int MaxBeat() const { return maxBeat; }
    int LinebreakBeat() const { return linebreakBeat; }
    int ExtendedMaxBeat() const { return extendedMaxBeat; }

    // An absent note raises ArgumentMissingException "Note cannot be null". A note that is already
    // here changes nothing; otherwise the note leaves its old sentence and joins this one.
    void AddNote(const std::shared_ptr<Note>& note, bool keepLinebreakBeatOverhang);
    // An absent note raises ArgumentMissingException "Note cannot be null".
    void RemoveNote(const std::shared_ptr<Note>& note);
    // Replaces all notes. An absent note in the list raises "Note cannot be null".
    void SetNotes(const std::vector<std::shared_ptr<Note>>& newNotes);

    void UpdateMinBeat();
    void UpdateMaxBeat(bool keepLinebreakBeatOverhang);
    void UpdateMinAndMaxBeat(bool keepLinebreakBeatOverhang);
    void FitToNotes();
    void SetLinebreakBeat(int newBeat);
    bool ContainsBeatRange(int fromBeat, int untilBeat) const;

    // A new sentence made from clones of all notes, with the same LinebreakBeat.
    std::shared_ptr<Sentence> CloneDeep() const;

    // Orders by MinBeat; an absent sentence sorts first.
    static bool ComparerByStartBeat(const std::shared_ptr<Sentence>& left, const std::shared_ptr<Sentence>& right);

private:
    friend class Voice;

    bool Contains(const std::shared_ptr<Note>& note) const;

    std::weak_ptr<Voice> voice;
    std::vector<std::shared_ptr<Note>> notes;
    int minBeat = 0;
    int maxBeat = 0;
    int linebreakBeat = 0;
    int extendedMaxBeat = 0;
};

}  // namespace vocarix
