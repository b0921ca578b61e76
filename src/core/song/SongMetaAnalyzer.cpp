/*
 * Walks every voice of a song in start-beat order and compares each sentence, and each note within
 * it, with the one just before. Findings go into an IssuesByMessage collector, which caps and
 * groups them, and AnalyzeIssues finally empties it into one flat list. Sorting comes first
 * because the overlap tests look only at the direct predecessor.
 */
#include "core/song/SongMetaAnalyzer.h"

#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaUtils.h"
#include "core/song/Voice.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vocarix {

namespace {

// MIDI numbers with middle C (60) as C4, so 36 is C2 and 84 is C6. Both limits are still usual: 35
// and 85 are the first to warn.
constexpr int LowestUsualMidiNote = 36;
constexpr int HighestUsualMidiNote = 84;

// Collects issues under their message text. A vector of pairs rather than a map keeps the groups
// in order of first appearance.
class IssuesByMessage {
public:
    IssuesByMessage(std::shared_ptr<SongMeta> songMeta, int maxPerMessage)
        : songMeta(std::move(songMeta)), maxPerMessage(maxPerMessage) {}

    void Add(ESongIssueSeverity severity, const std::string& message, int startBeat, int endBeat) {
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == message; });
        if (group == groups.end()) {
            groups.emplace_back(message, std::vector<SongIssue>());
            group = std::prev(groups.end());
        }
        // The cap counts per message: with a limit of 2, a third "Notes overlap" is dropped while
        // "Missing lyrics on note" can still be added.
        if (static_cast<int>(group->second.size()) >= maxPerMessage) {
            return;
        }
        group->second.emplace_back(severity, songMeta, message, startBeat, endBeat);
    }

    // Callable only on an expiring collector, because the issues are moved out of the groups.
    std::vector<SongIssue> Concatenated() && {
        std::vector<SongIssue> all;
        for (auto& [message, issues] : groups) {
            std::move(issues.begin(), issues.end(), std::back_inserter(all));
        }
        return all;
    }

private:
    std::shared_ptr<SongMeta> songMeta;
    int maxPerMessage;
    std::vector<std::pair<std::string, std::vector<SongIssue>>> groups;
};

void AnalyzeNotes(const Sentence& sentence, IssuesByMessage& issues) {
    const std::vector<std::shared_ptr<Note>> notes = SongMetaUtils::GetSortedNotes(sentence);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = *notes[i];
        // The end beat is exclusive: after a note from 0 to 4, one starting at 4 is fine, while
        // one starting at 3 is reported for beats 3 to 4.
        if (i > 0 && note.StartBeat() < notes[i - 1]->EndBeat()) {
            issues.Add(ESongIssueSeverity::Error, "Notes overlap", note.StartBeat(), notes[i - 1]->EndBeat());
        }
        if (note.MidiNote() < LowestUsualMidiNote || note.MidiNote() > HighestUsualMidiNote) {
            issues.Add(ESongIssueSeverity::Warning, "Unusual pitch (human range is roughly from C2 to C6).",
                       note.StartBeat(), note.EndBeat());
        }
        if (note.Text().empty()) {
            issues.Add(ESongIssueSeverity::Warning, "Missing lyrics on note", note.StartBeat(), note.EndBeat());
        }
    }
}

}  // namespace

std::vector<SongIssue> SongMetaAnalyzer::AnalyzeIssues(const std::shared_ptr<SongMeta>& songMeta,
                                                       int maxSongIssueCountPerMessage) {
    IssuesByMessage issues(songMeta, maxSongIssueCountPerMessage);
    for (const auto& voice : songMeta->GetVoices()) {
        const std::vector<std::shared_ptr<Sentence>> sentences = SongMetaUtils::GetSortedSentences(*voice);
        for (std::size_t i = 0; i < sentences.size(); ++i) {
            const Sentence& sentence = *sentences[i];
            if (i > 0 && sentence.MinBeat() < sentences[i - 1]->ExtendedMaxBeat()) {
                issues.Add(ESongIssueSeverity::Error, "Sentences overlap", sentence.MinBeat(),
                           sentences[i - 1]->ExtendedMaxBeat());
            }
            AnalyzeNotes(sentence, issues);
        }
    }
    return std::move(issues).Concatenated();
}

}  // namespace vocarix
