/*
 * Turns the lines of a song text into voices in a single pass that runs inside the constructor.
 * Read feeds each line to ReadLine, which picks the action by the first character and passes the
 * work on to CreateNote, ReadLinebreak or StartVoice. These share the current voice, the current
 * sentence, the last beat and the line number, so lines must be handled in file order. Number
 * errors start without a place as LineFormatError and leave as VoicesBuilderException with path,
 * line and encoding.
 */
#include "core/song/VoicesBuilder.h"

#include "core/logging/Console.h"
#include "core/logging/DisposableStopwatch.h"
#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/Voice.h"
#include "core/song/VoicesBuilderException.h"
#include "core/util/NumberParsing.h"
#include "core/util/StringUtils.h"
#include "core/util/TxtReader.h"

#include <algorithm>
#include <limits>

namespace vocarix {

namespace {

// An error in the text of one line; turned into a line error with the line's place.
struct LineFormatError {
    std::string message;
};

// Surrounding blanks are trimmed before parsing, but the error quotes the text as it was given.
// Callers must catch LineFormatError, since the line number is not known here.
int ParseInteger(std::string_view text) {
    int value = 0;
    const ENumberParseResult result = NumberParsing::TryParseInt(StringUtils::Trim(text), value);
    if (result != ENumberParseResult::Ok) {
        throw LineFormatError{"Could not convert '" + std::string(text) +
                              "' to an int. Reason: " + NumberParsing::ReasonText(result, "Int32")};
    }
    return value;
}

// The whole part must match, not just its first character: a line starting with "Fx" reaches
// CreateNote through 'F' but gets no type here.
std::optional<ENoteType> NoteTypeOf(std::string_view part) {
    if (part == ":") {
        return ENoteType::Normal;
    }
    if (part == "*") {
        return ENoteType::Golden;
    }
    if (part == "F") {
        return ENoteType::Freestyle;
    }
    if (part == "R") {
        return ENoteType::Rap;
    }
    if (part == "G") {
        return ENoteType::RapGolden;
    }
    return std::nullopt;
}

// The line split at single spaces into at most maxParts parts (two spaces in a row give an empty part).
std::vector<std::string_view> SplitAtSpaces(std::string_view line, std::size_t maxParts) {
    std::vector<std::string_view> parts;
    // Stops one short of maxParts so that the rest of the line, spaces included, becomes the last
    // part. With 5 parts, ": 0 4 7  la" gives ":", "0", "4", "7" and " la", which keeps the
    // leading space of the note text.
    while (parts.size() + 1 < maxParts) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            break;
        }
        parts.push_back(line.substr(0, space));
        line.remove_prefix(space + 1);
    }
    parts.push_back(line);
    return parts;
}

// Callers add in long long and test here before narrowing, because an overflowing int addition
// would be undefined.
bool FitsInInt(long long value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

VoicesBuilder::VoicesBuilder(const std::string& path, const std::optional<std::string>& encoding,
                             bool isRelativeSongFile, bool useUniversalCharsetDetector)
    : path(path), encoding(encoding), isRelativeSongFile(isRelativeSongFile) {
    TextFileReader reader = TxtReader::GetFileStreamReader(path, encoding, useUniversalCharsetDetector);
    Read(reader);
}

VoicesBuilder::VoicesBuilder(TextFileReader& reader, const std::string& path,
                             const std::optional<std::string>& encoding, bool isRelativeSongFile)
    : path(path), encoding(encoding), isRelativeSongFile(isRelativeSongFile) {
    Read(reader);
}

std::vector<std::shared_ptr<Voice>> VoicesBuilder::LoadVoicesOfSong(const SongMeta& songMeta) {
    const std::string songPath = songMeta.Directory() + "/" + songMeta.Filename();
    DisposableStopwatch stopwatch("Loading voices of " + songPath + " took <millis> ms");
    // Charset detection is off here. The voices are copied out of the temporary builder, whose
    // warning list is lost with it; the warnings have been logged by then.
    return VoicesBuilder(songPath, songMeta.Encoding(), songMeta.Relative(), false).GetVoices();
}

void VoicesBuilder::Read(TextFileReader& reader) {
    // The solo voice exists from the start, so that notes have a voice to go to in a text without
    // any voice line. StartVoice takes it out again at the first such line.
    auto soloVoice = std::make_shared<Voice>();
    voiceNameToVoiceMap.emplace(soloVoice->Name(), soloVoice);
    voices.push_back(soloVoice);
    currentVoice = soloVoice;

    std::string_view line;
    // endFound is tested first, so nothing after the end line is read.
    while (!endFound && reader.ReadLine(line)) {
        // Counted before the line is handled, so the first line is 1; skipped lines count too.
        ++lineNumber;
        ReadLine(line);
    }
}

void VoicesBuilder::ReadLine(std::string_view line) {
    // Must come before front(), which is undefined for an empty view. A line of blanks only is not
    // empty and ends in the default case as an error.
    if (line.empty()) {
        LogLineWarning("Empty line ignored");
        return;
    }
    switch (line.front()) {
        case '#':
            return;
        case ':':
        case '*':
        case 'F':
        case 'R':
        case 'G': {
            std::shared_ptr<Note> note = CreateNote(line);
            // A sentence is created only once a note for it has been read, so line breaks and
            // voice starts never leave an empty one behind.
            if (!currentSentence) {
                currentSentence = std::make_shared<Sentence>();
                currentVoice->AddSentence(currentSentence);
            }
            currentSentence->AddNote(note, true);
            return;
        }
        case '-':
            // ReadLinebreak uses currentSentence unchecked, so this test must stay ahead of it.
            // The skipped line leaves lastBeat as it was.
            if (!currentSentence) {
                LogLineWarning("Linebreak encountered without preceding notes");
                return;
            }
            ReadLinebreak(line);
            currentSentence = nullptr;
            return;
        case 'P':
            // The whole line is the voice name, with nothing trimmed.
            StartVoice(std::string(line));
            return;
        case 'E':
            endFound = true;
            return;
        default:
            ThrowLineError("Invalid instruction: " + std::string(line));
    }
}

std::shared_ptr<Note> VoicesBuilder::CreateNote(std::string_view line) {
    const std::vector<std::string_view> parts = SplitAtSpaces(line, 5);
    // The text part may be empty but its space may not be missing: ": 0 4 7 " is a note without
    // text, ": 0 4 7" is an error.
    if (parts.size() < 5) {
        ThrowLineError("Incomplete note");
    }
    const std::optional<ENoteType> type = NoteTypeOf(parts[0]);
    if (!type) {
        ThrowLineError("Cannot convert '" + std::string(parts[0]) + "' to a ENoteType");
    }
    int startBeat = 0;
    int length = 0;
    int txtPitch = 0;
    try {
        startBeat = ReadBeat(parts[1], isRelativeSongFile ? lastBeat : 0);
        length = ParseInteger(parts[2]);
        txtPitch = ParseInteger(parts[3]);
    } catch (const LineFormatError& error) {
        ThrowLineError(error.message);
    }
    lastBeat = startBeat;
    // The note's end beat and MIDI note must be numbers too (the note constructor refuses a negative
    // length with its own error).
    if (length >= 0 && !FitsInInt(static_cast<long long>(startBeat) + length)) {
        ThrowLineError("Note ends after the last possible beat");
    }
    // The largest pitch that passes is 2147483587, as 60 more is exactly the int maximum.
    if (!FitsInInt(static_cast<long long>(txtPitch) + 60)) {
        ThrowLineError("Pitch " + std::to_string(txtPitch) + " is out of range");
    }
    return std::make_shared<Note>(*type, startBeat, length, txtPitch, std::string(parts[4]));
}

void VoicesBuilder::ReadLinebreak(std::string_view line) {
    std::vector<std::string_view> pieces;
    // Empty pieces are dropped, so repeated spaces do no harm here, unlike in note lines: "-  12
    // 14" gives "-", "12" and "14". "-12" is a single piece and is refused.
    for (std::string_view piece :
         SplitAtSpaces(StringUtils::TrimWhiteSpace(line), std::numeric_limits<std::size_t>::max())) {
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
    }
    if (pieces.size() != 2 && pieces.size() != 3) {
        ThrowLineError("Invalid instruction: " + std::string(line));
    }
    try {
        // Read once before lastBeat changes, so both numbers count from the same beat. In a
        // relative file with lastBeat 100, "- 10 12" sets the line break at 110 and lastBeat to
        // 112.
        const int offset = isRelativeSongFile ? lastBeat : 0;
        const int beat = ReadBeat(pieces[1], offset);
        lastBeat = pieces.size() == 3 ? ReadBeat(pieces[2], offset) : beat;
        currentSentence->SetLinebreakBeat(beat);
    } catch (const LineFormatError& error) {
        ThrowLineError(error.message);
    }
}

void VoicesBuilder::StartVoice(const std::string& voiceName) {
    auto solo = voiceNameToVoiceMap.find(std::string(Voice::SoloVoiceName));
    if (solo != voiceNameToVoiceMap.end()) {
        // The list entry goes first, because solo->second is no longer valid once the map entry is
        // erased.
        std::erase(voices, solo->second);
        voiceNameToVoiceMap.erase(solo);
    }
    // A name seen before resumes its voice, so a text may switch back and forth between voices
    // without adding one twice.
    auto found = voiceNameToVoiceMap.find(voiceName);
    if (found == voiceNameToVoiceMap.end()) {
        auto voice = std::make_shared<Voice>(voiceName);
        found = voiceNameToVoiceMap.emplace(voiceName, voice).first;
        voices.push_back(voice);
    }
    currentVoice = found->second;
    // Makes the next note open a new sentence in this voice instead of extending one of the
    // previous voice.
    currentSentence = nullptr;
}

int VoicesBuilder::ReadBeat(std::string_view text, int offset) const {
    // Added as long long so that a sum such as 2147483647 + 1 is caught by the range check instead
    // of overflowing.
    const long long beat = static_cast<long long>(ParseInteger(text)) + offset;
    if (!FitsInInt(beat)) {
        throw LineFormatError{"Beat " + std::string(StringUtils::Trim(text)) + " after beat " + std::to_string(offset) +
                              " is out of range"};
    }
    return static_cast<int>(beat);
}

std::string VoicesBuilder::Place() const {
    // Names the encoding that was passed in, which is blank when none was given, not one found
    // while reading.
    return " (path: '" + path + "', line: " + std::to_string(lineNumber) + ", encoding: " + encoding.value_or("") + ")";
}

void VoicesBuilder::ThrowLineError(const std::string& message) const {
    // The exception carries the message both with and without the place, plus the line number.
    throw VoicesBuilderException(message + Place(), message, lineNumber);
}

void VoicesBuilder::LogLineWarning(const std::string& message) {
    warnings.push_back({lineNumber, message, message + Place()});
    Console::LogWarning(warnings.back().messageWithPlace);
}

}  // namespace vocarix
