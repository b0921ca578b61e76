/*
 * Turns a melody text into a SimSong with notes sorted by start and a computed duration. Load
 * reads the whole file and passes it to Parse with the path as the name used in errors. Parse goes
 * line by line: headers set fields of the song, note lines append to its notes, and both may come
 * in any order because the duration is worked out after the last line. The first line that does
 * not fit ends the parse with an exception, so a caller gets a complete song or none.
 */
#include "MelodySongFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vocarix::gamesim {

namespace {

// The carriage return counts as white space, so lines from a file with Windows line ends parse
// like others although Load opens the file in binary mode.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string UpperCase(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // the bytes of accented UTF-8 letters are where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::toupper(character)); });
    return text;
}

// A finite number; a decimal comma is read as a point.
double ParseNumber(std::string text, const std::string& where) {
    std::replace(text.begin(), text.end(), ',', '.');
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        // std::stod stops at the first character that does not fit, so "120abc" uses 3 of 6
        // characters and is refused. It also accepts "inf" and "nan", which the second test turns
        // away.
        if (used == text.size() && std::isfinite(value)) {
            return value;
        }
    } catch (const std::exception&) {
    }
    // Reached for text that is only partly a number and also after std::stod has thrown, so both
    // cases give the same message with its place.
    throw std::invalid_argument(where + ": not a number: '" + text + "'");
}

int ParseWholeNumber(const std::string& text, const std::string& where) {
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        // The limit applies to start, length and pitch alike. It also keeps start plus length at
        // 2000000 or less, well inside an int, and "12.5" fails because only 2 of its 4 characters
        // are used.
        if (used == text.size() && value >= -MelodySongFile::MaxBeat && value <= MelodySongFile::MaxBeat) {
            return static_cast<int>(value);
        }
    } catch (const std::exception&) {
    }
    throw std::invalid_argument(where + ": not a whole number up to " + std::to_string(MelodySongFile::MaxBeat) +
                                ": '" + text + "'");
}

}  // namespace

SimSong MelodySongFile::Parse(std::string_view text, const std::string& name) {
    SimSong song;
    bool hasBpm = false;
    std::istringstream lines{std::string(text)};
    std::string rawLine;
    int lineNumber = 0;
    while (std::getline(lines, rawLine)) {
        ++lineNumber;
        const std::string where = name + ":" + std::to_string(lineNumber);
        const std::string line = Trimmed(rawLine);
        // "E" must be the whole line to be skipped, and reading goes on after it.
        if (line.empty() || line[0] == '-' || line == "E") {
            continue;
        }
        if (line[0] == '#') {
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                throw std::invalid_argument(where + ": header without ':'");
            }
            // For "#BPM:300" the colon is at index 4, so the key is the 3 characters from index 1.
            // Only the first colon splits the line, so a title may contain more of them.
            const std::string key = UpperCase(Trimmed(std::string_view(line).substr(1, colon - 1)));
            const std::string value = Trimmed(std::string_view(line).substr(colon + 1));
            // Keys not named in this chain are ignored, and a repeated header replaces the earlier
            // value.
            if (key == "TITLE") {
                song.Title = value;
            } else if (key == "ARTIST") {
                song.Artist = value;
            } else if (key == "BPM") {
                const double bpm = ParseNumber(value, where);
                if (!(bpm > 0) || bpm > 100000) {
                    throw std::invalid_argument(where + ": #BPM must lie above 0 and up to 100000");
                }
                song.Bpm = static_cast<float>(bpm);
                hasBpm = true;
            } else if (key == "GAP") {
                const double gap = ParseNumber(value, where);
                if (std::fabs(gap) > 1e9) {
                    throw std::invalid_argument(where + ": #GAP is out of range");
                }
                song.GapInMillis = static_cast<float>(gap);
            }
            continue;
        }
        if (line[0] == ':' || line[0] == '*') {
            std::istringstream fields(line.substr(1));
            std::string start;
            std::string length;
            std::string pitch;
            // Words after the pitch are not read, so the syllable may be missing.
            if (!(fields >> start >> length >> pitch)) {
                throw std::invalid_argument(where + ": a note needs START LENGTH PITCH");
            }
            SimNote note;
            note.StartBeat = ParseWholeNumber(start, where);
            note.LengthInBeats = ParseWholeNumber(length, where);
            note.MidiNote = ParseWholeNumber(pitch, where) + 60;
            if (note.LengthInBeats <= 0) {
                throw std::invalid_argument(where + ": the length must be above 0");
            }
            // Tested before the note is added, so exactly MaxNoteCount notes are accepted and the
            // next one is refused.
            if (song.Notes.size() >= static_cast<std::size_t>(MaxNoteCount)) {
                throw std::invalid_argument(where + ": more than " + std::to_string(MaxNoteCount) + " notes");
            }
            song.Notes.push_back(note);
            continue;
        }
        throw std::invalid_argument(where + ": not a header, note, line break or end: '" + line + "'");
    }
    if (!hasBpm) {
        throw std::invalid_argument(name + ": #BPM is missing");
    }
    if (song.Notes.empty()) {
        throw std::invalid_argument(name + ": no notes");
    }
    // Notes that start on the same beat may end up in either order, as std::sort is not stable.
    std::sort(song.Notes.begin(), song.Notes.end(),
              [](const SimNote& a, const SimNote& b) { return a.StartBeat < b.StartBeat; });
    int lastBeat = 0;
    for (const SimNote& note : song.Notes) {
        // The note that starts last need not end last: notes at 0 with length 20 and at 4 with
        // length 4 end at 20 and 8, so the song ends at beat 20.
        lastBeat = std::max(lastBeat, note.StartBeat + note.LengthInBeats);
    }
    // With BPM 300 a beat lasts 60000 / 1200 = 50 ms, so a gap of 2000 and a last beat of 40 give
    // 2000 + 2000 + 1000 = 5000 ms.
    song.DurationInMillis = song.GapInMillis + lastBeat * song.MillisPerBeat() + TailInMillis;
    return song;
}

SimSong MelodySongFile::Load(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw std::invalid_argument("Cannot read the melody file " + path);
    }
    std::stringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace vocarix::gamesim
