/*
 * Builds the song text in a single string that each Append method extends at its end, so the order
 * of the calls is the order of the lines. GetTxtFileContent writes the header, then works down
 * from voice to sentence to note; GetFileBytes puts the byte order mark in front and WriteFile
 * passes the bytes on. Sorting works on copies of the pointer lists, so the song keeps its own
 * order.
 */
#include "core/song/ChorvexSongFileWriter.h"

#include "core/song/ChorvexSongFileWriterException.h"
#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/Voice.h"
#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vocarix {

namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

void AppendLine(std::string& sb, std::string_view line) {
    sb.append(line);
    sb.append(ChorvexSongFileWriter::LineSeparator);
}

// Leaves out a field whose value is 0, so a missing line stands for 0.
void AppendNumberField(std::string& sb, std::string_view key, float value) {
    if (value != 0) {
        ChorvexSongFileWriter::AppendHeaderField(sb, key, ChorvexSongFileWriter::FormatNumber(value));
    }
}

}  // namespace

void ChorvexSongFileWriter::WriteFile(const std::string& absolutePath, SongMeta& songMeta) {
    // The text is complete before the file is touched: when GetTxtFileContent throws for a song
    // without notes, the existing file stays as it is.
    FileUtils::WriteAllTextAtomically(absolutePath, GetFileBytes(songMeta));
}

std::string ChorvexSongFileWriter::GetFileBytes(SongMeta& songMeta) {
    return std::string(Utf8ByteOrderMark) + GetTxtFileContent(songMeta);
}

std::string ChorvexSongFileWriter::GetTxtFileContent(SongMeta& songMeta) {
    std::string sb;
    AppendHeader(sb, songMeta);
    std::vector<std::shared_ptr<Voice>> voices;
    for (const auto& voice : songMeta.GetVoices()) {
        // Voices without notes are dropped before the count below decides on names: if only one of
        // two voices holds notes, it is written like the voice of a solo song.
        if (voice && IsNotEmpty(*voice)) {
            voices.push_back(voice);
        }
    }
    if (voices.empty()) {
        throw ChorvexSongFileWriterException("The song does not contain any notes");
    }
    std::stable_sort(voices.begin(), voices.end(), Voice::ComparerByName);
    for (const auto& voice : voices) {
        std::string voiceName;
        // A lone voice gets no start line. With two or more, an unnamed voice takes
        // FirstVoiceName, because AppendVoice writes no start line for an empty name.
        if (voices.size() > 1) {
            voiceName = voice->Name().empty() ? std::string(Voice::FirstVoiceName) : voice->Name();
        }
        AppendVoice(sb, *voice, voiceName);
    }
    sb.append("E");
    return sb;
}

void ChorvexSongFileWriter::AppendHeader(std::string& sb, const SongMeta& songMeta) {
    AppendHeaderField(sb, "encoding", "UTF8");
    AppendHeaderField(sb, "title", songMeta.Title());
    AppendHeaderField(sb, "artist", songMeta.Artist());
    AppendHeaderField(sb, "mp3", songMeta.Mp3());
    // Does not go through AppendNumberField, so a bpm of 0 still gets its line, "#BPM:0".
    AppendHeaderField(sb, "bpm", FormatNumber(songMeta.Bpm()));
    AppendNumberField(sb, "gap", songMeta.Gap());
    AppendHeaderField(sb, "cover", songMeta.Cover());
    AppendHeaderField(sb, "background", songMeta.Background());
    AppendHeaderField(sb, "video", songMeta.Video());
    AppendNumberField(sb, "videogap", songMeta.VideoGap());
    AppendHeaderField(sb, "genre", songMeta.Genre());
    if (songMeta.Year() != 0) {
        AppendHeaderField(sb, "year", std::to_string(songMeta.Year()));
    }
    AppendHeaderField(sb, "language", songMeta.Language());
    AppendHeaderField(sb, "edition", songMeta.Edition());
    AppendNumberField(sb, "start", songMeta.Start());
    AppendNumberField(sb, "end", songMeta.End());
    AppendNumberField(sb, "previewstart", songMeta.PreviewStart());
    AppendNumberField(sb, "previewend", songMeta.PreviewEnd());
    // These follow the known fields; their keys are put in upper case too, and an entry with an
    // empty value is dropped.
    for (const auto& [key, value] : songMeta.UnknownHeaderEntries()) {
        AppendHeaderField(sb, key, value);
    }
}

void ChorvexSongFileWriter::AppendHeaderField(std::string& sb, std::string_view key, std::string_view value) {
    if (value.empty()) {
        return;
    }
    sb.append("#");
    sb.append(StringUtils::ToUpperInvariant(key));
    sb.append(":");
    AppendLine(sb, value);
}

void ChorvexSongFileWriter::AppendVoice(std::string& sb, const Voice& voice, std::string_view voiceName) {
    if (!voiceName.empty()) {
        AppendLine(sb, voiceName);
    }
    std::vector<std::shared_ptr<Sentence>> sentences = voice.Sentences();
    std::stable_sort(sentences.begin(), sentences.end(), Sentence::ComparerByStartBeat);
    for (const auto& sentence : sentences) {
        AppendSentence(sb, *sentence);
    }
}

void ChorvexSongFileWriter::AppendSentence(std::string& sb, const Sentence& sentence) {
    if (sentence.Notes().empty()) {
        return;
    }
    std::vector<std::shared_ptr<Note>> notes = sentence.Notes();
    std::stable_sort(notes.begin(), notes.end(), Note::ComparerByStartBeat);
    for (const auto& note : notes) {
        AppendNote(sb, *note);
    }
    AppendLine(sb, "- " + std::to_string(sentence.ExtendedMaxBeat()));
}

void ChorvexSongFileWriter::AppendNote(std::string& sb, const Note& note) {
    // The beat setters of Note raise a length of 0 to 1, but its constructors let 0 through, so
    // such notes can arrive here.
    if (note.Length() == 0) {
        return;
    }
    sb.append(GetNoteTypePrefix(note.Type()));
    // A golden note at beat 12 with length 4, MIDI note 64 and text "la" becomes "* 12 4 4 la".
    // The text comes last, so it may contain spaces.
    sb.append(" " + std::to_string(note.StartBeat()) + " " + std::to_string(note.Length()) + " " +
              std::to_string(note.TxtPitch()) + " ");
    AppendLine(sb, note.Text());
}

std::string_view ChorvexSongFileWriter::GetNoteTypePrefix(ENoteType noteType) {
    switch (noteType) {
        case ENoteType::Normal:
            return ":";
        case ENoteType::Golden:
            return "*";
        case ENoteType::Freestyle:
            return "F";
        case ENoteType::Rap:
            return "R";
        case ENoteType::RapGolden:
            return "G";
    }
    // Reached only by a value outside the enumerators, which is then written as a normal note.
    return ":";
}

bool ChorvexSongFileWriter::IsNotEmpty(const Voice& voice) {
    return std::any_of(voice.Sentences().begin(), voice.Sentences().end(),
                       [](const auto& sentence) { return sentence && !sentence->Notes().empty(); });
}

std::string ChorvexSongFileWriter::FormatNumber(float value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest form that reads back to the same float,
    // whatever the locale: 0.1f gives "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace vocarix
