/*
 * Checks songs for issues, media files and lookups, and compares the outcome with exact texts and
 * objects. Most tests pass a short body through Song(), which parses it in a SongFiles folder,
 * then call static helpers and flatten returned issues with Describe(), so severity, message and
 * beat range compare as one string. Where only paths or tags matter, a SongMeta is built directly
 * and no file is written. The phone storage test replaces shared static state and has to put it
 * back before it ends, because later tests run in the same process.
 */
#include "core/song/SongMetaAnalyzer.h"

#include "core/platform/AndroidUtils.h"
#include "core/platform/ApplicationUtils.h"
#include "core/platform/IAndroidStorage.h"
#include "core/song/SongIssueUtils.h"
#include "core/song/SongMetaUtils.h"
#include "core/util/ColorExtensions.h"
#include "core/util/Colors.h"
#include "core/song/SongTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace vocarix;
using namespace vocarix::songtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Severity is folded into a two-character prefix: "E " for errors, "W " for everything else. A
// warning about an empty note from beat 0 to 4 becomes "W Missing lyrics on note (from beat 0,
// until beat 4)", while an issue with -1 as both beats gets no range at its end.
std::vector<std::string> Describe(const std::vector<SongIssue>& issues) {
    std::vector<std::string> texts;
    for (const SongIssue& issue : issues) {
        texts.push_back(std::string(issue.Severity == ESongIssueSeverity::Error ? "E " : "W ") +
                        issue.GetMessageWithBeats());
    }
    return texts;
}

// The extra header goes after the minimal one, so an optional tag is added and a repeated required
// tag such as #MP3 replaces the minimal value. Nothing is put between the parts: the header has to
// end with a line break of its own.
std::shared_ptr<SongMeta> Song(SongFiles& files, const std::string& body, const std::string& header = "") {
    return files.Parse(std::string(MinimalHeader) + header + body);
}

class FakeAndroidStorage : public IAndroidStorage {
public:
    std::vector<std::optional<AppSpecificFolder>> GetExternalFilesDirs() override { return folders; }
    bool IsAvailable() const override { return true; }
    // Set directly by the test. An entry may be empty, which stands for a folder that can't be
    // offered.
    std::vector<std::optional<AppSpecificFolder>> folders;
};

}  // namespace

TEST(SongChecksTest, OverlapsPitchesAndLyrics) {
    struct Row {
        const char* name;
        std::string body;
        std::vector<std::string> issues;
    };
    // A body line reads start beat, length, pitch, text, and the end beat is start plus length.
    // Ends are exclusive: a sentence at beat 12 may follow a break at 12, but one at beat 10
    // overlaps until 12. Likewise the notes 0 to 4 and 2 to 6 share beats 2 to 4. Pitches 24 and
    // -24 still pass, 25 and -25 don't. In the duet both voices sing at beat 0 without an overlap,
    // and only the empty note of P2 is reported.
    const Row rows[] = {
        {"a clean song", ": 0 4 0 a\n- 8\n: 8 4 0 b\nE", {}},
        {"a sentence starting before the previous line break",
         ": 0 4 0 a\n- 12\n: 10 4 0 b\nE",
         {"E Sentences overlap (from beat 10, until beat 12)"}},
        {"a sentence starting at the previous line break", ": 0 4 0 a\n- 12\n: 12 4 0 b\nE", {}},
        {"overlapping notes", ": 0 4 0 a\n: 2 4 0 b\nE", {"E Notes overlap (from beat 2, until beat 4)"}},
        {"pitch range C2 to C6",
         ": 0 1 24 a\n: 1 1 25 b\n: 2 1 -24 c\n: 3 1 -25 d\nE",
         {"W Unusual pitch (human range is roughly from C2 to C6). (from beat 1, until beat 2)",
          "W Unusual pitch (human range is roughly from C2 to C6). (from beat 3, until beat 4)"}},
        {"duet voices are checked apart",
         "P1\n: 0 4 0 a\nP2\n: 0 4 0 \nE",
         {"W Missing lyrics on note (from beat 0, until beat 4)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SongFiles files;
        const auto song = Song(files, row.body);
        // The limit of 10 is above the issue count of each row, so no expected issue is cut off.
        const std::vector<SongIssue> issues = SongMetaAnalyzer::AnalyzeIssues(song, 10);
        EXPECT_EQ(Describe(issues), row.issues);
        // Every issue has to point back to the very song object that was analyzed, not to an equal
        // one.
        for (const SongIssue& issue : issues) {
            EXPECT_EQ(issue.SongMeta, song);
        }
    }
}

TEST(SongChecksTest, IssuesPerMessageAreCapped) {
    SongFiles files;
    std::string body;
    for (int i = 0; i < 10; ++i) {
        // Each note earns two warnings, one for pitch 30 and one for the empty text. Starting on
        // every second beat with length 1 keeps the notes apart, so no overlap errors mix in.
        body += ": " + std::to_string(i * 2) + " 1 30 \n";
    }
    const auto song = Song(files, body + "E");
    const std::vector<std::string> capped = Describe(SongMetaAnalyzer::AnalyzeIssues(song, 3));
    // Ten notes with two warnings each make 20 issues. A limit of 3 applies to each message and
    // not to the whole list, which leaves 3 + 3 = 6. The assertion stops the test here, because
    // the checks below index into the list.
    ASSERT_EQ(capped.size(), 6u);
    EXPECT_EQ(
        std::count_if(capped.begin(), capped.end(), [](const auto& text) { return text.starts_with("W Missing"); }), 3);
    // Grouped by message in the order the messages first appear.
    EXPECT_TRUE(capped[0].starts_with("W Unusual pitch"));
    EXPECT_TRUE(capped[3].starts_with("W Missing lyrics"));
    // A limit of 0 means no issues at all, not an unlimited number.
    EXPECT_THAT(SongMetaAnalyzer::AnalyzeIssues(song, 0), IsEmpty());
}

TEST(SongChecksTest, IssueLogAndColor) {
    // The recorder has to exist before the Log() calls, or their entries would be missed.
    test::ConsoleLogRecorder log;
    // Beats of -1 mark an issue about the song as a whole, so the logged text has no beat range. A
    // null song is accepted here.
    SongIssue::CreateWarning(nullptr, "whole song", -1, -1).Log();
    SongIssue::CreateError(nullptr, "some beats", 4, 8).Log();
    EXPECT_THAT(log.Entries(), ElementsAre(test::ConsoleLogRecorder::Entry{EConsoleLogType::Warning, "whole song"},
                                           test::ConsoleLogRecorder::Entry{EConsoleLogType::Error,
                                                                           "some beats (from beat 4, until beat 8)"}));
    EXPECT_EQ(SongIssueUtils::GetColorForIssue(SongIssue::CreateError(nullptr, "", -1, -1)),
              ColorExtensions::ToFloatColor(Colors::red));
    EXPECT_EQ(SongIssueUtils::GetColorForIssue(SongIssue::CreateWarning(nullptr, "", -1, -1)),
              ColorExtensions::ToFloatColor(Colors::yellow));
}

TEST(SongChecksTest, IssuesSortBySongPathAndByArtistAndTitle) {
    // Path and artist are chosen to disagree: /b belongs to artist A and /a to artist B. Each
    // comparison therefore has to put a different song first.
    auto b =
        std::make_shared<SongMeta>("/b", "x.txt", "", "A", 1.0f, "m.mp3", "Z", SongMeta::VoiceNameTable{}, "UTF-8");
    auto a =
        std::make_shared<SongMeta>("/a", "y.txt", "", "B", 1.0f, "m.mp3", "Y", SongMeta::VoiceNameTable{}, "UTF-8");
    std::vector<SongIssue> issues = {SongIssue::CreateWarning(b, "b", -1, -1),
                                     SongIssue::CreateWarning(a, "a", -1, -1)};
    std::sort(issues.begin(), issues.end(), SongIssue::compareBySongMetaPath);
    EXPECT_EQ(issues[0].Message, "a");
    // The list arrives here in path order, so this sort has to move the entries to pass.
    std::sort(issues.begin(), issues.end(), SongIssue::compareBySongMetaArtistAndTitle);
    EXPECT_EQ(issues[0].Message, "b");
}

TEST(SongChecksTest, MediaFormatsAndFiles) {
    struct Row {
        const char* name;
        std::string header;
        std::vector<std::string> files;
        std::vector<std::string> issues;
        // The check also changes the song: a video that is unsupported or missing is removed, and
        // a usable one is kept. This is the value left after the call.
        std::string videoAfterwards;
    };
    // Each row about a video also writes song.mp3, because a missing audio file would add an error
    // of its own. The .mkv file exists and fails for its format, while .webm passes the format
    // check and fails because no such file was written.
    const Row rows[] = {
        {"existing audio and video, any letter case", "#VIDEO:clip.MP4\n", {"song.mp3", "clip.MP4"}, {}, "clip.MP4"},
        {"an unsupported video",
         "#VIDEO:clip.mkv\n",
         {"song.mp3", "clip.mkv"},
         {"W Unsupported video format .mkv"},
         ""},
        {"a missing video",
         "#VIDEO:clip.webm\n",
         {"song.mp3"},
         {"W Video file resource does not exist '<folder>/clip.webm'"},
         ""},
        {"a missing audio file", "", {}, {"E Audio file resource does not exist '<folder>/song.mp3'"}, ""},
        {"a video address is not probed",
         "#VIDEO:https://example.com/v.mp4\n",
         {"song.mp3"},
         {},
         "https://example.com/v.mp4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SongFiles files;
        for (const std::string& file : row.files) {
            files.Write(file, "media");
        }
        const auto song = Song(files, ": 0 1 0 a\nE", row.header);
        std::vector<std::string> expected;
        // Taken by copy, since the placeholder is replaced by the temporary folder's path, known
        // only while the test runs. The 8 below is the length of "<folder>".
        for (std::string issue : row.issues) {
            const std::size_t marker = issue.find("<folder>");
            if (marker != std::string::npos) {
                issue.replace(marker, 8, files.folder.path.string());
            }
            expected.push_back(issue);
        }
        // This call has to come before the look at Video(), as it is the step that clears an
        // unusable video.
        EXPECT_EQ(Describe(SongMetaUtils::GetSupportedMediaFormatIssues(song)), expected);
        EXPECT_EQ(song->Video(), row.videoAfterwards);
        // The recorded count has to match the number of issues, so a row without issues must leave
        // it at zero.
        EXPECT_EQ(files.log.Count(), expected.size() + 0u);
    }

    SongFiles files;
    // This #MP3 tag replaces the one from the minimal header. No audio file is written, so the
    // empty result shows that a web address isn't looked up on disk.
    const auto song = Song(files, ": 0 1 0 a\nE", "#MP3:https://example.com/a.ogg\n");
    EXPECT_THAT(SongMetaUtils::GetSupportedMediaFormatIssues(song), IsEmpty());
    // With an empty name there is no extension to report, so the message ends right after its last
    // space.
    song->SetMp3("");
    EXPECT_THAT(Describe(SongMetaUtils::GetSupportedMediaFormatIssues(song)),
                ElementsAre("E Unsupported audio format "));
}

TEST(SongChecksTest, MissingFilesOnThePhoneShowTheStorageDisplayNames) {
    auto storage = std::make_shared<FakeAndroidStorage>();
    // The empty entry comes first, so the lookup has to step over it to reach the real folders.
    // The song's directory lies under the same root as the last one, /storage/1234-5678, and that
    // root is what the message replaces with a display name.
    storage->folders = {std::nullopt, AppSpecificFolder{"/storage/emulated/0/Android/data/app/files", false, true},
                        AppSpecificFolder{"/storage/1234-5678/Android/data/app/files", true, false}};
    AndroidUtils::SetStorage(storage);
    auto song = std::make_shared<SongMeta>("/storage/1234-5678/Songs", "s.txt", "", "A", 1.0f, "a.mp3", "T",
                                           SongMeta::VoiceNameTable{}, "UTF-8");
    test::ConsoleLogRecorder log;
    EXPECT_THAT(Describe(SongMetaUtils::GetSupportedMediaFormatIssues(song)),
                ElementsAre("E Audio file resource does not exist 'SD Card//Songs/a.mp3'"));
    // Returning the key in brackets makes visible which key was asked for. Until this line no
    // translator is set by the test, and the plain name "SD Card" is shown.
    ApplicationUtils::SetDisplayNameTranslator(
        [](std::string_view key) -> std::optional<std::string> { return "[" + std::string(key) + "]"; });
    song->SetDirectory("/storage/emulated/0/Songs");
    EXPECT_THAT(Describe(SongMetaUtils::GetSupportedMediaFormatIssues(song)),
                ElementsAre("E Audio file resource does not exist '[androidInternalStorage]//Songs/a.mp3'"));
    // Both settings are static and outlast the test, so they are reset here. The checks above are
    // EXPECT, not ASSERT, so a failed one doesn't skip this cleanup.
    ApplicationUtils::SetDisplayNameTranslator(nullptr);
    AndroidUtils::SetStorage(nullptr);
}

TEST(SongChecksTest, PathsAndAddresses) {
    auto song = std::make_shared<SongMeta>("/songs/A", "song.txt", "", "Artist", 1.0f, "a.mp3", "Title",
                                           SongMeta::VoiceNameTable{}, "UTF-8");
    EXPECT_EQ(SongMetaUtils::GetAbsoluteSongMetaPath(song.get()), "/songs/A/song.txt");
    EXPECT_EQ(SongMetaUtils::GetAbsoluteSongMetaPath(nullptr), "");
    EXPECT_EQ(SongMetaUtils::GetArtistDashTitle(song.get()), "Artist - Title");
    // Artist and title both count as empty for a null song, which leaves just the separator.
    EXPECT_EQ(SongMetaUtils::GetArtistDashTitle(nullptr), " - ");
    EXPECT_EQ(SongMetaUtils::GetAbsoluteFilePath(*song, "/other/b.mp3"), "/other/b.mp3");
    EXPECT_EQ(SongMetaUtils::GetUri(*song, ""), "");
    EXPECT_EQ(SongMetaUtils::GetUri(*song, "http://host/c.jpg"), "http://host/c.jpg");
    EXPECT_EQ(SongMetaUtils::GetUri(*song, "//server/share/c.jpg"), "file:////server/share/c.jpg");
    EXPECT_EQ(SongMetaUtils::GetAudioUri(*song), "/songs/A/a.mp3");
    song->SetCover("cover.jpg");
    EXPECT_EQ(SongMetaUtils::GetCoverUri(*song), "/songs/A/cover.jpg");
    // The extension begins at the last dot and keeps its letter case.
    EXPECT_EQ(SongMetaUtils::GetFileExtension("a.b.MP3"), ".MP3");
    EXPECT_EQ(SongMetaUtils::GetFileExtension("noextension"), "");
}

TEST(SongChecksTest, LookupsInTheSong) {
    SongFiles files;
    // P1 has a at beats 0 to 4 and b at 4 to 8 with a line break at 10, then c at 12 to 14 in a
    // second sentence. P2 has only d, at 2 to 4. The beats asked for below follow from this
    // layout.
    const auto song = Song(files, "P1\n: 0 4 0 a\n: 4 4 0 b\n- 10\n: 12 2 0 c\nP2\n: 2 2 0 d\nE");
    const auto p1 = song->GetVoice("P1");
    const auto p2 = song->GetVoice("P2");
    ASSERT_TRUE(p1 && p2);
    const auto sentences = SongMetaUtils::GetSortedSentences(*p1);
    ASSERT_EQ(sentences.size(), 2u);
    const auto first = sentences[0];

    // Over the whole song a sentence reaches up to its line break, so beat 9 still finds the first
    // one. The lookup in a single voice below stops at the end of the last note and finds nothing
    // there.
    EXPECT_EQ(SongMetaUtils::GetSentencesAtBeat(*song, 9).size(), 1u);
    EXPECT_EQ(SongMetaUtils::GetSentencesAtBeat(*song, 3).size(), 2u);
    EXPECT_EQ(SongMetaUtils::GetSentenceAtBeat(p1.get(), 9), nullptr);  // after the last note, before the break
    // The end beat of the last note, 4 + 4 = 8, still belongs to the sentence.
    EXPECT_EQ(SongMetaUtils::GetSentenceAtBeat(p1.get(), 8), first);
    EXPECT_EQ(SongMetaUtils::GetSentenceAtBeat(nullptr, 8), nullptr);

    const auto noteB = SongMetaUtils::GetSortedNotes(*first)[1];
    EXPECT_EQ(SongMetaUtils::GetNoteAtBeat(first.get(), 6), noteB);
    // The two flags decide whether a note's start beat and end beat count as inside. Beat 4 ends a
    // and starts b: including starts finds b, and including neither finds no note, although two
    // notes touch there. Beat 8 tests the end flag in the same way.
    EXPECT_EQ(SongMetaUtils::GetNoteAtBeat(first.get(), 4, true, false), noteB);
    EXPECT_EQ(SongMetaUtils::GetNoteAtBeat(first.get(), 4, false, false), nullptr);
    EXPECT_EQ(SongMetaUtils::GetNoteAtBeat(first.get(), 8, false, true), noteB);
    EXPECT_EQ(SongMetaUtils::GetNoteAtBeat(first.get(), 8, false, false), nullptr);
    EXPECT_EQ(SongMetaUtils::GetNoteAtBeat(nullptr, 8), nullptr);

    EXPECT_EQ(SongMetaUtils::GetNextSentence(*first), sentences[1]);
    EXPECT_EQ(SongMetaUtils::GetNextSentence(*sentences[1]), nullptr);
    EXPECT_EQ(SongMetaUtils::GetPreviousSentence(*sentences[1]), first);
    EXPECT_EQ(SongMetaUtils::GetPreviousSentence(*first), nullptr);

    // The probe belongs to no sentence. It starts at beat 5, which lies in the first sentence and
    // well before the second at beat 12.
    Note probe(ENoteType::Normal, 5, 5, 0, "");
    EXPECT_EQ(SongMetaUtils::FindExistingSentenceForNote(sentences, probe), first);
    EXPECT_EQ(SongMetaUtils::GetAllNotes(*song).size(), 4u);
    EXPECT_EQ(SongMetaUtils::GetAllNotes(p2.get()).size(), 1u);
    // The cast chooses the overload for a voice, which a bare nullptr can't do by itself.
    EXPECT_THAT(SongMetaUtils::GetAllNotes(static_cast<const Voice*>(nullptr)), IsEmpty());
    // Only c follows b: a and d start earlier, and b itself isn't counted.
    EXPECT_EQ(SongMetaUtils::GetFollowingNotes(*song, {noteB}).size(), 1u);
    EXPECT_THAT(SongMetaUtils::GetFollowingNotes(*song, {}), IsEmpty());
    EXPECT_EQ(SongMetaUtils::GetSortedNotes(*song).front()->Text(), "a");

    // Note texts are joined without spaces, and every sentence ends with a line break, the last
    // one included. An unknown voice name gives an empty text.
    EXPECT_EQ(SongMetaUtils::GetLyrics(*song, "P1"), "ab\nc\n");
    EXPECT_EQ(SongMetaUtils::GetLyrics(*song, "P3"), "");
}

TEST(SongChecksTest, GetOrCreateVoiceTurnsASoloSongIntoADuet) {
    SongFiles files;
    const auto song = Song(files, ": 0 4 0 a\nE");
    const auto solo = song->GetVoices().front();
    // A solo voice answers to "P1" already, so the same object comes back and nothing is created.
    EXPECT_EQ(SongMetaUtils::GetOrCreateVoice(*song, "P1"), solo);
    const auto p2 = SongMetaUtils::GetOrCreateVoice(*song, "P2");
    // Checked after P2 was added: the existing voice is kept as an object and carries the name P1
    // in the duet.
    EXPECT_EQ(solo->Name(), "P1");
    EXPECT_EQ(p2->Name(), "P2");
    EXPECT_EQ(song->GetVoices().size(), 2u);
    // Asking again returns the voice made before, so repeated calls don't add voices.
    EXPECT_EQ(SongMetaUtils::GetOrCreateVoice(*song, "P2"), p2);
}
