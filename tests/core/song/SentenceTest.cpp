/*
 * Checks that a sentence and its notes stay consistent when either side changes. The sentence
 * shares ownership of its notes, while a note refers back without keeping the sentence alive. A
 * change to a note's beats updates the sentence's range at once, and the line break keeps its
 * distance to the last note. Adding, removing or reassigning a note updates both sides, so a note
 * belongs to one sentence at most.
 */
#include "core/song/Sentence.h"

#include "core/song/ArgumentMissingException.h"
#include "core/song/Note.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vocarix;

namespace {

std::shared_ptr<Note> MakeNote(int startBeat, int length) {
    return std::make_shared<Note>(ENoteType::Normal, startBeat, length, 0, "la");
}

// Compares pointers, so an equal copy of the note does not count as held.
bool Holds(const Sentence& sentence, const std::shared_ptr<Note>& note) {
    return std::find(sentence.Notes().begin(), sentence.Notes().end(), note) != sentence.Notes().end();
}

}  // namespace

TEST(SentenceTest, ConstructorsSetTheBeats) {
    const Sentence empty;
    EXPECT_EQ(empty.MinBeat(), 0);
    EXPECT_EQ(empty.ExtendedMaxBeat(), 0);

    const Sentence fromBeats(4, 20);
    EXPECT_EQ(fromBeats.MinBeat(), 4);
    EXPECT_EQ(fromBeats.MaxBeat(), 20);
    EXPECT_EQ(fromBeats.LinebreakBeat(), 20);
    EXPECT_EQ(fromBeats.ExtendedMaxBeat(), 20);

    // The last note ends at 8 + 4 = 12, which gives MaxBeat. The extended end is the line break at
    // 15, as it lies later.
    const auto fromNotes = Sentence::Create({MakeNote(2, 3), MakeNote(8, 4)}, 15);
    EXPECT_EQ(fromNotes->MinBeat(), 2);
    EXPECT_EQ(fromNotes->MaxBeat(), 12);
    EXPECT_EQ(fromNotes->LinebreakBeat(), 15);
    EXPECT_EQ(fromNotes->ExtendedMaxBeat(), 15);
    for (const auto& note : fromNotes->Notes()) {
        EXPECT_EQ(note->GetSentence(), fromNotes);
    }
}

TEST(SentenceTest, LengtheningTheLastNoteKeepsTheLineBreakOverhang) {
    // GIVEN a sentence with MaxBeat 20 and LinebreakBeat 24
    auto first = MakeNote(10, 5);
    auto last = MakeNote(16, 4);
    auto sentence = Sentence::Create({first, last}, 24);
    ASSERT_EQ(sentence->MaxBeat(), 20);
    ASSERT_EQ(sentence->LinebreakBeat(), 24);

    // WHEN the last note is lengthened to end at 22
    last->SetLength(6);

    // THEN the line break keeps its distance of 4 beats
    EXPECT_EQ(sentence->MaxBeat(), 22);
    // The overhang was 24 - 20 = 4, so the new end 22 puts the line break at 26.
    EXPECT_EQ(sentence->LinebreakBeat(), 26);
    EXPECT_EQ(sentence->ExtendedMaxBeat(), 26);

    // SetNotes does not keep the overhang, but the line break never falls below the notes
    sentence->SetNotes({MakeNote(0, 40)});
    EXPECT_EQ(sentence->MaxBeat(), 40);
    EXPECT_GE(sentence->LinebreakBeat(), 40);
    EXPECT_GE(sentence->ExtendedMaxBeat(), 40);
    // Replaced notes must lose their back reference, or they would still report a sentence that no
    // longer holds them.
    EXPECT_EQ(first->GetSentence(), nullptr);
    EXPECT_EQ(last->GetSentence(), nullptr);
}

TEST(SentenceTest, MovingAStartBeatUpdatesMinBeat) {
    auto note = MakeNote(10, 5);
    auto sentence = Sentence::Create({note, MakeNote(20, 2)}, 22);
    // Only the start moves; the end stays at 15, so the note becomes longer.
    note->SetStartBeat(6);
    EXPECT_EQ(sentence->MinBeat(), 6);
    // The note now runs from 26 to 35. The other note, at 20, becomes the earliest, so the minimum
    // has to be searched among all notes rather than taken from the changed one.
    note->MoveHorizontal(20);
    EXPECT_EQ(sentence->MinBeat(), 20);
    EXPECT_EQ(sentence->MaxBeat(), 35);
}

TEST(SentenceTest, NoteAndSentenceStayConsistent) {
    auto a = std::make_shared<Sentence>();
    auto b = std::make_shared<Sentence>();
    auto note = MakeNote(3, 2);

    a->AddNote(note, false);
    EXPECT_EQ(note->GetSentence(), a);
    EXPECT_TRUE(Holds(*a, note));

    // Setting the back reference moves the note.
    note->SetSentence(b);
    EXPECT_FALSE(Holds(*a, note));
    EXPECT_TRUE(Holds(*b, note));
    EXPECT_EQ(note->GetSentence(), b);

    // Adding the note to another owner takes it away from the old one.
    a->AddNote(note, false);
    EXPECT_TRUE(b->Notes().empty());
    EXPECT_EQ(note->GetSentence(), a);

    // Adding twice changes nothing.
    a->AddNote(note, false);
    EXPECT_EQ(a->Notes().size(), 1u);

    a->RemoveNote(note);
    EXPECT_EQ(note->GetSentence(), nullptr);
    EXPECT_TRUE(a->Notes().empty());

    note->SetSentence(b);
    // Clearing the back reference also takes the note out of the sentence's list, just like
    // RemoveNote.
    note->SetSentence(nullptr);
    EXPECT_TRUE(b->Notes().empty());
}

TEST(SentenceTest, RemovingTheOutermostNotesUpdatesTheBeats) {
    auto first = MakeNote(2, 2);
    auto middle = MakeNote(5, 2);
    auto last = MakeNote(8, 4);
    auto sentence = Sentence::Create({first, middle, last}, 14);
    sentence->RemoveNote(first);
    EXPECT_EQ(sentence->MinBeat(), 5);
    // The remaining note runs from 5 to 7, so both ends of the range now come from the middle one.
    sentence->RemoveNote(last);
    EXPECT_EQ(sentence->MaxBeat(), 7);
    EXPECT_EQ(sentence->LinebreakBeat(), 9);  // the overhang of 2 is kept
}

TEST(SentenceTest, AbsentNotesRaiseAndChangeNothing) {
    auto sentence = Sentence::Create({MakeNote(1, 1)}, 2);
    // Runs an operation that has to fail and checks the message; a call that returns normally is
    // reported as a failure.
    auto expectMessage = [](auto&& operation) {
        try {
            operation();
            ADD_FAILURE() << "no error";
        } catch (const ArgumentMissingException& error) {
            EXPECT_STREQ(error.what(), "Note cannot be null");
        }
    };
    expectMessage([&] { sentence->AddNote(nullptr, false); });
    expectMessage([&] { sentence->RemoveNote(nullptr); });
    // The null comes second, so the whole list must be checked before the old notes are released.
    // A count of 1 shows that the valid note before it was not taken over.
    expectMessage([&] { sentence->SetNotes({MakeNote(5, 1), nullptr}); });
    EXPECT_EQ(sentence->Notes().size(), 1u);
}

TEST(SentenceTest, LinebreakBeatAndBeatRanges) {
    auto sentence = Sentence::Create({MakeNote(4, 6)}, 10);
    // The last note ends at 10, so an earlier line break is raised to 10.
    sentence->SetLinebreakBeat(7);
    EXPECT_EQ(sentence->LinebreakBeat(), 10);
    sentence->SetLinebreakBeat(13);
    EXPECT_EQ(sentence->ExtendedMaxBeat(), 13);
    // The range check includes both ends and reaches to the line break at 13, not just to the last
    // note.
    EXPECT_TRUE(sentence->ContainsBeatRange(4, 13));
    EXPECT_FALSE(sentence->ContainsBeatRange(3, 10));
    EXPECT_FALSE(sentence->ContainsBeatRange(4, 14));
    // Drops the overhang: the line break moves back from 13 to the end of the notes at 10.
    sentence->FitToNotes();
    EXPECT_EQ(sentence->LinebreakBeat(), 10);
    EXPECT_EQ(sentence->ExtendedMaxBeat(), 10);
}

TEST(SentenceTest, CloneDeepCopiesNotesWithoutTakingThem) {
    auto note = MakeNote(4, 6);
    auto sentence = Sentence::Create({note}, 12);
    auto clone = sentence->CloneDeep();
    ASSERT_EQ(clone->Notes().size(), 1u);
    // The clone needs notes of its own. Sharing them would move them over, because a note can have
    // only one sentence.
    EXPECT_NE(clone->Notes()[0], note);
    EXPECT_EQ(clone->Notes()[0]->GetSentence(), clone);
    // The line break is copied along with the notes; derived from them alone it would be 10.
    EXPECT_EQ(clone->LinebreakBeat(), 12);
    EXPECT_EQ(clone->MaxBeat(), 10);
    EXPECT_EQ(note->GetSentence(), sentence);
    EXPECT_EQ(sentence->Notes().size(), 1u);
}

TEST(SentenceTest, NotesOutliveTheirSentenceWithoutDanglingReference) {
    // Held outside the block, so the note lives on when the last pointer to its sentence goes. The
    // back reference then reads as null.
    auto note = MakeNote(1, 1);
    { auto sentence = Sentence::Create({note}, 2); }
    EXPECT_EQ(note->GetSentence(), nullptr);
}
