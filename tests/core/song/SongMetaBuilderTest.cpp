/*
 * Parses song files and checks the resulting header fields, warnings, errors, hash and voices.
 * Parsing reads the header and computes the hash at once, whereas the voices are loaded on the
 * first GetVoices() call, so a fault in the body shows up only then. Doubtful header lines become
 * warnings that are both collected in the issue list and logged, while a missing required tag or
 * an unreadable number ends the parse with an exception. Reload() reads the file again into the
 * same song object and keeps the old state if that fails.
 */
#include "core/song/SongMetaBuilder.h"

#include "core/song/SongMetaBuilderException.h"
#include "core/util/Hashing.h"
#include "core/util/UnknownEncodingException.h"
#include "core/song/SongTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace vocarix;
using namespace vocarix::songtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two sentences: la at beats 0 to 4 with a break at 8, then li at 8 to 12. The header rows need
// some valid body but don't look at it.
std::string Body() {
    return ": 0 4 0 la\n- 8\n: 8 4 2 li\nE\n";
}

// The check gets the parsed song and the messages of its issues, so one loop can parse every row
// and each row only states what it expects.
struct HeaderRow {
    const char* name;
    std::string header;
    std::function<void(SongMeta&, const std::vector<std::string>&)> check;
};

}  // namespace

TEST(SongMetaBuilderTest, HeaderTags) {
    const HeaderRow rows[] = {
        {"every tag",
         "#TITLE:Title\n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:300\n#GAP:1000.5\n#COVER:c.jpg\n#BACKGROUND:b.jpg\n"
         "#VIDEO:v.mp4\n#VIDEOGAP:1,5\n#GENRE:Pop\n#EDITION:E1\n#LANGUAGE:German\n#YEAR:1999\n#START:12\n#END:34\n"
         "#PREVIEWSTART:5\n#PREVIEWEND:6\n",
         [](SongMeta& song, const std::vector<std::string>& warnings) {
             EXPECT_EQ(song.Title(), "Title");
             EXPECT_EQ(song.Artist(), "Artist");
             EXPECT_EQ(song.Mp3(), "song.mp3");
             EXPECT_EQ(song.Bpm(), 300);
             // 1000.5 has an exact float value, so comparing for equality is sound. The same goes
             // for the 1.5 below, which is written with a decimal comma in the file.
             EXPECT_EQ(song.Gap(), 1000.5f);
             EXPECT_EQ(song.Cover(), "c.jpg");
             EXPECT_EQ(song.Background(), "b.jpg");
             EXPECT_EQ(song.Video(), "v.mp4");
             EXPECT_EQ(song.VideoGap(), 1.5f);
             EXPECT_EQ(song.Genre(), "Pop");
             EXPECT_EQ(song.Edition(), "E1");
             EXPECT_EQ(song.Language(), "German");
             EXPECT_EQ(song.Year(), 1999u);
             EXPECT_EQ(song.Start(), 12);
             EXPECT_EQ(song.End(), 34);
             EXPECT_EQ(song.PreviewStart(), 5);
             EXPECT_EQ(song.PreviewEnd(), 6);
             EXPECT_THAT(song.UnknownHeaderEntries(), IsEmpty());
             EXPECT_THAT(warnings, IsEmpty());
         }},
        {"required tags: the last wins without a warning", std::string(MinimalHeader) + "#title:A\n#TITLE: B\n",
         [](SongMeta& song, const std::vector<std::string>& warnings) {
             // The minimal header sets a title already, so this is the third value. Tag names
             // match in any letter case, and the space before B is dropped.
             EXPECT_EQ(song.Title(), "B");
             EXPECT_THAT(warnings, IsEmpty());
         }},
        {"optional tags: the first wins with a warning naming the tag as written",
         std::string(MinimalHeader) + "#GENRE:Pop\n#Genre:Rock\n",
         [](SongMeta& song, const std::vector<std::string>& warnings) {
             EXPECT_EQ(song.Genre(), "Pop");
             EXPECT_THAT(warnings, ElementsAre("Cannot set 'Genre' multiple times"));
         }},
        {"decimal comma, signs and exponents",
         "#TITLE:T\n#ARTIST:A\n#MP3:m.mp3\n#BPM:300,5\n#GAP: -250 \n#VIDEOGAP:2-\n#START:1e2\n",
         [](SongMeta& song, const std::vector<std::string>&) {
             // A comma works as the decimal point. White space around the gap is ignored, the
             // minus sign may follow the number, so "2-" is -2, and "1e2" is 100.
             EXPECT_EQ(song.Bpm(), 300.5f);
             EXPECT_EQ(song.Gap(), -250);
             EXPECT_EQ(song.VideoGap(), -2);
             EXPECT_EQ(song.Start(), 100);
         }},
        {"an empty year is 0", std::string(MinimalHeader) + "#YEAR:\n",
         [](SongMeta& song, const std::vector<std::string>&) { EXPECT_EQ(song.Year(), 0u); }},
        {"singer names: the first per voice wins, P10 is no singer",
         std::string(MinimalHeader) + "#P1:Anna\n#DUETSINGERP1:Bob\n#DUETSINGERP2:Carl\n#P2:Dora\n#P10:x\n",
         [](SongMeta& song, const std::vector<std::string>& warnings) {
             // #P1 and #DUETSINGERP1 fill the same slot, and whichever comes first stays: Anna
             // over Bob, then Carl over Dora. The later names are dropped without a warning.
             EXPECT_EQ(song.VoiceNames(), (SongMeta::VoiceNameTable{{"P1", "Anna"}, {"P2", "Carl"}}));
             EXPECT_EQ(song.UnknownHeaderEntries(), (SongMeta::HeaderEntries{{"p10", "x"}}));
             EXPECT_THAT(warnings, IsEmpty());
         }},
        {"unknown tags keep their first value under their lower-case name",
         std::string(MinimalHeader) + "#CREATOR:x\n#RELATIVE:yes\n#Creator:y\n#MEDLEYSTARTBEAT:12\n",
         [](SongMeta& song, const std::vector<std::string>& warnings) {
             // The second creator value y is dropped, and the warning names the tag as written on
             // that line, not in lower case.
             EXPECT_EQ(song.UnknownHeaderEntries(),
                       (SongMeta::HeaderEntries{{"creator", "x"}, {"relative", "yes"}, {"medleystartbeat", "12"}}));
             // #RELATIVE is kept as an unknown entry and has no effect on the song's own flag.
             EXPECT_FALSE(song.Relative());
             EXPECT_THAT(warnings, ElementsAre("Cannot set 'Creator' multiple times"));
         }},
        {"preview start and end: the last wins; longer previewend tags are unknown entries",
         std::string(MinimalHeader) + "#PREVIEWSTART:1\n#PREVIEWSTART:2\n#PREVIEWEND:3\n#PREVIEWEND:4\n"
                                      "#PREVIEWENDX:a\n#PREVIEWENDX:b\n",
         [](SongMeta& song, const std::vector<std::string>& warnings) {
             // Unlike the other optional tags, these two let a later value replace the earlier
             // one, and no warning is given.
             EXPECT_EQ(song.PreviewStart(), 2);
             EXPECT_EQ(song.PreviewEnd(), 4);
             // Even the unknown tag behaves that way when its name begins with previewend: b
             // replaces a silently, whereas a repeated creator keeps its first value.
             EXPECT_EQ(song.UnknownHeaderEntries(), (SongMeta::HeaderEntries{{"previewendx", "b"}}));
             EXPECT_THAT(warnings, IsEmpty());
         }},
        {"values keep white space at their end and further colons; tags lose it at their end",
         "#TITLE :  Ten: Tenths  \n#ARTIST:A\n#MP3:m.mp3\n#BPM:1\n",
         [](SongMeta& song, const std::vector<std::string>&) { EXPECT_EQ(song.Title(), "Ten: Tenths  "); }},
        {"lines without a colon or a tag name are skipped with a warning",
         std::string(MinimalHeader) + "#NOCOLON\n#:value\n",
         [](SongMeta&, const std::vector<std::string>& warnings) {
             // Such lines don't stop the reading. The song is still returned, with one warning for
             // each of them in file order.
             EXPECT_THAT(warnings,
                         ElementsAre("Invalid formatting on line #NOCOLON", "Missing tag name on line #:value"));
         }},
    };
    for (const HeaderRow& row : rows) {
        SCOPED_TRACE(row.name);
        SongFiles files;
        std::vector<SongIssue> issues;
        const auto song = files.Parse(row.header + Body(), issues);
        // Header issues concern the whole song, so both beats are -1. Each one also has to appear
        // in the log with the file's path added, as the list alone doesn't tell the file.
        for (const SongIssue& issue : issues) {
            EXPECT_EQ(issue.SongMeta, song);
            EXPECT_EQ(issue.Severity, ESongIssueSeverity::Warning);
            EXPECT_EQ(issue.StartBeat, -1);
            EXPECT_EQ(issue.EndBeat, -1);
            EXPECT_TRUE(files.log.Contains(EConsoleLogType::Warning,
                                           issue.Message + " in file " + (files.folder.path / "song.txt").string()));
        }
        row.check(*song, Messages(issues));
    }
}

TEST(SongMetaBuilderTest, FilesThatAreNoSongsFailWithTheReason) {
    struct Row {
        const char* name;
        std::string text;
        std::string message;
    };
    // An empty file fails on the first required tag that is looked for, the artist. 1e39 is valid
    // as a number but above the float maximum of about 3.4e38, and 99999999999 is above the 32-bit
    // maximum of 4294967295. The year isn't trimmed, unlike the gap, so a space after its digits
    // is an error.
    const Row rows[] = {
        {"a note as first line", ": 0 4 0 la\n#TITLE:x\n", "Does not look like a song file; ignoring"},
        {"an empty file", "", "Required tag 'artist' was not set"},
        {"a header without bpm", "#TITLE:T\n#ARTIST:A\n#MP3:m.mp3\n: 0 1 0 a\nE", "Required tag 'bpm' was not set"},
        {"a bpm that is no number", "#TITLE:T\n#ARTIST:A\n#MP3:m.mp3\n#BPM:abc\nE",
         "Could not convert abc to a float."},
        {"a gap that is not finite", std::string(MinimalHeader) + "#GAP:NaN\nE", "Could not convert NaN to a float."},
        {"a gap beyond the float range", std::string(MinimalHeader) + "#GAP:1e39\nE",
         "Could not convert 1e39 to a float."},
        {"a year with a space after its digits", std::string(MinimalHeader) + "#YEAR:2001 \nE",
         "Could not convert 2001  to an uint. Reason: Input string was not in a correct format."},
        {"a year beyond 32 bits", std::string(MinimalHeader) + "#YEAR:99999999999\nE",
         "Could not convert 99999999999 to an uint. Reason: Value was either too large or too small for a UInt32."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SongFiles files;
        // Caught by hand instead of with EXPECT_THROW, because the text of the exception is what
        // the row is about.
        try {
            files.Parse(row.text);
            ADD_FAILURE() << "no error";
        } catch (const SongMetaBuilderException& error) {
            // The expected message is a std::string, so this compares contents and not pointers.
            EXPECT_EQ(error.what(), row.message);
        }
    }
}

TEST(SongMetaBuilderTest, MissingFilesAndUnknownEncodingsFail) {
    SongFiles files;
    std::vector<SongIssue> issues;
    // The folder exists and only the file doesn't, so the failure comes from the file check.
    const std::string missing = (files.folder.path / "missing.txt").string();
    try {
        SongMetaBuilder::ParseFile(missing, issues, std::nullopt, false);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Can not read file. No file exists in specified path: " + missing);
    }
    try {
        // An unknown name in the encoding tag ends the parse; it isn't passed over in favour of
        // UTF-8.
        files.Parse(std::string(MinimalHeader) + "#ENCODING:klingon\nE");
        ADD_FAILURE();
    } catch (const UnknownEncodingException& error) {
        // Both sides are C strings here, so EXPECT_EQ would compare their addresses.
        EXPECT_STREQ(error.what(), "'klingon' is not a supported encoding name.");
    }
}

TEST(SongMetaBuilderTest, SongHashCoversTheLinesAfterTheFirstBodyLine) {
    SongFiles files;
    const std::string body = ": 0 4 0 la\n- 8\n: 8 4 2 li\nE\n";
    const auto song = files.Parse(std::string(MinimalHeader) + body);
    // The first body line is left out, and the others are joined without their line ends: "- 8",
    // ": 8 4 2 li" and "E" give "- 8: 8 4 2 liE".
    EXPECT_EQ(song->SongHash(), Hashing::Md5("- 8: 8 4 2 liE"));
    // An MD5 sum has 16 bytes, written as 32 hex digits.
    EXPECT_EQ(song->SongHash().size(), 32u);

    struct Row {
        const char* name;
        std::string text;
        bool sameHash;
    };
    // Line ends don't enter the hash, so CR, LF and CRLF files agree, and empty lines add nothing.
    // Text after the E line does count. The changed pitch and text in the second row go unnoticed
    // because they sit in the first body line, while a pitch change in a later note gives another
    // hash.
    const Row rows[] = {
        {"other header", "#TITLE:Other\n#ARTIST:B\n#MP3:x.mp3\n#BPM:120\n#GAP:5\n" + body, true},
        {"other first body line", std::string(MinimalHeader) + ": 0 4 7 lo\n- 8\n: 8 4 2 li\nE\n", true},
        {"CR line ends", std::string(MinimalHeader) + ": 0 4 0 la\r- 8\r: 8 4 2 li\rE\r", true},
        {"CRLF line ends", std::string(MinimalHeader) + ": 0 4 0 la\r\n- 8\r\n: 8 4 2 li\r\nE", true},
        {"empty lines after the end", std::string(MinimalHeader) + body + "\n\n", true},
        {"a line after the end", std::string(MinimalHeader) + body + "comment\n", false},
        {"another note", std::string(MinimalHeader) + ": 0 4 0 la\n- 8\n: 8 4 3 li\nE\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(files.Parse(row.text)->SongHash() == song->SongHash(), row.sameHash);
    }
    // Without a body there is nothing to join, so the hash is that of the empty text.
    EXPECT_EQ(files.Parse(MinimalHeader)->SongHash(), Hashing::Md5(""));
}

TEST(SongMetaBuilderTest, DirectoryAndFileNameOfTheSong) {
    SongFiles files;
    const std::string path = files.Write("Artist - Title/song.txt", std::string(MinimalHeader) + Body());
    std::vector<SongIssue> issues;
    const auto song = SongMetaBuilder::ParseFile(path, issues, std::nullopt, false);
    // The directory is the full path of the song's own folder, without the file name or a
    // separator at its end.
    EXPECT_EQ(song->Directory(), (files.folder.path / "Artist - Title").string());
    EXPECT_EQ(song->Filename(), "song.txt");
}

TEST(SongMetaBuilderTest, ReloadTakesOverTheChangedFile) {
    SongFiles files;
    const std::string path = files.Write("song.txt", std::string(MinimalHeader) + "#GENRE:Pop\n" + Body());
    std::vector<SongIssue> issues;
    const auto song = SongMetaBuilder::ParseFile(path, issues, std::nullopt, false);
    // This loads the voices before the reload, so the last check on them shows that loaded voices
    // are replaced too. The number after each bracket is the sentence's end: the line break at 8,
    // or, without a break, the end of the last note, 8 + 4 = 12.
    ASSERT_EQ(Describe(song->GetVoices()), "{[: 0 4 0 'la']-8 [: 8 4 2 'li']-12}");
    // Copied beforehand, because the reload changes this same song object.
    const std::string oldHash = song->SongHash();

    files.Write("song.txt",
                "#TITLE:New\n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:200\n#YEAR:2020\n: 0 2 5 new\n- 4\n: 4 2 5 x\nE");
    song->Reload();
    EXPECT_EQ(song->Title(), "New");
    EXPECT_EQ(song->Bpm(), 200);
    EXPECT_EQ(song->Year(), 2020u);
    // The new file has no genre. The old value has to go, so the reload resets absent tags and
    // doesn't merge them.
    EXPECT_EQ(song->Genre(), "");
    EXPECT_NE(song->SongHash(), oldHash);
    EXPECT_EQ(Describe(song->GetVoices()), "{[: 0 2 5 'new']-4 [: 4 2 5 'x']-6}");

    // A failed reload is logged and changes nothing.
    std::filesystem::remove(path);
    song->Reload();
    EXPECT_EQ(song->Title(), "New");
    // The failed reload throws nothing to the caller; the one logged exception is its only trace.
    EXPECT_EQ(files.log.Count(EConsoleLogType::Exception), 1);
}

TEST(SongMetaBuilderTest, VoicesLoadOnFirstUseAndAFailureIsKept) {
    SongFiles files;
    const std::string path = files.Write("song.txt", std::string(MinimalHeader) + ": 0 4 0 la\nX\nE");
    std::vector<SongIssue> issues;
    // The X line in the body is no obstacle here, since parsing doesn't build the voices yet.
    const auto song = SongMetaBuilder::ParseFile(path, issues, std::nullopt, false);
    // Only the first call throws. After that the failure is remembered, and further calls return
    // an empty list without trying again or throwing.
    EXPECT_THROW(song->GetVoices(), std::runtime_error);
    EXPECT_TRUE(song->FailedToLoadVoices());
    EXPECT_TRUE(song->GetVoices().empty());

    files.Write("song.txt", std::string(MinimalHeader) + ": 0 4 0 la\nE");
    // The reload also clears the remembered failure, so the next GetVoices() call reads the
    // corrected file.
    song->Reload();
    EXPECT_EQ(Describe(song->GetVoices()), "{[: 0 4 0 'la']-4}");
    // The time taken differs from run to run, so only the start of the log text is compared.
    EXPECT_FALSE(files.log.WithPrefix(EConsoleLogType::Log, "Loading voices of " + path + " took ").empty());
}
