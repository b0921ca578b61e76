#pragma once

#include <memory>
#include <string>

#include "core/song/ESongIssueSeverity.h"

namespace vocarix {

class SongMeta;

// A problem found in a song: its severity, the song, a plain English message and the beat range it
// concerns (−1 for both when it concerns the whole song).
struct SongIssue {
    ESongIssueSeverity Severity = ESongIssueSeverity::Warning;
    std::shared_ptr<vocarix::SongMeta> SongMeta;
    std::string Message;
    int StartBeat = -1;
    int EndBeat = -1;

    SongIssue() = default;
    SongIssue(ESongIssueSeverity severity, std::shared_ptr<vocarix::SongMeta> songMeta, std::string message,
              int startBeat, int endBeat);

    static SongIssue CreateWarning(std::shared_ptr<vocarix::SongMeta> songMeta, std::string message, int startBeat,
                                   int endBeat);
    static SongIssue CreateError(std::shared_ptr<vocarix::SongMeta> songMeta, std::string message, int startBeat,
                                 int endBeat);

    // The message, with " (from beat S, until beat E)" when both beats are 0 or more.
    std::string GetMessageWithBeats() const;
    // Logs GetMessageWithBeats(): as an error for an error, as a warning otherwise.
    void Log() const;

    // For sorting issue lists: by the absolute path of the issues' songs, and by "Artist - Title"
    // (case-sensitive, code point order).
    static bool compareBySongMetaPath(const SongIssue& left, const SongIssue& right);
    static bool compareBySongMetaArtistAndTitle(const SongIssue& left, const SongIssue& right);
};

}  // namespace vocarix
