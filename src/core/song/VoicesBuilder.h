#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

class Note;
class Sentence;
class SongMeta;
class TextFileReader;
class Voice;

// Reads the notes of a song text file into voices, sentences and notes, in one pass over all lines:
// note lines (": * F R G"), line breaks ("-"), voice starts ("P…") and the end line ("E"); "#" lines
// are skipped. Errors carry their place: " (path: '…', line: N, encoding: …)".
class VoicesBuilder {
public:
    struct LineWarning {
        int lineNumber;
        // Without the place.
        std::string message;
        // With the place, as it is logged.
        std::string messageWithPlace;
    };

    // Reads the whole file (TxtReader); it is closed before the constructor returns. Throws
    // VoicesBuilderException for a line that cannot be read, std::invalid_argument for a note of
    // negative length, and the reader's errors for a file that cannot be read.
    VoicesBuilder(const std::string& path, const std::optional<std::string>& encoding, bool isRelativeSongFile,
                  bool useUniversalCharsetDetector);
    // The same over an already opened text (path and encoding only name the place in messages).
    VoicesBuilder(TextFileReader& reader, const std::string& path, const std::optional<std::string>& encoding,
                  bool isRelativeSongFile);

    // The voices read, in the order of their first appearance.
    const std::vector<std::shared_ptr<Voice>>& GetVoices() const { return voices; }
    // The line warnings (they are logged as well).
    const std::vector<LineWarning>& GetWarnings() const { return warnings; }

    // The voices of the song's file (Directory/Filename) read with the song's Encoding and Relative
    // flag, timed in the log; SongMeta::GetVoices calls this on first use.
    static std::vector<std::shared_ptr<Voice>> LoadVoicesOfSong(const SongMeta& songMeta);

private:
    void Read(TextFileReader& reader);
    void ReadLine(std::string_view line);
    std::shared_ptr<Note> CreateNote(std::string_view line);
    void ReadLinebreak(std::string_view line);
    void StartVoice(const std::string& voiceName);
    int ReadBeat(std::string_view text, int offset) const;
    std::string Place() const;
    [[noreturn]] void ThrowLineError(const std::string& message) const;
    void LogLineWarning(const std::string& message);

    std::string path;
    std::optional<std::string> encoding;
    bool isRelativeSongFile = false;
    std::shared_ptr<Voice> currentVoice;
    std::shared_ptr<Sentence> currentSentence;
    bool endFound = false;
    int lastBeat = 0;
    int lineNumber = 0;
    std::map<std::string, std::shared_ptr<Voice>> voiceNameToVoiceMap;
    std::vector<std::shared_ptr<Voice>> voices;
    std::vector<LineWarning> warnings;
};

}  // namespace vocarix
