/*
 * Holds the notes of a sentence and keeps its beat range and line break in step with them.
 * AddNote, RemoveNote and SetNotes change the list and the note's back reference together, then
 * work out the range again; the beat setters of Note call the same update methods. An update never
 * leaves the line break before the end of the last note. Without notes the updates do nothing, so
 * the last known range stays.
 */
#include "core/song/Sentence.h"

#include "core/song/ArgumentMissingException.h"
#include "core/song/Note.h"
#include "core/song/Voice.h"

#include <algorithm>

namespace vocarix {

namespace {

void RequireNote(const std::shared_ptr<Note>& note) {
    if (!note) {
        throw ArgumentMissingException("note", "Note cannot be null");
    }
}

}  // namespace

Sentence::Sentence() = default;

Sentence::Sentence(int minBeat, int maxBeat)
    : minBeat(minBeat), maxBeat(maxBeat), linebreakBeat(maxBeat), extendedMaxBeat(maxBeat) {}

std::shared_ptr<Sentence> Sentence::Create(const std::vector<std::shared_ptr<Note>>& notes, int linebreakBeat) {
    auto sentence = std::make_shared<Sentence>();
    // Set before SetNotes, which only raises it: with a line break at 10, a last note ending at 8
    // leaves 10, one ending at 12 makes it 12.
    sentence->linebreakBeat = linebreakBeat;
    sentence->extendedMaxBeat = linebreakBeat;
    sentence->SetNotes(notes);
    return sentence;
}

void Sentence::SetVoice(const std::shared_ptr<Voice>& newVoice) {
    std::shared_ptr<Voice> oldVoice = voice.lock();
    if (oldVoice == newVoice) {
        return;
    }
    // Keeps this sentence alive while the old voice lets go of it.
    std::shared_ptr<Sentence> self = shared_from_this();
    if (oldVoice) {
        oldVoice->RemoveSentence(self);
    }
    voice.reset();
    if (newVoice) {
        newVoice->AddSentence(self);
    }
}

bool Sentence::Contains(const std::shared_ptr<Note>& note) const {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

void Sentence::AddNote(const std::shared_ptr<Note>& note, bool keepLinebreakBeatOverhang) {
    RequireNote(note);
    if (Contains(note)) {
        return;
    }
    std::shared_ptr<Sentence> self = shared_from_this();
    notes.push_back(note);
    std::shared_ptr<Sentence> oldSentence = note->sentence.lock();
    if (oldSentence != self) {
        if (oldSentence) {
            oldSentence->RemoveNote(note);
        }
        // Must follow RemoveNote, which clears the reference. Note::SetSentence is not used here
        // because it calls AddNote itself.
        note->sentence = self;
    }
    UpdateMinBeat();
    UpdateMaxBeat(keepLinebreakBeatOverhang);
}

void Sentence::RemoveNote(const std::shared_ptr<Note>& note) {
    RequireNote(note);
    auto found = std::find(notes.begin(), notes.end(), note);
    if (found == notes.end()) {
        return;
    }
    // Keep the note alive until its back reference is cleared.
    std::shared_ptr<Note> removed = *found;
    notes.erase(found);
    // A note that already refers to another sentence keeps that reference.
    if (removed->sentence.lock().get() == this) {
        removed->sentence.reset();
    }
    // The range can only shrink when the removed note lay at its edge, so other removals skip the
    // search.
    if (removed->StartBeat() == minBeat) {
        UpdateMinBeat();
    }
    if (removed->EndBeat() == maxBeat) {
        UpdateMaxBeat(true);
    }
}

void Sentence::SetNotes(const std::vector<std::shared_ptr<Note>>& newNotes) {
    // All notes are checked before the first change, so an absent one leaves the sentence as it
    // was.
    std::for_each(newNotes.begin(), newNotes.end(), RequireNote);
    // Copies guard against newNotes being this sentence's own list.
    const std::vector<std::shared_ptr<Note>> toAdd = newNotes;
    const std::vector<std::shared_ptr<Note>> toRemove = notes;
    for (const auto& note : toRemove) {
        RemoveNote(note);
    }
    std::shared_ptr<Sentence> self = shared_from_this();
    for (const auto& note : toAdd) {
        // A note listed twice is entered once.
        if (Contains(note)) {
            continue;
        }
        notes.push_back(note);
        std::shared_ptr<Sentence> oldSentence = note->sentence.lock();
        if (oldSentence && oldSentence != self) {
            oldSentence->RemoveNote(note);
        }
        note->sentence = self;
    }
    UpdateMinBeat();
    UpdateMaxBeat(false);
}

void Sentence::UpdateMinBeat() {
    if (notes.empty()) {
        return;
    }
    minBeat = (*std::min_element(notes.begin(), notes.end(), [](const auto& left, const auto& right) {
                  return left->StartBeat() < right->StartBeat();
              }))->StartBeat();
}

// With keepLinebreakBeatOverhang, the distance from the last note's end to the line break is kept:
// with an end of 8 and a break at 10, a new end of 12 moves the break to 12 + (10 − 8) = 14.
// Without it the break stays at 10 and is then raised to 12 by the last check.
void Sentence::UpdateMaxBeat(bool keepLinebreakBeatOverhang) {
    if (notes.empty()) {
        return;
    }
    const int oldMaxBeat = maxBeat;
    const int oldLinebreakBeat = linebreakBeat;
    maxBeat = (*std::max_element(notes.begin(), notes.end(), [](const auto& left, const auto& right) {
                  return left->EndBeat() < right->EndBeat();
              }))->EndBeat();
    if (maxBeat != oldMaxBeat && keepLinebreakBeatOverhang) {
        linebreakBeat = maxBeat + (oldLinebreakBeat - oldMaxBeat);
        extendedMaxBeat = linebreakBeat;
    }
    if (linebreakBeat < maxBeat) {
        linebreakBeat = maxBeat;
        extendedMaxBeat = maxBeat;
    }
}

void Sentence::UpdateMinAndMaxBeat(bool keepLinebreakBeatOverhang) {
    UpdateMinBeat();
    UpdateMaxBeat(keepLinebreakBeatOverhang);
}

void Sentence::FitToNotes() {
    UpdateMinBeat();
    UpdateMaxBeat(true);
    // Drops the overhang that the update kept. maxBeat must be current by now, as SetLinebreakBeat
    // uses it as the lower limit.
    SetLinebreakBeat(maxBeat);
}

void Sentence::SetLinebreakBeat(int newBeat) {
    linebreakBeat = std::max(maxBeat, newBeat);
    extendedMaxBeat = std::max(maxBeat, linebreakBeat);
}

// Both ends are inclusive and the overhang counts: with MinBeat 0, MaxBeat 8 and ExtendedMaxBeat
// 10, the range 2–10 is contained and 2–11 is not.
bool Sentence::ContainsBeatRange(int fromBeat, int untilBeat) const {
    return fromBeat >= minBeat && untilBeat <= extendedMaxBeat;
}

std::shared_ptr<Sentence> Sentence::CloneDeep() const {
    std::vector<std::shared_ptr<Note>> clonedNotes;
    clonedNotes.reserve(notes.size());
    for (const auto& note : notes) {
        clonedNotes.push_back(note->Clone());
    }
    // The clones still refer to this sentence, but are not in its list, so SetNotes redirects them
    // to the new one without changing this one. The new sentence belongs to no voice.
    return Create(clonedNotes, linebreakBeat);
}

bool Sentence::ComparerByStartBeat(const std::shared_ptr<Sentence>& left, const std::shared_ptr<Sentence>& right) {
    if (!left || !right) {
        return !left && right;
    }
    return left->minBeat < right->minBeat;
}

}  // namespace vocarix
