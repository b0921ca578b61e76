/*
 * Checks a single note without a sentence: its beats, its pitch in two scales, its type flags and
 * its edit lock. Start, end and length always have to agree, as do txt pitch and MIDI note, so the
 * tests change one value and read the others. Setters raise on contradictory beats and leave the
 * note as it was, except on a locked note, which ignores every call. The last test covers the
 * ordering used to sort notes.
 */
#include "core/song/Note.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vocarix;

TEST(NoteTest, ConstructorSetsBeatsPitchAndTypeFlags) {
    const Note note(ENoteType::RapGolden, 4, 3, 5, "la");
    EXPECT_EQ(note.StartBeat(), 4);
    // The end beat is start plus length, 4 + 3 = 7, and so is the first beat after the note. The
    // MIDI note is the txt pitch plus 60, here 65.
    EXPECT_EQ(note.EndBeat(), 7);
    EXPECT_EQ(note.Length(), 3);
    EXPECT_EQ(note.TxtPitch(), 5);
    EXPECT_EQ(note.MidiNote(), 65);
    EXPECT_EQ(note.Text(), "la");
    EXPECT_TRUE(note.IsGolden());
    EXPECT_TRUE(note.IsRap());
    EXPECT_FALSE(note.IsNormal());
    EXPECT_FALSE(note.IsFreestyle());
    EXPECT_TRUE(note.IsEditable());
}

TEST(NoteTest, TypeFlagsFollowTheType) {
    struct Row {
        ENoteType type;
        bool golden, normal, freestyle, rap;
    };
    // The flags are not exclusive: a rap note also counts as normal, but a golden rap note is
    // golden and rap without being normal.
    const Row rows[] = {
        {ENoteType::Normal, false, true, false, false},    {ENoteType::Golden, true, false, false, false},
        {ENoteType::Freestyle, false, false, true, false}, {ENoteType::Rap, false, true, false, true},
        {ENoteType::RapGolden, true, false, false, true},
    };
    // One note goes through all types, so a flag left over from the previous type would be
    // noticed.
    Note note;
    for (const Row& row : rows) {
        note.SetType(row.type);
        EXPECT_EQ(note.Type(), row.type);
        EXPECT_EQ(note.IsGolden(), row.golden) << static_cast<int>(row.type);
        EXPECT_EQ(note.IsNormal(), row.normal) << static_cast<int>(row.type);
        EXPECT_EQ(note.IsFreestyle(), row.freestyle) << static_cast<int>(row.type);
        EXPECT_EQ(note.IsRap(), row.rap) << static_cast<int>(row.type);
    }
}

TEST(NoteTest, DefaultNoteIsNormalEditableAndEmpty) {
    const Note note;
    EXPECT_EQ(note.Type(), ENoteType::Normal);
    EXPECT_TRUE(note.IsNormal());
    EXPECT_TRUE(note.IsEditable());
    EXPECT_EQ(note.Text(), "");
    EXPECT_EQ(note.StartBeat(), 0);
    EXPECT_EQ(note.EndBeat(), 0);
    // A default note has MIDI note 0, not the 60 that a txt pitch of 0 would give by the usual
    // offset.
    EXPECT_EQ(note.MidiNote(), 0);
}

TEST(NoteTest, ZeroLengthIsAcceptedOnCreationButNotWhenSet) {
    Note note(ENoteType::Normal, 8, 0, 0, "");
    EXPECT_EQ(note.EndBeat(), 8);
    // The constructor accepts length 0, but the setter raises it to 1, which moves the end beat
    // from 8 to 9.
    note.SetLength(0);
    EXPECT_EQ(note.Length(), 1);
    EXPECT_EQ(note.EndBeat(), 9);
}

TEST(NoteTest, EqualStartAndEndBeatsArePushedApart) {
    Note note(ENoteType::Normal, 10, 5, 0, "");
    // The end beat is 15, so the requested start would leave no length. The start gives way and
    // lands on 14.
    note.SetStartBeat(15);
    EXPECT_EQ(note.StartBeat(), 14);
    EXPECT_EQ(note.Length(), 1);

    // Here the end gives way instead: 14 equals the start, so it becomes 15. The value being set
    // is the one that moves.
    note.SetEndBeat(14);
    EXPECT_EQ(note.EndBeat(), 15);

    // When both are set to the same beat, the start is kept and the end moves up by one.
    note.SetStartAndEndBeat(20, 20);
    EXPECT_EQ(note.StartBeat(), 20);
    EXPECT_EQ(note.EndBeat(), 21);
    EXPECT_EQ(note.Length(), 1);

    note.MoveHorizontal(-5);
    EXPECT_EQ(note.StartBeat(), 15);
    EXPECT_EQ(note.EndBeat(), 16);
}

TEST(NoteTest, WrongArgumentsRaiseTheirMessagesAndLeaveTheNoteUnchanged) {
    struct Row {
        std::function<void(Note&)> operation;
        std::string message;
    };
    // Each operation is applied to a note from beat 10 to 15, so 16 lies past the end and 9 before
    // the start.
    const std::vector<Row> rows = {
        {[](Note& n) { n.SetStartBeat(16); }, "StartBeat must be less or equal to EndBeat"},
        {[](Note& n) { n.SetEndBeat(9); }, "EndBeat must be greater or equal to StartBeat"},
        {[](Note& n) { n.SetLength(-1); }, "Length cannot be negative"},
        {[](Note& n) { n.SetStartAndEndBeat(12, 11); }, "StartBeat cannot be greater than EndBeat"},
    };
    for (const Row& row : rows) {
        // A fresh note per row keeps one failed operation from influencing the next.
        Note note(ENoteType::Normal, 10, 5, 0, "");
        try {
            row.operation(note);
            // Reached only if the operation did not raise; without it, a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << row.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), row.message);
        }
        EXPECT_EQ(note.StartBeat(), 10);
        EXPECT_EQ(note.EndBeat(), 15);
        EXPECT_EQ(note.Length(), 5);
    }
    try {
        // The constructor checks the length itself and names both numbers, since there is no
        // earlier state to fall back on.
        Note note(ENoteType::Normal, 3, -2, 0, "");
        ADD_FAILURE() << "negative length accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Illegal note length -2 for note starting at beat 3");
    }
}

TEST(NoteTest, PitchOperationsKeepTxtPitchAndMidiNoteInStep) {
    Note note;
    // -3 + 60 = 57. In the other direction 72 - 60 = 12, and moving down by 13 gives 59, which is
    // txt pitch -1.
    note.SetTxtPitch(-3);
    EXPECT_EQ(note.MidiNote(), 57);
    note.SetMidiNote(72);
    EXPECT_EQ(note.TxtPitch(), 12);
    note.MoveVertical(-13);
    EXPECT_EQ(note.MidiNote(), 59);
    EXPECT_EQ(note.TxtPitch(), -1);
}

TEST(NoteTest, NotEditableNoteIgnoresEveryChange) {
    Note note(ENoteType::Normal, 10, 5, 2, "a");
    // The lock must be set after construction, and every setter below has to test it before
    // looking at its arguments.
    note.SetIsEditable(false);
    note.SetType(ENoteType::Golden);
    note.SetText("b");
    note.SetTxtPitch(7);
    note.SetMidiNote(80);
    note.MoveVertical(3);
    note.SetStartBeat(99);  // would raise on an editable note
    note.SetEndBeat(11);
    // A negative length would raise on an editable note as well; here even invalid arguments are
    // ignored silently.
    note.SetLength(-4);
    note.SetStartAndEndBeat(1, 2);
    note.MoveHorizontal(3);
    EXPECT_EQ(note.Type(), ENoteType::Normal);
    EXPECT_FALSE(note.IsGolden());
    EXPECT_EQ(note.Text(), "a");
    EXPECT_EQ(note.TxtPitch(), 2);
    EXPECT_EQ(note.StartBeat(), 10);
    EXPECT_EQ(note.EndBeat(), 15);
    EXPECT_EQ(note.Length(), 5);
}

TEST(NoteTest, CloneCopiesEveryValue) {
    auto note = std::make_shared<Note>(ENoteType::Freestyle, 3, 4, -5, "lo");
    // Locked before cloning, so the copy has to take over every value and the lock itself, even
    // though its setters would refuse changes once locked.
    note->SetIsEditable(false);
    const std::shared_ptr<Note> clone = note->Clone();
    EXPECT_NE(clone, note);
    EXPECT_EQ(clone->Type(), ENoteType::Freestyle);
    EXPECT_TRUE(clone->IsFreestyle());
    EXPECT_EQ(clone->StartBeat(), 3);
    EXPECT_EQ(clone->EndBeat(), 7);
    EXPECT_EQ(clone->Length(), 4);
    EXPECT_EQ(clone->TxtPitch(), -5);
    EXPECT_EQ(clone->MidiNote(), 55);
    EXPECT_EQ(clone->Text(), "lo");
    EXPECT_FALSE(clone->IsEditable());
}

TEST(NoteTest, ComparerByStartBeatPutsAbsentNotesFirst) {
    auto early = std::make_shared<Note>(ENoteType::Normal, 1, 1, 0, "");
    auto late = std::make_shared<Note>(ENoteType::Normal, 5, 1, 0, "");
    EXPECT_TRUE(Note::ComparerByStartBeat(early, late));
    EXPECT_FALSE(Note::ComparerByStartBeat(late, early));
    // A null note sorts before any other, and two nulls are equal. Returning true for equal
    // elements would break the strict weak ordering that std::sort requires.
    EXPECT_TRUE(Note::ComparerByStartBeat(nullptr, early));
    EXPECT_FALSE(Note::ComparerByStartBeat(early, nullptr));
    EXPECT_FALSE(Note::ComparerByStartBeat(nullptr, nullptr));
}
