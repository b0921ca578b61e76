/*
 * Builds songs in memory or parses them from text, writes them with the song file writer and
 * compares the exact text. Several tests then parse that text again and compare voices, headers
 * and hash, so writer and parser are checked against each other. Output is put in a fixed order
 * whatever the order of insertion, and a song without notes is refused. Tests that parse or write
 * files use a SongFiles object, which supplies the folder and the recorded log.
 */
#include "core/song/ChorvexSongFileWriter.h"

#include "core/song/ChorvexSongFileWriterException.h"
#include "core/song/VoicesBuilder.h"
#include "core/util/FileUtils.h"
#include "core/song/SongTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vocarix;
using namespace vocarix::songtest;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::shared_ptr<Sentence> MakeSentence(std::vector<std::shared_ptr<Note>> notes, int linebreakBeat) {
    return Sentence::Create(notes, linebreakBeat);
}

std::shared_ptr<Note> MakeNote(ENoteType type, int start, int length, int pitch, const std::string& text) {
    return std::make_shared<Note>(type, start, length, pitch, text);
}

// The song has no voices yet; each test adds those it needs. Its tempo of 300 and the four texts
// reappear in the expected headers.
std::shared_ptr<SongMeta> MakeSong() {
    auto song = std::make_shared<SongMeta>("/songs", "song.txt", "", "Artist", 300.0f, "song.mp3", "Title",
                                           SongMeta::VoiceNameTable{}, "UTF-8");
    return song;
}

// Every header value the writer writes back, as one text.
std::string DescribeHeader(const SongMeta& song) {
    std::string text = song.Title() + "|" + song.Artist() + "|" + song.Mp3() + "|" + std::to_string(song.Bpm()) + "|" +
                       std::to_string(song.Gap()) + "|" + song.Cover() + "|" + song.Background() + "|" + song.Video() +
                       "|" + std::to_string(song.VideoGap()) + "|" + song.Genre() + "|" + std::to_string(song.Year()) +
                       "|" + song.Language() + "|" + song.Edition() + "|" + std::to_string(song.Start()) + "|" +
                       std::to_string(song.End()) + "|" + std::to_string(song.PreviewStart()) + "|" +
                       std::to_string(song.PreviewEnd());
    // Entries are appended in the order the song holds them, so two songs match only if that order
    // agrees as well.
    for (const auto& [key, value] : song.UnknownHeaderEntries()) {
        text += "|" + key + "=" + value;
    }
    return text;
}

}  // namespace

TEST(ChorvexSongFileWriterTest, WritesHeaderVoicesSentencesAndNotesInTheirOrder) {
    auto song = MakeSong();
    song->SetGap(-250);
    song->SetVideoGap(12.5f);
    song->SetYear(1999);
    song->SetGenre("Pop");
    song->SetUnknownHeaderEntry("creator", "Someone");
    // A header with an empty value is left out of the expected text, whereas the other unknown key
    // appears in upper case.
    song->SetUnknownHeaderEntry("empty", "");
    // Voices, sentences and notes are added in the wrong order on purpose. The expected text has
    // P1 before P2, the sentence starting at beat 0 before the one at beat 4, and the note at beat
    // 4 before the one at beat 8.
    auto p2 = std::make_shared<Voice>("P2");
    // The leading space belongs to the lyric and must survive, so the expected line has two spaces
    // after the pitch: the separator and the lyric's own.
    p2->AddSentence(MakeSentence({MakeNote(ENoteType::Golden, 12, 4, -3, " la")}, 20));
    auto p1 = std::make_shared<Voice>("P1");
    p1->AddSentence(
        MakeSentence({MakeNote(ENoteType::Rap, 8, 2, 1, "b"), MakeNote(ENoteType::Normal, 4, 2, 0, "a")}, 12));
    // The second note has length 0 and is not written, so only the line for "x" remains in this
    // sentence.
    p1->AddSentence(MakeSentence(
        {MakeNote(ENoteType::Freestyle, 0, 2, 0, "x"), MakeNote(ENoteType::RapGolden, 2, 0, 0, "zero")}, 2));
    song->AddVoice(p2);
    song->AddVoice(p1);

    EXPECT_EQ(ChorvexSongFileWriter::GetTxtFileContent(*song),
              "#ENCODING:UTF8\n#TITLE:Title\n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:300\n#GAP:-250\n#VIDEOGAP:12.5\n"
              "#GENRE:Pop\n#YEAR:1999\n#CREATOR:Someone\n"
              "P1\nF 0 2 0 x\n- 2\n: 4 2 0 a\nR 8 2 1 b\n- 12\n"
              "P2\n* 12 4 -3  la\n- 20\nE");
}

TEST(ChorvexSongFileWriterTest, ASingleVoiceIsWrittenAsASoloSong) {
    SongFiles files;
    auto song = MakeSong();
    // A tempo of zero is still written, as "#BPM:0", rather than being dropped like an empty
    // value.
    song->SetBpm(0);
    auto p2 = std::make_shared<Voice>("P2");
    p2->AddSentence(MakeSentence({MakeNote(ENoteType::Normal, 0, 2, 0, "a")}, 2));
    song->AddVoice(p2);
    const std::string text = ChorvexSongFileWriter::GetTxtFileContent(*song);
    // No "P2" line appears: voice markers are left out when there is only one voice, even if it
    // has a name.
    EXPECT_EQ(text, "#ENCODING:UTF8\n#TITLE:Title\n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:0\n: 0 2 0 a\n- 2\nE");
    EXPECT_EQ(Describe(files.Parse(text)->GetVoices()), "{[: 0 2 0 'a']-2}");
}

TEST(ChorvexSongFileWriterTest, SentencesOfZeroLengthNotesKeepOnlyTheirLineBreak) {
    SongFiles files;
    auto song = MakeSong();
    auto voice = std::make_shared<Voice>();
    // The only note of this sentence is dropped when writing, but its "- 4" line stays.
    voice->AddSentence(MakeSentence({MakeNote(ENoteType::Normal, 0, 0, 0, "a")}, 4));
    voice->AddSentence(MakeSentence({MakeNote(ENoteType::Normal, 8, 2, 0, "b")}, 10));
    song->AddVoice(voice);
    const std::string text = ChorvexSongFileWriter::GetTxtFileContent(*song);
    EXPECT_THAT(text, EndsWith("#BPM:300\n- 4\n: 8 2 0 b\n- 10\nE"));
    // This case does not round-trip: the parser finds no notes before the first line break, warns
    // once and keeps only the second sentence.
    EXPECT_EQ(Describe(files.Parse(text)->GetVoices()), "{[: 8 2 0 'b']-10}");
    EXPECT_EQ(files.log.WithPrefix(EConsoleLogType::Warning, "Linebreak encountered without preceding notes").size(),
              1u);
}

TEST(ChorvexSongFileWriterTest, ASongWithoutNotesIsNotWritten) {
    SongFiles files;
    auto song = MakeSong();
    // A voice alone is not enough; it has no sentences and therefore no notes.
    song->AddVoice(std::make_shared<Voice>("P1"));
    try {
        ChorvexSongFileWriter::WriteFile((files.folder.path / "out.txt").string(), *song);
        ADD_FAILURE();
    } catch (const ChorvexSongFileWriterException& error) {
        EXPECT_STREQ(error.what(), "The song does not contain any notes");
    }
    // The error must be raised before the file is opened, or an empty file would be left behind.
    EXPECT_FALSE(std::filesystem::exists(files.folder.path / "out.txt"));
}

TEST(ChorvexSongFileWriterTest, NumbersAreWrittenCultureInvariantWithTheDigitsNeeded) {
    EXPECT_EQ(ChorvexSongFileWriter::FormatNumber(300), "300");
    EXPECT_EQ(ChorvexSongFileWriter::FormatNumber(12.5f), "12.5");
    EXPECT_EQ(ChorvexSongFileWriter::FormatNumber(-250), "-250");
    // The shortest digits that identify the float are expected; going through double would show
    // 0.10000000149.
    EXPECT_EQ(ChorvexSongFileWriter::FormatNumber(0.1f), "0.1");
    // Only the value read back is compared, so the notation chosen for such a large number is left
    // open.
    EXPECT_EQ(SongMetaBuilder::ConvertToFloat(ChorvexSongFileWriter::FormatNumber(1e20f)), 1e20f);
}

TEST(ChorvexSongFileWriterTest, RoundTripsGiveTheSameSong) {
    struct Fixture {
        std::string text;
        // A body as the writer writes it (sorted, absolute, a line break after every sentence).
        bool isBodyInWrittenForm;
    };
    // Only the first body is already in written form. The others differ by a missing last line
    // break, decimal commas and medley data, relative beats, or unsorted notes with a comment and
    // text after the end mark.
    const Fixture fixtures[] = {
        {std::string(MinimalHeader) + ": 0 4 0 la\n- 8\n: 8 4 2 li\n- 12\nE", true},
        {std::string(MinimalHeader) + ": 0 4 0 la\n- 8\n: 8 4 2 li\nE\n", false},
        {"#TITLE:Title \n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:300,5\n#GAP:1000.25\n#COVER:c.jpg\n#BACKGROUND:b.jpg\n"
         "#VIDEO:v.mp4\n#VIDEOGAP:1,5\n#GENRE:Pop\n#EDITION:E1\n#LANGUAGE:German\n#YEAR:1999\n#START:12\n#END:34\n"
         "#PREVIEWSTART:5\n#PREVIEWEND:6\n#CREATOR:me\n#P1:Anna\n#P2:Bob\n#MEDLEYSTARTBEAT:8\n"
         "P1\n: 0 4 0 la\n* 4 4 2  li\n- 9 12\nF 12 2 -5 \nP2\nR 0 3 12 ra\nG 3 1 1 ga\n- 6\n: 9 1 0 x\nE",
         false},
        {std::string(MinimalHeader) + "#RELATIVE:yes\n: 0 4 0 a\n: 4 4 0 b\n- 10\n: 0 2 0 c\nE", false},
        {std::string(MinimalHeader) + ": 10 2 0 late\n: 0 2 0 early\n- 20\n# comment\n: 30 1 0 last\nE\nafter the end",
         false},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.text);
        SongFiles files;
        const auto original = files.Parse(fixture.text);
        const std::string written = ChorvexSongFileWriter::GetTxtFileContent(*original);
        std::vector<SongIssue> issues;
        const auto reread = files.Parse(written, issues, std::nullopt, false, "written.txt");
        EXPECT_EQ(DescribeHeader(*reread), DescribeHeader(*original));
        EXPECT_EQ(Describe(reread->GetVoices()), Describe(original->GetVoices()));
        // The writer's output is its own normal form: writing it again changes nothing.
        EXPECT_EQ(ChorvexSongFileWriter::GetTxtFileContent(*reread), written);
        // An unchanged body keeps its hash.
        EXPECT_EQ(reread->SongHash() == original->SongHash(), fixture.isBodyInWrittenForm);
    }
}

TEST(ChorvexSongFileWriterTest, WriteFileWritesUtf8WithByteOrderMark) {
    SongFiles files;
    // The source is UTF-16LE, which shows that the output encoding does not follow the encoding of
    // the file that was read.
    const auto song = files.Parse(SongFiles::Encode(std::string(MinimalHeader) + ": 0 2 0 schön\nE", "UTF-16LE", true));
    const std::string path = (files.folder.path / "out.txt").string();
    ChorvexSongFileWriter::WriteFile(path, *song);
    const std::string bytes = FileUtils::ReadAllText(path);
    // The bytes EF BB BF come first. The source has no line break, so one is written at beat 2,
    // where the note ends.
    EXPECT_EQ(
        bytes,
        "\xEF\xBB\xBF#ENCODING:UTF8\n#TITLE:Title\n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:300\n: 0 2 0 schön\n- 2\nE");
    std::vector<SongIssue> issues;
    const auto reread = SongMetaBuilder::ParseFile(path, issues, std::nullopt, true);
    EXPECT_EQ(reread->Encoding(), "UTF-8");
    EXPECT_THAT(Messages(issues), ::testing::IsEmpty());
}
