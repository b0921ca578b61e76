/*
 * Helper functions over a song: building paths and URIs for its files, finding sentences and notes
 * by beat, listing them in stored or sorted order, and checking its media. The queries that take a
 * mutable SongMeta reach the voices through GetVoices or GetVoice, so the first such call may load
 * them and may throw. Lists are returned as new vectors of shared pointers: reordering a result
 * does not touch the song, but changing a note or sentence in it does. Most of the work changes
 * nothing, the exceptions being GetOrCreateVoice and GetSupportedMediaFormatIssues.
 */
#include "core/song/SongMetaUtils.h"

#include "core/platform/ApplicationUtils.h"
#include "core/platform/PathUtils.h"
#include "core/platform/WebRequestUtils.h"
#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/Voice.h"

#include <algorithm>
#include <filesystem>

namespace vocarix {

namespace {

constexpr char DirectorySeparator = '/';

// Returns the first match in the order given, or null. Null entries are skipped, so the predicate
// can take a reference.
template <class Predicate>
std::shared_ptr<Sentence> FindSentence(const std::vector<std::shared_ptr<Sentence>>& sentences, Predicate predicate) {
    auto found = std::find_if(sentences.begin(), sentences.end(),
                              [&](const auto& sentence) { return sentence && predicate(*sentence); });
    return found == sentences.end() ? nullptr : *found;
}

// Steps through the voice's sentences by start beat, not in stored order, and finds the starting
// point by identity. Null when the sentence has no voice, is not in that voice's list, or has no
// neighbour on that side.
std::shared_ptr<Sentence> NeighbourSentence(const Sentence& sentence, int step) {
    const std::shared_ptr<Voice> voice = sentence.GetVoice();
    if (!voice) {
        return nullptr;
    }
    const std::vector<std::shared_ptr<Sentence>> sorted = SongMetaUtils::GetSortedSentences(*voice);
    auto found =
        std::find_if(sorted.begin(), sorted.end(), [&](const auto& other) { return other.get() == &sentence; });
    if (found == sorted.end()) {
        return nullptr;
    }
    // Signed on purpose: step -1 from the first sentence gives -1, which the range test catches,
    // where an unsigned index would wrap around to a huge value.
    const auto index = static_cast<std::ptrdiff_t>(found - sorted.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(sorted.size())) {
        return nullptr;
    }
    return sorted[static_cast<std::size_t>(index)];
}

}  // namespace

std::string SongMetaUtils::GetAbsoluteSongMetaPath(const SongMeta* songMeta) {
    if (songMeta == nullptr) {
        return {};
    }
    return songMeta->Directory() + DirectorySeparator + songMeta->Filename();
}

// No song gives the same text as a song whose artist and title are both empty.
std::string SongMetaUtils::GetArtistDashTitle(const SongMeta* songMeta) {
    if (songMeta == nullptr) {
        return " - ";
    }
    return songMeta->Artist() + " - " + songMeta->Title();
}

std::string SongMetaUtils::GetAbsoluteFilePath(const SongMeta& songMeta, std::string_view path) {
    if (PathUtils::IsAbsolutePath(path)) {
        return std::string(path);
    }
    return songMeta.Directory() + DirectorySeparator + std::string(path);
}

std::string SongMetaUtils::GetUri(const SongMeta& songMeta, std::string_view pathOrUri) {
    // Tested first, because an empty name would otherwise be joined to the directory and give the
    // URI of the folder itself.
    if (pathOrUri.empty()) {
        return {};
    }
    if (WebRequestUtils::IsHttpOrHttpsUri(pathOrUri)) {
        return std::string(pathOrUri);
    }
    // With the directory "/songs/a", "cover.jpg" becomes "/songs/a/cover.jpg" before the
    // conversion; an absolute path is converted as it is.
    return WebRequestUtils::AbsoluteFilePathToUri(GetAbsoluteFilePath(songMeta, pathOrUri));
}

std::string SongMetaUtils::GetCoverUri(const SongMeta& songMeta) {
    return GetUri(songMeta, songMeta.Cover());
}

std::string SongMetaUtils::GetBackgroundUri(const SongMeta& songMeta) {
    return GetUri(songMeta, songMeta.Background());
}

std::string SongMetaUtils::GetVideoUri(const SongMeta& songMeta) {
    return GetUri(songMeta, songMeta.Video());
}

std::string SongMetaUtils::GetAudioUri(const SongMeta& songMeta) {
    return GetUri(songMeta, songMeta.Mp3());
}

// A web address counts as existing without being requested. An empty name resolves to the song's
// directory, which is not a regular file, so the answer is false.
bool SongMetaUtils::ResourceExists(const SongMeta& songMeta, std::string_view pathOrUri) {
    if (WebRequestUtils::IsHttpOrHttpsUri(pathOrUri)) {
        return true;
    }
    // With an error code the check reports false for an unreadable or malformed path instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(GetAbsoluteFilePath(songMeta, pathOrUri), error);
}

bool SongMetaUtils::CoverResourceExists(const SongMeta& songMeta) {
    return ResourceExists(songMeta, songMeta.Cover());
}

bool SongMetaUtils::BackgroundResourceExists(const SongMeta& songMeta) {
    return ResourceExists(songMeta, songMeta.Background());
}

bool SongMetaUtils::VideoResourceExists(const SongMeta& songMeta) {
    return ResourceExists(songMeta, songMeta.Video());
}

bool SongMetaUtils::AudioResourceExists(const SongMeta& songMeta) {
    return ResourceExists(songMeta, songMeta.Mp3());
}

// Searches all voices, so several sentences can be found when voices sing at the same time.
std::vector<std::shared_ptr<Sentence>> SongMetaUtils::GetSentencesAtBeat(SongMeta& songMeta, int beat) {
    std::vector<std::shared_ptr<Sentence>> found;
    for (const auto& sentence : GetAllSentences(songMeta)) {
        if (IsBeatInSentence(*sentence, beat)) {
            found.push_back(sentence);
        }
    }
    return found;
}

// Both ends are inclusive and the limit is MaxBeat, not the ExtendedMaxBeat used by
// IsBeatInSentence. The two can therefore disagree about a beat after the last note.
std::shared_ptr<Sentence> SongMetaUtils::GetSentenceAtBeat(const Voice* voice, int beat) {
    if (voice == nullptr) {
        return nullptr;
    }
    return FindSentence(voice->Sentences(), [beat](const Sentence& sentence) {
        return sentence.MinBeat() <= beat && beat <= sentence.MaxBeat();
    });
}

// The flags settle who owns a shared border. With notes 0 to 4 and 4 to 8 stored in that order,
// beat 4 gives the second note for an inclusive start and exclusive end, the first if both are
// inclusive, and none if both are exclusive.
std::shared_ptr<Note> SongMetaUtils::GetNoteAtBeat(const Sentence* sentence, int beat, bool inclusiveStartBeat,
                                                   bool inclusiveEndBeat) {
    if (sentence == nullptr) {
        return nullptr;
    }
    for (const auto& note : sentence->Notes()) {
        const bool afterStart = inclusiveStartBeat ? note->StartBeat() <= beat : note->StartBeat() < beat;
        const bool beforeEnd = inclusiveEndBeat ? beat <= note->EndBeat() : beat < note->EndBeat();
        if (afterStart && beforeEnd) {
            return note;
        }
    }
    return nullptr;
}

// Closed at both ends: where one sentence's extended end equals the next one's start, that beat
// lies in both.
bool SongMetaUtils::IsBeatInSentence(const Sentence& sentence, int beat) {
    return sentence.MinBeat() <= beat && beat <= sentence.ExtendedMaxBeat();
}

// The whole note has to fit. In a sentence from 10 to an extended end of 20, a note from 18 to 20
// fits, but one from 18 to 21 does not.
std::shared_ptr<Sentence> SongMetaUtils::FindExistingSentenceForNote(
    const std::vector<std::shared_ptr<Sentence>>& sentences, const Note& note) {
    return FindSentence(sentences, [&note](const Sentence& sentence) {
        return sentence.MinBeat() <= note.StartBeat() && note.EndBeat() <= sentence.ExtendedMaxBeat();
    });
}

std::shared_ptr<Voice> SongMetaUtils::GetOrCreateVoice(SongMeta& songMeta, const std::string& voiceName) {
    if (std::shared_ptr<Voice> existing = songMeta.GetVoice(voiceName)) {
        return existing;
    }
    // Before a further voice joins, the first nameless voice is given the standard first name so
    // that the two can be told apart by name.
    for (const auto& voice : songMeta.GetVoices()) {
        if (voice && voice->Name().empty()) {
            voice->SetName(std::string(Voice::FirstVoiceName));
            break;
        }
    }
    auto created = std::make_shared<Voice>(voiceName);
    // The lookup above has already gone through GetVoices, so the new voice is added to the file's
    // voices and does not prevent them from loading.
    songMeta.AddVoice(created);
    return created;
}

std::vector<std::shared_ptr<Note>> SongMetaUtils::GetFollowingNotes(SongMeta& songMeta,
                                                                    const std::vector<std::shared_ptr<Note>>& notes) {
    if (notes.empty()) {
        return {};
    }
    // Starts from a real end beat instead of 0, so notes that lie entirely before beat 0 are
    // handled too.
    int maxEndBeat = notes.front()->EndBeat();
    for (const auto& note : notes) {
        maxEndBeat = std::max(maxEndBeat, note->EndBeat());
    }
    std::vector<std::shared_ptr<Note>> following;
    for (const auto& note : GetAllNotes(songMeta)) {
        // Counts from the latest end of the given notes, across all voices: for notes 0 to 10 and
        // 2 to 4, a note at 10 follows and one at 9 does not.
        if (note->StartBeat() >= maxEndBeat) {
            following.push_back(note);
        }
    }
    return following;
}

// Voice by voice in stored order, so the result is not sorted by beat. The voices are dereferenced
// unchecked and must not be null.
std::vector<std::shared_ptr<Sentence>> SongMetaUtils::GetAllSentences(SongMeta& songMeta) {
    std::vector<std::shared_ptr<Sentence>> sentences;
    for (const auto& voice : songMeta.GetVoices()) {
        sentences.insert(sentences.end(), voice->Sentences().begin(), voice->Sentences().end());
    }
    return sentences;
}

std::vector<std::shared_ptr<Note>> SongMetaUtils::GetAllNotes(SongMeta& songMeta) {
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& sentence : GetAllSentences(songMeta)) {
        notes.insert(notes.end(), sentence->Notes().begin(), sentence->Notes().end());
    }
    return notes;
}

std::vector<std::shared_ptr<Note>> SongMetaUtils::GetAllNotes(const Voice* voice) {
    std::vector<std::shared_ptr<Note>> notes;
    if (voice == nullptr) {
        return notes;
    }
    for (const auto& sentence : voice->Sentences()) {
        notes.insert(notes.end(), sentence->Notes().begin(), sentence->Notes().end());
    }
    return notes;
}

std::vector<std::shared_ptr<Sentence>> SongMetaUtils::GetSortedSentences(const Voice& voice) {
    std::vector<std::shared_ptr<Sentence>> sorted = voice.Sentences();
    // A stable sort keeps sentences with equal start beats in their stored order, which makes the
    // result repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), Sentence::ComparerByStartBeat);
    return sorted;
}

std::vector<std::shared_ptr<Sentence>> SongMetaUtils::GetSortedSentences(SongMeta& songMeta) {
    std::vector<std::shared_ptr<Sentence>> sorted = GetAllSentences(songMeta);
    // Mixes the voices by beat; at equal start beats the sentence of the earlier voice comes
    // first.
    std::stable_sort(sorted.begin(), sorted.end(), Sentence::ComparerByStartBeat);
    return sorted;
}

std::vector<std::shared_ptr<Note>> SongMetaUtils::GetSortedNotes(const Sentence& sentence) {
    std::vector<std::shared_ptr<Note>> sorted = sentence.Notes();
    std::stable_sort(sorted.begin(), sorted.end(), Note::ComparerByStartBeat);
    return sorted;
}

std::vector<std::shared_ptr<Note>> SongMetaUtils::GetSortedNotes(SongMeta& songMeta) {
    std::vector<std::shared_ptr<Note>> sorted = GetAllNotes(songMeta);
    std::stable_sort(sorted.begin(), sorted.end(), Note::ComparerByStartBeat);
    return sorted;
}

std::shared_ptr<Sentence> SongMetaUtils::GetNextSentence(const Sentence& sentence) {
    return NeighbourSentence(sentence, 1);
}

std::shared_ptr<Sentence> SongMetaUtils::GetPreviousSentence(const Sentence& sentence) {
    return NeighbourSentence(sentence, -1);
}

std::string SongMetaUtils::GetLyrics(SongMeta& songMeta, std::string_view voiceName) {
    const std::shared_ptr<Voice> voice = songMeta.GetVoice(voiceName);
    return voice ? GetLyrics(*voice) : std::string();
}

// Note texts are joined without a separator, so spaces between words must be part of the texts:
// "Hel", "lo " and "you" give "Hello you". Each sentence ends with a line break, the last one
// included. Stored order is used, not beat order.
std::string SongMetaUtils::GetLyrics(const Voice& voice) {
    std::string lyrics;
    for (const auto& sentence : voice.Sentences()) {
        for (const auto& note : sentence->Notes()) {
            lyrics += note->Text();
        }
        lyrics += '\n';
    }
    return lyrics;
}

// Treats the two media differently: a video is optional, so a bad one gives a warning and is
// removed from the song, while bad audio is an error and its name is kept. The format is tested
// before existence, so each medium adds at most one issue.
std::vector<SongIssue> SongMetaUtils::GetSupportedMediaFormatIssues(const std::shared_ptr<SongMeta>& songMeta) {
    std::vector<SongIssue> issues;
    if (!songMeta->Video().empty()) {
        const std::string extension = GetFileExtension(songMeta->Video());
        if (!ApplicationUtils::IsSupportedVideoFormat(extension)) {
            issues.push_back(SongIssue::CreateWarning(songMeta, "Unsupported video format " + extension, -1, -1));
            songMeta->SetVideo("");
        } else if (!VideoResourceExists(*songMeta)) {
            // The message must be built before the video is cleared below, as GetVideoUri reads
            // that very field.
            issues.push_back(SongIssue::CreateWarning(
                songMeta,
                "Video file resource does not exist '" +
                    ApplicationUtils::ReplacePathsWithDisplayString(GetVideoUri(*songMeta)) + "'",
                -1, -1));
            songMeta->SetVideo("");
        }
    }
    // Not guarded by an emptiness test as the video is: a song without an audio name goes through
    // the checks as well.
    const std::string audioExtension = GetFileExtension(songMeta->Mp3());
    if (!ApplicationUtils::IsSupportedAudioFormat(audioExtension)) {
        issues.push_back(SongIssue::CreateError(songMeta, "Unsupported audio format " + audioExtension, -1, -1));
    } else if (!AudioResourceExists(*songMeta)) {
        issues.push_back(
            SongIssue::CreateError(songMeta,
                                   "Audio file resource does not exist '" +
                                       ApplicationUtils::ReplacePathsWithDisplayString(GetAudioUri(*songMeta)) + "'",
                                   -1, -1));
    }
    for (const SongIssue& issue : issues) {
        issue.Log();
    }
    return issues;
}

void SongMetaUtils::OpenDirectory(const SongMeta& songMeta) {
    std::error_code error;
    // A missing or inaccessible directory is silently ignored, since the error code overload does
    // not throw.
    if (std::filesystem::is_directory(songMeta.Directory(), error)) {
        ApplicationUtils::OpenDirectory(songMeta.Directory());
    }
}

std::string SongMetaUtils::GetFileExtension(std::string_view path) {
    // Takes the text from the last dot on, dot included: "song.live.mp3" gives ".mp3". Without a
    // dot the result is empty.
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

}  // namespace vocarix
