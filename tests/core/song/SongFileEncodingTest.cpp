/*
 * Writes the same kind of song text in different character encodings and checks which encoding the
 * parser settles on. A byte order mark ranks above an encoding tag in the header, and a tag above
 * an encoding passed in by the caller; without any of these the charset detector may guess, and
 * UTF-8 is the fallback. Titles come from the header while the voices are read in a step of their
 * own, so several tests look at both to see that the two steps agree. Comparing song hashes shows
 * that the decoded text counts, not the raw bytes.
 */
#include "core/song/SongMetaBuilder.h"

#include "core/song/VoicesBuilder.h"
#include "core/util/TxtReader.h"
#include "core/song/SongTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vocarix;
using namespace vocarix::songtest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A song of German lyrics with umlauts, of the size of a real song file.
std::string GermanSong(const std::string& extraHeader = "") {
    // The extra header comes after the title, artist and file name, all of which have umlauts. An
    // encoding tag added there is met only after those lines were read, so they come out right
    // only if the reading starts over.
    return SongOfLyrics(
        "#TITLE:Grüße aus der Ferne\n#ARTIST:Die Ärzte\n#MP3:grüße.mp3\n#BPM:300\n#GAP:1000\n" + extraHeader,
        {"Über den Wolken muss die Freiheit wohl grenzenlos sein",
         "Alle Ängste, alle Sorgen, sagt man, blieben darunter verborgen",
         "Und dann würde was uns groß und wichtig erscheint", "Plötzlich nichtig und klein",
         "Ich seh' dem Regen zu, der fällt auf grüne Wiesen",
         "Schön ist die Nacht, wenn die Sterne über dem Dorf stehen",
         "Wir träumen von Städten am Meer und von süßen Tagen",
         "Draußen rauscht der Fluss, und drinnen brennt das Feuer"},
        6);
}

}  // namespace

TEST(SongFileEncodingTest, UnicodeFilesReadTheSameWithAndWithoutByteOrderMark) {
    struct Row {
        const char* encoding;
        bool withByteOrderMark;
        const char* expectedEncoding;
    };
    // UTF-16 and UTF-32 appear only with a mark. UTF-8 is tried both ways, because it is also what
    // a file without a mark is taken for.
    const Row rows[] = {
        {"UTF-8", false, "UTF-8"},      {"UTF-8", true, "UTF-8"},       {"UTF-16LE", true, "UTF-16LE"},
        {"UTF-16BE", true, "UTF-16BE"}, {"UTF-32LE", true, "UTF-32LE"}, {"UTF-32BE", true, "UTF-32BE"},
    };
    const std::string text = GermanSong();
    SongFiles files;
    const auto reference = files.Parse(text);
    for (const Row& row : rows) {
        // Turning the detector on must not change the outcome, whether the file has a mark or is
        // plain UTF-8.
        for (const bool useDetector : {false, true}) {
            SCOPED_TRACE(std::string(row.encoding) + (row.withByteOrderMark ? " with BOM" : "") +
                         (useDetector ? ", detector" : ""));
            std::vector<SongIssue> issues;
            const auto song = files.Parse(SongFiles::Encode(text, row.encoding, row.withByteOrderMark), issues,
                                          std::nullopt, useDetector);
            EXPECT_EQ(song->Title(), "Grüße aus der Ferne");
            EXPECT_EQ(song->Encoding(), row.expectedEncoding);
            // The bytes differ from row to row, so equal hashes mean that the text was decoded
            // first and that the mark is no part of it.
            EXPECT_EQ(song->SongHash(), reference->SongHash());
            EXPECT_EQ(Describe(song->GetVoices()), Describe(reference->GetVoices()));
        }
    }
    // Covers all readings above: six rows, each with and without the detector.
    EXPECT_EQ(files.log.Count(EConsoleLogType::Warning), 0);
}

TEST(SongFileEncodingTest, Windows1252IsDetectedWithTheCharsetDetector) {
    SongFiles files;
    const std::string text = GermanSong();
    const std::string bytes = SongFiles::Encode(text, "windows-1252");
    std::vector<SongIssue> issues;
    const auto song = files.Parse(bytes, issues, std::nullopt, true);
    EXPECT_EQ(song->Title(), "Grüße aus der Ferne");
    EXPECT_EQ(song->Artist(), "Die Ärzte");
    // The detector names ISO-8859-1 although the bytes were written as windows-1252. The umlauts
    // and ß have the same byte values in both, so the text still comes out right.
    EXPECT_EQ(song->Encoding(), "ISO-8859-1");
    // The voices are read with the encoding the header ended with.
    EXPECT_THAT(Describe(song->GetVoices()), HasSubstr("'Über '"));
    std::vector<SongIssue> utf8Issues;
    // A separate file name keeps song.txt as it is. The hash of the UTF-8 twin has to match, which
    // proves that the body was decoded correctly too.
    EXPECT_EQ(song->SongHash(), files.Parse(text, utf8Issues, std::nullopt, false, "utf8.txt")->SongHash());
    EXPECT_EQ(files.log.Count(EConsoleLogType::Warning), 0);

    // Without the detector the bytes are read as UTF-8: the umlauts are lost.
    const auto unguessed = files.Parse(bytes, issues, std::nullopt, false, "unguessed.txt");
    EXPECT_EQ(unguessed->Encoding(), "UTF-8");
    // The bytes for ü and ß are each invalid as UTF-8 and become U+FFFD, written EF BF BD. The
    // literal is split because the "e" that follows would otherwise be taken as another hex digit
    // of the escape.
    EXPECT_EQ(unguessed->Title(),
              "Gr\xEF\xBF\xBD\xEF\xBF\xBD"
              "e aus der Ferne");
}

TEST(SongFileEncodingTest, UnsureGuessFallsBackToUtf8WithAWarning) {
    SongFiles files;
    // The lyrics hold a single umlaut, in contrast to the long text of GermanSong(), so the
    // detector has little to go on.
    const std::string bytes = SongFiles::Encode(std::string(MinimalHeader) + ": 0 4 0 Über\nE\n", "windows-1252");
    const std::string path = files.Write("short.txt", bytes);
    std::vector<SongIssue> issues;
    const auto song = SongMetaBuilder::ParseFile(path, issues, std::nullopt, true);
    EXPECT_EQ(song->Encoding(), "UTF-8");
    // The path is part of the expected prefix, which is why the file is written and parsed in
    // separate steps here.
    const auto warnings =
        files.log.WithPrefix(EConsoleLogType::Warning, "Could not determine encoding of file '" + path +
                                                           "' with high confidence, using UTF8 as fallback.");
    ASSERT_EQ(warnings.size(), 1u);
    // The guess itself was right but is dropped for its low confidence. The text ends at "0." so
    // that any fraction below 1 matches.
    EXPECT_THAT(warnings[0],
                HasSubstr("Detected encoding name: ISO-8859-1, detected encoding: ISO-8859-1, confidence: 0."));
}

TEST(SongFileEncodingTest, EncodingTagReadsTheFileAgain) {
    SongFiles files;
    // A repeated tag before the encoding tag: its warning belongs to the first reading only.
    const std::string text = GermanSong("#GENRE:a\n#GENRE:b\n#ENCODING:CP1252\n");
    std::vector<SongIssue> issues;
    const auto song = files.Parse(SongFiles::Encode(text, "windows-1252"), issues);
    // The tag says CP1252, but the song reports the encoding under its usual name.
    EXPECT_EQ(song->Encoding(), "windows-1252");
    EXPECT_EQ(song->Title(), "Grüße aus der Ferne");
    // The header is read twice, yet the list holds the warning once, so a restart doesn't collect
    // it again.
    EXPECT_THAT(Messages(issues), ElementsAre("Cannot set 'GENRE' multiple times"));
    EXPECT_THAT(Describe(song->GetVoices()), HasSubstr("'Über '"));

    // "UTF8" names UTF-8; the tag wins over the detector's guess.
    const auto utf8 = files.Parse(std::string(MinimalHeader) + "#ENCODING:UTF8\n: 0 4 0 la\nE", issues, "ISO-8859-1");
    EXPECT_EQ(utf8->Encoding(), "UTF-8");
}

TEST(SongFileEncodingTest, EncodingTagsCannotMakeTheReadingGoRoundInCircles) {
    SongFiles files;
    std::vector<SongIssue> issues;
    // A byte order mark wins over the tag.
    const auto marked = files.Parse(SongFiles::Encode(GermanSong("#ENCODING:windows-1252\n"), "UTF-8", true), issues);
    EXPECT_EQ(marked->Encoding(), "UTF-8");
    EXPECT_EQ(marked->Title(), "Grüße aus der Ferne");
    EXPECT_THAT(Messages(issues),
                ElementsAre("The encoding tag asks for windows-1252, but the file begins with the byte order mark of "
                            "UTF-8: it is read as UTF-8"));

    // Two tags asking for different encodings: the first one wins.
    const auto conflicting =
        files.Parse(SongFiles::Encode(GermanSong("#ENCODING:windows-1252\n#ENCODING:UTF8\n"), "windows-1252"), issues);
    EXPECT_EQ(conflicting->Encoding(), "windows-1252");
    EXPECT_EQ(conflicting->Title(), "Grüße aus der Ferne");
    // The list holds only this message and not the one from the marked file, so each Parse()
    // starts the issues afresh.
    EXPECT_THAT(Messages(issues), ElementsAre("The encoding tag asks for UTF-8, but an earlier encoding tag asked for "
                                              "windows-1252: the file is read as windows-1252"));
}

TEST(SongFileEncodingTest, GuessUnicodeEncodingByByteOrderMark) {
    struct Row {
        std::string bytes;
        const char* expected;
    };
    // The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the longer one has to
    // be tested first. The first two rows pass a length of 5, since a zero byte would otherwise
    // end the string. The UTF-16 rows are cut at their zero byte, but the two bytes of the mark
    // are left, which is enough. An incomplete mark such as a lone FE counts as no mark.
    const Row rows[] = {
        {std::string("\x00\x00\xFE\xFF#", 5), "UTF-32BE"},
        {std::string("\xFF\xFE\x00\x00#", 5), "UTF-32LE"},
        {"+/v8#TITLE", "UTF-7"},
        {"\xFE\xFF\x00#", "UTF-16BE"},
        {"\xFF\xFE#\x00", "UTF-16LE"},
        {"\xEF\xBB\xBF#", "UTF-8"},
        {"#TITLE", "UTF-8"},
        {"\xFE", "UTF-8"},
        {"", "UTF-8"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TxtReader::GuessUnicodeEncoding(row.bytes), row.expected);
    }
    SongFiles files;
    // UTF-7 is plain ASCII on disk. "+AOQ-" is its escape for ä, so the described voices show
    // whether the body was decoded as well as the header.
    const std::string utf7 = files.Write("utf7.txt", std::string("+/v8-") + MinimalHeader + ": 0 1 0 a+AOQ-\nE");
    EXPECT_EQ(TxtReader::GuessUnicodeFileEncoding(utf7), "UTF-7");
    std::vector<SongIssue> issues;
    const auto song = SongMetaBuilder::ParseFile(utf7, issues, std::nullopt, false);
    EXPECT_EQ(song->Title(), "Title");
    // The number after the bracket is the sentence's end: beat 0 plus length 1.
    EXPECT_EQ(Describe(song->GetVoices()), "{[: 0 1 0 'aä']-1}");
}
