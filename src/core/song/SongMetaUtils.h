#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/song/SongIssue.h"

namespace vocarix {

class Note;
class Sentence;
class SongMeta;
class Voice;

// Lookups in a song, its media paths and addresses, and the check of its media formats. Lists are
// new lists the caller owns; "first" means first in the holding collection's own order.
class SongMetaUtils {
public:
    // Directory + "/" + Filename; the empty text for no song.
    static std::string GetAbsoluteSongMetaPath(const SongMeta* songMeta);
    // "Artist - Title"; " - " for no song.
    static std::string GetArtistDashTitle(const SongMeta* songMeta);
    // The path when it is absolute, else Directory + "/" + path.
    static std::string GetAbsoluteFilePath(const SongMeta& songMeta, std::string_view path);
    // "" for an empty value; an http(s) address as it is; otherwise the absolute file path, as a
    // "file://" address when it is a network path.
    static std::string GetUri(const SongMeta& songMeta, std::string_view pathOrUri);
    static std::string GetCoverUri(const SongMeta& songMeta);
    static std::string GetBackgroundUri(const SongMeta& songMeta);
    static std::string GetVideoUri(const SongMeta& songMeta);
    static std::string GetAudioUri(const SongMeta& songMeta);
    // True for an http(s) address (not probed); otherwise whether a file exists at the absolute path.
    static bool ResourceExists(const SongMeta& songMeta, std::string_view pathOrUri);
    static bool CoverResourceExists(const SongMeta& songMeta);
    static bool BackgroundResourceExists(const SongMeta& songMeta);
    static bool VideoResourceExists(const SongMeta& songMeta);
    static bool AudioResourceExists(const SongMeta& songMeta);

    // The sentences of all voices with MinBeat ≤ beat ≤ ExtendedMaxBeat.
    static std::vector<std::shared_ptr<Sentence>> GetSentencesAtBeat(SongMeta& songMeta, int beat);
    // The first sentence of the voice with MinBeat ≤ beat ≤ MaxBeat; none for no voice.
    static std::shared_ptr<Sentence> GetSentenceAtBeat(const Voice* voice, int beat);
    // The first note that holds the beat: start before it (or at it with inclusiveStartBeat) and the
    // beat before its end (or at it with inclusiveEndBeat); none for no sentence.
    static std::shared_ptr<Note> GetNoteAtBeat(const Sentence* sentence, int beat, bool inclusiveStartBeat = true,
                                               bool inclusiveEndBeat = true);
    static bool IsBeatInSentence(const Sentence& sentence, int beat);
    // The first sentence with MinBeat ≤ the note's start and the note's end ≤ ExtendedMaxBeat.
    static std::shared_ptr<Sentence> FindExistingSentenceForNote(
        const std::vector<std::shared_ptr<Sentence>>& sentences, const Note& note);
    // The voice for the name; otherwise a solo voice is renamed "P1" and a new voice of that name added.
    static std::shared_ptr<Voice> GetOrCreateVoice(SongMeta& songMeta, const std::string& voiceName);
    // Every note of the song that starts at or after the largest end beat of the given notes.
    static std::vector<std::shared_ptr<Note>> GetFollowingNotes(SongMeta& songMeta,
                                                                const std::vector<std::shared_ptr<Note>>& notes);
    static std::vector<std::shared_ptr<Sentence>> GetAllSentences(SongMeta& songMeta);
    static std::vector<std::shared_ptr<Note>> GetAllNotes(SongMeta& songMeta);
    static std::vector<std::shared_ptr<Note>> GetAllNotes(const Voice* voice);
    static std::vector<std::shared_ptr<Sentence>> GetSortedSentences(const Voice& voice);
    static std::vector<std::shared_ptr<Sentence>> GetSortedSentences(SongMeta& songMeta);
    static std::vector<std::shared_ptr<Note>> GetSortedNotes(const Sentence& sentence);
    static std::vector<std::shared_ptr<Note>> GetSortedNotes(SongMeta& songMeta);
    // The sentence after (before) it among its voice's sentences sorted by MinBeat; none for the
    // last (first) one or a sentence without voice.
    static std::shared_ptr<Sentence> GetNextSentence(const Sentence& sentence);
    static std::shared_ptr<Sentence> GetPreviousSentence(const Sentence& sentence);
    // Per sentence the note texts joined, then a line feed; "" when no voice has the name.
    static std::string GetLyrics(SongMeta& songMeta, std::string_view voiceName);
    static std::string GetLyrics(const Voice& voice);

    // Warnings about the video (which is then cleared) and errors about the audio file: an
    // unsupported format or a missing file. Each is logged.
    static std::vector<SongIssue> GetSupportedMediaFormatIssues(const std::shared_ptr<SongMeta>& songMeta);
    // Opens the song's folder with the platform, when it exists.
    static void OpenDirectory(const SongMeta& songMeta);

    // From the last "." on; empty without one.
    static std::string GetFileExtension(std::string_view path);
};

}  // namespace vocarix
