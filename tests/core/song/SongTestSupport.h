#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaBuilder.h"
#include "core/song/Voice.h"
#include "core/util/TextEncodings.h"
#include "support/ConsoleLogRecorder.h"
#include "support/TemporaryFolder.h"

namespace vocarix::songtest {

// "P1{[: 0 4 2 'la' | * 4 2 0 ' li']-8 [...]-16} P2{...}": voices in list order, sentences and notes
// sorted by beat, each sentence with its LinebreakBeat.
inline std::string Describe(const std::vector<std::shared_ptr<Voice>>& voices) {
    static constexpr const char* TypeCharacters[] = {":", "*", "F", "R", "G"};
    std::string text;
    for (const auto& voice : voices) {
        if (!text.empty()) {
            text += ' ';
        }
        text += voice->Name() + "{";
        std::vector<std::shared_ptr<Sentence>> sentences = voice->Sentences();
        std::stable_sort(sentences.begin(), sentences.end(), Sentence::ComparerByStartBeat);
        for (std::size_t s = 0; s < sentences.size(); ++s) {
            text += s == 0 ? "[" : " [";
            std::vector<std::shared_ptr<Note>> notes = sentences[s]->Notes();
            std::stable_sort(notes.begin(), notes.end(), Note::ComparerByStartBeat);
            for (std::size_t n = 0; n < notes.size(); ++n) {
                const Note& note = *notes[n];
                text += (n == 0 ? "" : " | ") + std::string(TypeCharacters[static_cast<int>(note.Type())]) + " " +
                        std::to_string(note.StartBeat()) + " " + std::to_string(note.Length()) + " " +
                        std::to_string(note.TxtPitch()) + " '" + note.Text() + "'";
            }
            text += "]-" + std::to_string(sentences[s]->LinebreakBeat());
        }
        text += "}";
    }
    return text;
}

// A temporary song folder, a quiet console that records what is logged, and song files in it.
class SongFiles {
public:
    std::string Write(const std::string& fileName, const std::string& bytes) const {
        return folder.WriteFile(fileName, bytes).string();
    }
    // The text encoded in the encoding (with the encoding's byte order mark when asked for).
    static std::string Encode(const std::string& utf8Text, const std::string& encoding,
                              bool withByteOrderMark = false) {
        std::string bytes = TextEncodings::EncodeFromUtf8(utf8Text, encoding);
        if (!withByteOrderMark) {
            return bytes;
        }
        const std::string mark = TextEncodings::EncodeFromUtf8("\xEF\xBB\xBF", encoding);
        return mark + bytes;
    }
    std::shared_ptr<SongMeta> Parse(const std::string& bytes, std::vector<SongIssue>& issues,
                                    const std::optional<std::string>& encoding = std::nullopt, bool useDetector = false,
                                    const std::string& fileName = "song.txt") const {
        return SongMetaBuilder::ParseFile(Write(fileName, bytes), issues, encoding, useDetector);
    }
    std::shared_ptr<SongMeta> Parse(const std::string& bytes) const {
        std::vector<SongIssue> issues;
        return Parse(bytes, issues);
    }

    test::TemporaryFolder folder;
    test::ConsoleLogRecorder log;
};

inline std::vector<std::string> Messages(const std::vector<SongIssue>& issues) {
    std::vector<std::string> messages;
    for (const SongIssue& issue : issues) {
        messages.push_back(issue.Message);
    }
    return messages;
}

// The header and a note for each word of the lyrics lines (a line break after each line), the lines
// sung the given number of times: songs of realistic sizes for the encoding tests.
inline std::string SongOfLyrics(const std::string& header, const std::vector<std::string>& lyricsLines, int verses) {
    std::string text = header;
    int beat = 0;
    for (int verse = 0; verse < verses; ++verse) {
        for (const std::string& line : lyricsLines) {
            std::string_view words(line);
            while (!words.empty()) {
                const std::size_t space = words.find(' ');
                text += ": " + std::to_string(beat) + " 3 " + std::to_string(beat % 7) + " " +
                        std::string(words.substr(0, space)) + " \n";
                beat += 4;
                words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
            }
            text += "- " + std::to_string(beat) + "\n";
            beat += 4;
        }
    }
    return text + "E\n";
}

constexpr const char* MinimalHeader = "#TITLE:Title\n#ARTIST:Artist\n#MP3:song.mp3\n#BPM:300\n";

}  // namespace vocarix::songtest
