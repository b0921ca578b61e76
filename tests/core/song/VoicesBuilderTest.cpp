/*
 * Feeds song bodies to the builder that turns note lines into voices, and compares the result as
 * the compact text that Describe makes. Most tests go through Read, which puts a fixed header
 * before the body and collects the warnings. Bad lines have to raise an exception that names their
 * place, while harmless ones leave a warning and reading goes on. The last test reads from a file,
 * to cover the encoding and the path.
 */
#include "core/song/VoicesBuilder.h"

#include "core/song/VoicesBuilderException.h"
#include "core/util/TextFileReader.h"
#include "core/song/SongTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vocarix;
using namespace vocarix::songtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct ReadResult {
    std::string voices;
    std::vector<std::string> warnings;
};

// The header takes four lines, so line n of the body is reported as line n + 4. The path is only a
// label for messages, as the text comes from memory.
ReadResult Read(const std::string& body, bool isRelative = false) {
    TextFileReader reader(std::string(MinimalHeader) + body, "UTF-8", false);
    VoicesBuilder builder(reader, "/songs/song.txt", "UTF-8", isRelative);
    std::vector<std::string> warnings;
    for (const VoicesBuilder::LineWarning& warning : builder.GetWarnings()) {
        warnings.push_back(warning.messageWithPlace);
    }
    return {Describe(builder.GetVoices()), warnings};
}

// Has to match the path and encoding that Read passes to the builder.
std::string Place(int line) {
    return " (path: '/songs/song.txt', line: " + std::to_string(line) + ", encoding: UTF-8)";
}

}  // namespace

TEST(VoicesBuilderTest, NotesLineBreaksAndVoices) {
    struct Row {
        const char* name;
        std::string body;
        // The number after each "]" is the line break beat of the sentence. Without a line break
        // it is the end of the last note: a note at 4 with length 1 gives "]-5". A break that
        // comes before that end is moved to it, so a break at 8 after a note from 0 to 10 gives
        // "]-10".
        std::string expected;
        // Stands last and has a default, so only the row with relative beats has to set it.
        bool isRelative = false;
    };
    // With relative beats each beat counts from the one before it. In the row for this, b lies 2
    // after a at 0, so at 2. The line "- 4 6" then puts the break at 2 + 4 = 6 and starts the next
    // count at 2 + 6 = 8, where c lies. "- 4" leads to 8 + 4 = 12, where d starts. Without
    // relative beats the second number of a line break has no effect on the notes.
    const Row rows[] = {
        {"every note type", ": 0 1 0 a\n* 1 1 1 b\nF 2 1 2 c\nR 3 1 3 d\nG 4 1 -4 e\nE",
         "{[: 0 1 0 'a' | * 1 1 1 'b' | F 2 1 2 'c' | R 3 1 3 'd' | G 4 1 -4 'e']-5}"},
        {"the text is the rest of the line", ": 0 2 0 la la la\n: 2 2 0  la\n: 4 2 0 \nE",
         "{[: 0 2 0 'la la la' | : 2 2 0 ' la' | : 4 2 0 '']-6}"},
        {"white space around numbers", ": +0 2\t 0 a\nE", "{[: 0 2 0 'a']-2}"},
        {"a line break after the last note's end", ": 0 4 0 a\n: 6 4 0 b\n- 12\n: 12 2 0 c\nE",
         "{[: 0 4 0 'a' | : 6 4 0 'b']-12 [: 12 2 0 'c']-14}"},
        {"a line break before the last note's end stays at the end", ": 0 10 0 a\n- 8\nE", "{[: 0 10 0 'a']-10}"},
        {"a line break with a second beat", ": 0 4 0 a\n-  6   9 \n: 8 1 0 b\nE", "{[: 0 4 0 'a']-6 [: 8 1 0 'b']-9}"},
        {"a duet", "P1\n: 0 2 0 a\n- 4\nP2\n: 4 2 1 b\nP1\n: 8 2 2 c\nE",
         "P1{[: 0 2 0 'a']-4 [: 8 2 2 'c']-10} P2{[: 4 2 1 'b']-6}"},
        {"notes before the first voice line are dropped", ": 0 2 0 lost\n- 4\nP1\n: 4 2 0 kept\nE",
         "P1{[: 4 2 0 'kept']-6}"},
        {"a voice line closes the sentence", "P1\n: 0 2 0 a\nP1\n: 2 2 0 b\nE", "P1{[: 0 2 0 'a']-2 [: 2 2 0 'b']-4}"},
        {"lines after the end are not read", ": 0 2 0 a\nE\n: 10 2 0 b\nX\n", "{[: 0 2 0 'a']-2}"},
        {"no end line", ": 0 2 0 a\n- 3\n: 4 2 0 b", "{[: 0 2 0 'a']-3 [: 4 2 0 'b']-6}"},
        {"comment lines in the body", ": 0 2 0 a\n#COMMENT\n: 2 2 0 b\nE", "{[: 0 2 0 'a' | : 2 2 0 'b']-4}"},
        {"zero-length notes", ": 0 0 0 a\nE", "{[: 0 0 0 'a']-0}"},
        {"relative beats", ": 0 2 0 a\n: 2 2 0 b\n- 4 6\n: 0 2 0 c\n- 4\n: 0 1 0 d\nE",
         "{[: 0 2 0 'a' | : 2 2 0 'b']-6 [: 8 2 0 'c']-12 [: 12 1 0 'd']-13}", true},
        {"an empty file body", "", "{}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Read(row.body, row.isRelative).voices, row.expected);
    }
}

// Each row has one bad line, and the expected text holds the reason and the place. Pieces are
// split at single spaces, so two spaces after the type leave an empty piece where a number should
// be. Numbers that fit an int can still be refused: a note at 2147483647 with length 2 would end
// past the largest int.
TEST(VoicesBuilderTest, LineErrorsNameTheirPlace) {
    struct Row {
        const char* name;
        std::string body;
        std::string message;
    };
    // The header has four lines: the first body line is line 5.
    const Row rows[] = {
        {"unknown first character", ": 0 1 0 a\nx 1 1 0 b\n", "Invalid instruction: x 1 1 0 b" + Place(6)},
        {"fewer than five parts", ": 0 1 0\n", "Incomplete note" + Place(5)},
        {"unknown note type", ":: 0 1 0 a\n", "Cannot convert '::' to a ENoteType" + Place(5)},
        {"two spaces after the type", ":  0 1 0 a\n",
         "Could not convert '' to an int. Reason: Input string was not in a correct format." + Place(5)},
        {"a start beat that is no number", ": 1x 1 0 a\n",
         "Could not convert '1x' to an int. Reason: Input string was not in a correct format." + Place(5)},
        {"a length beyond 32 bits", ": 0 99999999999 0 a\n",
         "Could not convert '99999999999' to an int. Reason: Value was either too large or too small for an Int32." +
             Place(5)},
        {"a line break without space", ": 0 1 0 a\n-12\n", "Invalid instruction: -12" + Place(6)},
        {"a line break with four pieces", ": 0 1 0 a\n- 1 2 3\n", "Invalid instruction: - 1 2 3" + Place(6)},
        {"a line break beat that is no number", ": 0 1 0 a\n- x\n",
         "Could not convert 'x' to an int. Reason: Input string was not in a correct format." + Place(6)},
        {"a note that ends after the last beat", ": 2147483647 2 0 a\n",
         "Note ends after the last possible beat" + Place(5)},
        {"a pitch without MIDI note", ": 0 1 2147483647 a\n", "Pitch 2147483647 is out of range" + Place(5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            Read(row.body);
            ADD_FAILURE() << "no error";
        } catch (const VoicesBuilderException& error) {
            EXPECT_EQ(error.what(), row.message);
            // The bare message and the line number must add up to the full text, so that a caller
            // can show them separately.
            EXPECT_EQ(error.LineMessage() + Place(error.LineNumber()), row.message);
        }
    }
}

TEST(VoicesBuilderTest, RelativeBeatsBeyondTheIntRangeAreLineErrors) {
    try {
        // The second note would start at 2000000000 + 2000000000 = 4000000000, above the int limit
        // of 2147483647. The sum has to be refused, not wrapped around to a negative beat.
        Read(": 2000000000 1 0 a\n: 2000000000 1 0 b\n", true);
        ADD_FAILURE();
    } catch (const VoicesBuilderException& error) {
        EXPECT_EQ(error.what(), "Beat 2000000000 after beat 2000000000 is out of range" + Place(6));
    }
}

TEST(VoicesBuilderTest, NegativeLengthIsTheNoteError) {
    try {
        Read(": 12 -2 0 a\n");
        ADD_FAILURE();
    } catch (const VoicesBuilderException&) {
        ADD_FAILURE() << "turned into a line error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Illegal note length -2 for note starting at beat 12");
    }
}

TEST(VoicesBuilderTest, WarningsAreLoggedAndReadingGoesOn) {
    // Has to exist before Read runs, or the warnings would be logged before anyone records them.
    test::ConsoleLogRecorder log;
    const ReadResult result = Read("- 4\n: 0 2 0 a\n\n: 2 2 0 b\nE");
    // The line break before the first note opens no sentence and the empty line closes none, so
    // both notes share one sentence.
    EXPECT_EQ(result.voices, "{[: 0 2 0 'a' | : 2 2 0 'b']-4}");
    EXPECT_THAT(result.warnings, ElementsAre("Linebreak encountered without preceding notes" + Place(5),
                                             "Empty line ignored" + Place(7)));
    EXPECT_TRUE(log.Contains(EConsoleLogType::Warning, result.warnings[0]));
    EXPECT_TRUE(log.Contains(EConsoleLogType::Warning, result.warnings[1]));
}

TEST(VoicesBuilderTest, FilesAreReadWithTheGivenEncodingAndPlace) {
    SongFiles files;
    const std::string path =
        files.Write("song.txt", SongFiles::Encode(std::string(MinimalHeader) + ": 0 2 0 schön\nx\n", "windows-1252"));
    try {
        // Constructing the builder is enough to get the error; the voices need not be asked for.
        VoicesBuilder(path, "windows-1252", false, false);
        ADD_FAILURE();
    } catch (const VoicesBuilderException& error) {
        EXPECT_EQ(error.what(), "Invalid instruction: x (path: '" + path + "', line: 6, encoding: windows-1252)");
    }
    // Overwrites the same file without its bad line, so path still fits. The umlaut has to come
    // out as UTF-8, which shows that the given encoding was used.
    files.Write("song.txt", SongFiles::Encode(std::string(MinimalHeader) + ": 0 2 0 schön\nE", "windows-1252"));
    EXPECT_EQ(Describe(VoicesBuilder(path, "windows-1252", false, false).GetVoices()), "{[: 0 2 0 'schön']-2}");
}
