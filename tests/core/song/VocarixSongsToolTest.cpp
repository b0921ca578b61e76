// Runs build/bin/vocarix-songs over a generated song folder.
#include "core/song/SongTestSupport.h"
#include "core/util/FileUtils.h"
#include "support/CommandLineTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace vocarix;
using namespace vocarix::songtest;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Gives a song whose size the check test counts on. The three lines have 9, 9 and 13 words, and
// SongOfLyrics makes a note of each word and a sentence of each line, so four verses give 4 * 31 =
// 124 notes and 4 * 3 = 12 sentences. Changing the lyrics or the number of verses changes the
// summary line expected there.
std::string LatinSong() {
    return SongOfLyrics("#TITLE:Grüße\n#ARTIST:Die Ärzte\n#MP3:grüße.mp3\n#BPM:280\n#GAP:500\n",
                        {"Über den Wolken muss die Freiheit wohl grenzenlos sein",
                         "Alle Ängste, alle Sorgen, sagt man, blieben darunter verborgen",
                         "und dann würde was uns groß und wichtig erscheint, plötzlich nichtig und klein"},
                        4);
}

// Builds a fresh song folder for each test, so a test may rewrite its songs without disturbing the
// others. The folder holds a song with a bad line, one in a legacy encoding and a duet that has a
// plain text file beside it.
class VocarixSongsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool = std::filesystem::path(VOCARIX_BINARY_DIR) / "bin" / "vocarix-songs";
        // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
        // is reported once with a hint, not as a row of odd exit codes.
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " is missing: build the vocarix-songs target";
        songs = files.folder.path / "songs";
        files.Write("songs/broken/song.txt",
                    "#TITLE:Broken\n#ARTIST:Someone\n#MP3:broken.mp3\n#BPM:300\n#GENRE:Pop\n#GENRE:Rock\n"
                    ": 0 4 5 Hel\n: 4 4 5 lo\n- 10\n:  12 4 3 oops\nE\n");
        // The umlauts become single bytes that are not valid UTF-8, so the tool has to detect the
        // encoding.
        files.Write("songs/latin/song.txt", SongFiles::Encode(LatinSong(), "windows-1252"));
        files.Write("songs/latin/grüße.mp3", "audio");
        files.Write("songs/duet/song.txt",
                    "#TITLE:Duet\n#ARTIST:Two\n#MP3:duet.ogg\n#BPM:200\n#P1:Anna\n#P2:Bob\n"
                    "P1\n: 0 4 0 La\n- 6\nP2\n: 8 4 2 Li\n- 14\nE");
        files.Write("songs/duet/duet.ogg", "audio");
        // Has the extension of a song file but no song in it, to see that a folder check skips it.
        files.Write("songs/duet/notes.txt", "not a song\n");
    }

    // All arguments travel in one string, so the tests put single quotes around each path.
    test::ToolRun Run(const std::string& arguments) const { return test::RunTool(tool, arguments, files.folder.path); }
    std::string Path(const std::string& relative) const { return (songs / relative).string(); }

    SongFiles files;
    std::filesystem::path tool;
    std::filesystem::path songs;
};

}  // namespace

TEST_F(VocarixSongsToolTest, CheckTellsWhatToFixInEachFile) {
    const test::ToolRun run = Run("check '" + songs.string() + "'");
    // The exit code follows the worst finding: 2 for errors, 1 for warnings only, 0 for none.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.lines, Contains(Path("broken/song.txt") + ": warning: Cannot set 'GENRE' multiple times"));
    EXPECT_THAT(run.lines, Contains(Path("broken/song.txt") +
                                    ":10: error: Could not convert '' to an int. Reason: Input string was not in a "
                                    "correct format."));
    // The count stays at one error although broken.mp3 is never written: no missing audio is
    // counted for a song whose notes could not be read.
    EXPECT_THAT(run.lines, Contains(Path("broken/song.txt") + ": 1 error, 1 warning (read as UTF-8, valid UTF-8)"));
    EXPECT_THAT(run.lines, Contains(AllOf(StartsWith(Path("latin/song.txt") + ": warning: The file is not UTF-8"),
                                          HasSubstr("#ENCODING:ISO-8859-1"))));
    EXPECT_THAT(run.lines, Contains(Path("latin/song.txt") +
                                    ": 0 errors, 1 warning (read as ISO-8859-1, detected; 1 voice, 12 sentences, "
                                    "124 notes)"));
    EXPECT_THAT(run.lines,
                Contains(Path("duet/song.txt") + ": ok (read as UTF-8, valid UTF-8; 2 voices, 2 sentences, 2 notes)"));
    EXPECT_THAT(run.lines, Contains(StartsWith(Path("duet/notes.txt") + ": skipped: not a song file")));
    // The two warnings are the repeated GENRE and the encoding of the latin song. The skipped file
    // counts as neither an error nor a warning.
    EXPECT_EQ(run.lines.back(),
              "Checked 3 song files: 1 with errors, 1 with warnings only, 1 without findings; skipped 1 text file that "
              "is no song (1 error, 2 warnings)");

    // notes.txt lies in this folder too, so a skipped file leaves the exit code at 0.
    EXPECT_EQ(Run("check '" + Path("duet") + "'").exitCode, 0);
    EXPECT_EQ(Run("check '" + Path("latin/song.txt") + "'").exitCode, 1);
    // A text file named on its own must be a song.
    EXPECT_EQ(Run("check '" + Path("duet/notes.txt") + "'").exitCode, 2);
    const test::ToolRun missing = Run("check '" + Path("missing.txt") + "'");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_THAT(missing.lines, Contains(Path("missing.txt") + ": error: No such file or folder"));
}

TEST_F(VocarixSongsToolTest, CheckFindsNoteAndMediaProblems) {
    // The first sentence lasts until its line break at 12, while the next one starts at 10, hence
    // the overlap from 10 to 12 even though the first note ends at 4. The second note covers beats
    // 10 to 14, has pitch 90 and no text, which gives two more findings.
    files.Write("songs/overlap/song.txt",
                "#TITLE:O\n#ARTIST:A\n#MP3:missing.mp3\n#BPM:300\n#VIDEO:clip.mkv\n: 0 4 0 a\n- 12\n: 10 4 90 \nE");
    const test::ToolRun run = Run("check '" + Path("overlap") + "'");
    EXPECT_EQ(run.exitCode, 2);
    const std::string file = Path("overlap/song.txt");
    // A header number the reader cannot read is shown on its line
    files.Write("songs/tempo/song.txt", "#TITLE:T\n#ARTIST:A\n#MP3:t.mp3\n#BPM: abc\n: 0 4 0 a\nE");
    EXPECT_THAT(Run("check '" + Path("tempo") + "'").lines,
                Contains(Path("tempo/song.txt") + ":4: error: Could not convert abc to a float."));
    EXPECT_THAT(run.lines, Contains(file + ": error: Sentences overlap (beats 10 to 12)"));
    EXPECT_THAT(run.lines,
                Contains(file + ": warning: Unusual pitch (human range is roughly from C2 to C6). (beats 10 to 14)"));
    EXPECT_THAT(run.lines, Contains(file + ": warning: Missing lyrics on note (beats 10 to 14)"));
    EXPECT_THAT(run.lines, Contains(file + ": warning: Unsupported video format .mkv"));
    EXPECT_THAT(run.lines,
                Contains(file + ": error: Audio file resource does not exist '" + Path("overlap/missing.mp3") + "'"));
}

TEST_F(VocarixSongsToolTest, DumpPrintsTheModelAsJson) {
    const test::ToolRun run = Run("dump '" + Path("duet/song.txt") + "'");
    // Stops here on failure, since parsing the output would then throw and hide what the tool
    // said.
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const nlohmann::json json = nlohmann::json::parse(run.output);
    EXPECT_EQ(json["Header"]["Title"], "Duet");
    EXPECT_EQ(json["VoiceNames"]["P2"], "Bob");
    // The lines below index into the array, and a const JSON value must not be indexed past its
    // end.
    ASSERT_EQ(json["Voices"].size(), 2u);
    EXPECT_EQ(json["Voices"][1]["Name"], "P2");
    // The beat comes from the line "- 14", not from the end of the note at 8 + 4 = 12.
    EXPECT_EQ(json["Voices"][1]["Sentences"][0]["LinebreakBeat"], 14);
    EXPECT_EQ(json["Voices"][1]["Sentences"][0]["Notes"][0]["Text"], "Li");

    const test::ToolRun broken = Run("dump '" + Path("broken/song.txt") + "'");
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_THAT(broken.errorOutput, HasSubstr(":10: error: Could not convert ''"));
}

TEST_F(VocarixSongsToolTest, RewriteWritesTheNormalFormAsUtf8) {
    const std::string latin = Path("latin/song.txt");
    const test::ToolRun toOutput = Run("rewrite '" + latin + "'");
    // The rewrite succeeds, yet the encoding warning still shows in the exit code.
    EXPECT_EQ(toOutput.exitCode, 1);
    EXPECT_THAT(toOutput.output, StartsWith("\xEF\xBB\xBF#ENCODING:UTF8\n#TITLE:Grüße\n"));
    const std::string before = FileUtils::ReadAllText(latin);

    const test::ToolRun inPlace = Run("rewrite --in-place '" + latin + "'");
    EXPECT_EQ(inPlace.exitCode, 1);
    // Both modes have to produce the same text; only its destination differs.
    EXPECT_EQ(FileUtils::ReadAllText(latin), toOutput.output);
    EXPECT_NE(FileUtils::ReadAllText(latin), before);
    // The rewritten file is UTF-8 and says so in its header, so the warning that gave exit code 1
    // is gone.
    EXPECT_EQ(Run("check '" + latin + "'").exitCode, 0);

    // Bytes the reader could not decode are not thrown away without asking.
    files.Write("songs/unsure/song.txt",
                SongFiles::Encode(std::string(MinimalHeader) + ": 0 4 0 Über\nE\n", "windows-1252"));
    files.Write("songs/unsure/song.mp3", "audio");
    // A single umlaut in the whole song is too little for the tool to be certain of the encoding.
    // Naming the encoding, as the run further down does, settles it.
    const test::ToolRun unsure = Run("rewrite --in-place '" + Path("unsure/song.txt") + "'");
    EXPECT_EQ(unsure.exitCode, 2);
    EXPECT_THAT(unsure.errorOutput, HasSubstr("not rewritten: its encoding is not certain"));
    EXPECT_EQ(Run("rewrite --encoding windows-1252 --in-place '" + Path("unsure/song.txt") + "'").exitCode, 0);
    EXPECT_THAT(FileUtils::ReadAllText(Path("unsure/song.txt")), HasSubstr(": 0 4 0 Über\n"));

    EXPECT_EQ(Run("rewrite '" + Path("broken/song.txt") + "'").exitCode, 2);
}

TEST_F(VocarixSongsToolTest, RewriteInPlaceKeepsADuetsSingerNamesUnlessForced) {
    const std::string duet = Path("duet/song.txt");
    const std::string before = FileUtils::ReadAllText(duet);
    const test::ToolRun refused = Run("rewrite --in-place '" + duet + "'");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.errorOutput, HasSubstr("has no singer names (#P1:Anna, #P2:Bob)"));
    EXPECT_EQ(FileUtils::ReadAllText(duet), before);
    // Printing needs no --force, because the file keeps its singer names. Only replacing the file
    // would lose them.
    EXPECT_EQ(Run("rewrite '" + duet + "'").exitCode, 0);
    EXPECT_EQ(Run("rewrite --force --in-place '" + duet + "'").exitCode, 0);
    EXPECT_THAT(FileUtils::ReadAllText(duet), HasSubstr("P1\n: 0 4 0 La\n- 6\nP2\n: 8 4 2 Li\n- 14\nE"));
}

// Misuse ends with 2, the same code as a song with errors, so the code alone does not tell the two
// apart. The option --in-place belongs to rewrite, and check refuses it.
TEST_F(VocarixSongsToolTest, UsageErrors) {
    EXPECT_EQ(Run("").exitCode, 2);
    EXPECT_EQ(Run("frobnicate x").exitCode, 2);
    EXPECT_EQ(Run("check").exitCode, 2);
    EXPECT_EQ(Run("check --in-place x").exitCode, 2);
    const test::ToolRun help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, HasSubstr("vocarix-songs check PATH..."));
}
