#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vocarix {
class SongMeta;
}

namespace vocarix::songstool {

// What a song creator needs to know about one song file: every error and warning, where it is,
// and which encoding the file was read with.
struct SongFileReport {
    enum class ESeverity { Warning, Error };
    struct Finding {
        ESeverity severity;
        // The line (from 1), or 0 when the finding concerns no one line.
        int lineNumber = 0;
        // The beat range, or −1 for both.
        int startBeat = -1;
        int endBeat = -1;
        std::string message;
    };

    std::string path;
    // The encoding the file was read with, and how it was chosen; empty when it was not read.
    std::string encoding;
    std::string encodingSource;
    std::vector<Finding> findings;
    // The file is no song file at all (its first line is not a header line).
    bool isNoSongFile = false;
    // The notes could be read; the counts below are those of the song.
    bool hasReadTheNotes = false;
    int voiceCount = 0;
    int sentenceCount = 0;
    int noteCount = 0;
    // The song, when its header could be read.
    std::shared_ptr<SongMeta> song;

    int Count(ESeverity severity) const;
};

class SongFileCheck {
public:
    // Reads the file as the game would (the character-set detector for files without byte order mark
    // or encoding tag) unless an encoding is given, then checks its notes and media files. With
    // maxIssuesPerMessage, each note check reports at most that many findings.
    static SongFileReport Check(const std::string& path, const std::optional<std::string>& encoding,
                                int maxIssuesPerMessage);
};

}  // namespace vocarix::songstool
