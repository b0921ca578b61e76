#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/song/ENoteType.h"

namespace vocarix {

class Note;
class Sentence;
class SongMeta;
class Voice;

// Writes a song (header and voices) as a song text that reads back into the same song: a fixed
// order of header lines, the voices sorted by name, sentences and notes sorted by beat, absolute
// beats, "E" as the last line (without a line end).
class ChorvexSongFileWriter {
public:
    // The platform's line separator.
    static constexpr std::string_view LineSeparator = "\n";

    // Writes GetTxtFileContent as UTF-8 with a byte order mark; the file is replaced in one step, so
    // it holds either the old or the new text. Errors of the file system reach the caller.
    static void WriteFile(const std::string& absolutePath, SongMeta& songMeta);
    // The bytes WriteFile writes: the byte order mark and the text.
    static std::string GetFileBytes(SongMeta& songMeta);
    // The whole song text. Throws ChorvexSongFileWriterException "The song does not contain any notes"
    // when no voice has a note.
    static std::string GetTxtFileContent(SongMeta& songMeta);

    static void AppendHeader(std::string& sb, const SongMeta& songMeta);
    // "#KEY:value" with the key in upper case; nothing for an empty value.
    static void AppendHeaderField(std::string& sb, std::string_view key, std::string_view value);
    // The voice's start line (unless voiceName is empty), then its sentences by start beat.
    static void AppendVoice(std::string& sb, const Voice& voice, std::string_view voiceName);
    // The notes by start beat, then "- " and the sentence's ExtendedMaxBeat; nothing without notes.
    static void AppendSentence(std::string& sb, const Sentence& sentence);
    // "type start length pitch text"; nothing for a note of length 0.
    static void AppendNote(std::string& sb, const Note& note);
    static std::string_view GetNoteTypePrefix(ENoteType noteType);
    // True when any sentence of the voice holds a note.
    static bool IsNotEmpty(const Voice& voice);

    // A number as the song text writes it: "." as decimal point, no grouping, no more digits than
    // needed (300, 12.5, -250).
    static std::string FormatNumber(float value);
};

}  // namespace vocarix
