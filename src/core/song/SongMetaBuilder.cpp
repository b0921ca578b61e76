/*
 * Turns the bytes of a song text file into a SongMeta. ParseFile reads the bytes and hands them to
 * ParseBytes, which runs ParseHeader once, or a second time when an encoding tag asks for a
 * different encoding. ParseHeader collects tag values line by line, checks the required ones,
 * hashes the remaining text with the same reader and only then builds the song. The caller's issue
 * list is written at the very end, so a failed or abandoned pass leaves it untouched.
 */
#include "core/song/SongMetaBuilder.h"

#include "core/logging/Console.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaBuilderException.h"
#include "core/song/VoicesBuilder.h"
#include "core/util/Hashing.h"
#include "core/util/NumberParsing.h"
#include "core/util/StringUtils.h"
#include "core/util/TextEncodings.h"
#include "core/util/TxtReader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <utility>
#include <variant>

namespace vocarix {

namespace {

// Lower case, as tags are lowered before comparison. The order decides which missing tag is named:
// without bpm and title, the exception names bpm.
constexpr std::array<std::string_view, 4> RequiredTags = {"artist", "bpm", "mp3", "title"};

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Header values in order of first appearance; a stored tag keeps its place when it is replaced.
class OrderedValues {
public:
    bool Contains(const std::string& tag) const { return Find(tag) != entries.end(); }
    void Set(const std::string& tag, std::string value) {
        auto found = Find(tag);
        if (found != entries.end()) {
            found->second = std::move(value);
        } else {
            entries.emplace_back(tag, std::move(value));
        }
    }
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries; }

private:
    std::vector<std::pair<std::string, std::string>>::iterator Find(const std::string& tag) {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == tag; });
    }
    std::vector<std::pair<std::string, std::string>>::const_iterator Find(const std::string& tag) const {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == tag; });
    }

    std::vector<std::pair<std::string, std::string>> entries;
};

// An encoding tag asks for another encoding than the one the file is being read with.
struct EncodingChange {
    std::string encoding;
};

// Expects the tag in lower case. A number that cannot be converted throws and so rejects the whole
// file, whereas an unrecognised tag is merely kept as an unknown header entry.
void ApplyOptionalValue(SongMeta& song, const std::string& tag, const std::string& value) {
    if (tag == "gap") {
        song.SetGap(SongMetaBuilder::ConvertToFloat(value));
    } else if (tag == "videogap") {
        song.SetVideoGap(SongMetaBuilder::ConvertToFloat(value));
    } else if (tag == "previewstart") {
        song.SetPreviewStart(SongMetaBuilder::ConvertToFloat(value));
    } else if (tag == "previewend") {
        song.SetPreviewEnd(SongMetaBuilder::ConvertToFloat(value));
    } else if (tag == "start") {
        song.SetStart(SongMetaBuilder::ConvertToFloat(value));
    } else if (tag == "end") {
        song.SetEnd(SongMetaBuilder::ConvertToFloat(value));
    } else if (tag == "year") {
        song.SetYear(SongMetaBuilder::ConvertToUInt32(value));
    } else if (tag == "cover") {
        song.SetCover(value);
    } else if (tag == "background") {
        song.SetBackground(value);
    } else if (tag == "video") {
        song.SetVideo(value);
    } else if (tag == "genre") {
        song.SetGenre(value);
    } else if (tag == "edition") {
        song.SetEdition(value);
    } else if (tag == "language") {
        song.SetLanguage(value);
    } else {
        song.SetUnknownHeaderEntry(tag, value);
    }
}

// The song, or the encoding an encoding tag asks the file to be read with instead.
using HeaderResult = std::variant<std::shared_ptr<SongMeta>, EncodingChange>;

HeaderResult ParseHeader(std::string_view fileBytes, const std::string& path, std::vector<SongIssue>& songIssues,
                         const std::optional<std::string>& enc, bool useUniversalCharsetDetector,
                         bool isRereadForEncodingTag) {
    TextFileReader reader = TxtReader::GetTextReader(fileBytes, path, enc, useUniversalCharsetDetector);
    std::vector<SongIssue> issues;
    // The song does not exist yet, so each warning starts with a null song that is filled in once
    // the song is built.
    auto addWarning = [&issues](std::string message) {
        issues.push_back(SongIssue::CreateWarning(nullptr, std::move(message), -1, -1));
    };

    std::map<std::string, std::optional<std::string>> requiredValues;
    OrderedValues optionalValues;
    SongMeta::VoiceNameTable voiceNames;

    std::string_view line;
    bool isFirstLine = true;
    while (reader.ReadLine(line)) {
        // The first line without "#" ends the header and is already consumed when the loop stops,
        // so hashing continues with the line after it. An empty file never enters the loop and
        // fails later, for its missing artist tag.
        if (!line.starts_with('#')) {
            if (isFirstLine) {
                throw SongMetaBuilderException("Does not look like a song file; ignoring");
            }
            break;
        }
        isFirstLine = false;
        const std::string_view afterHash = line.substr(1);
        // Only the first colon separates: "#TITLE:One: Two" gives the tag "title" and the value
        // "One: Two".
        const std::size_t colon = afterHash.find(':');
        if (colon == std::string_view::npos) {
            addWarning("Invalid formatting on line " + std::string(line));
            continue;
        }
        const std::string_view tagAsWritten = StringUtils::TrimEnd(afterHash.substr(0, colon));
        if (tagAsWritten.empty()) {
            addWarning("Missing tag name on line " + std::string(line));
            continue;
        }
        const std::string tag = StringUtils::ToLowerInvariant(tagAsWritten);
        // White space is removed only at the front; what trails the value stays part of it.
        std::string value(StringUtils::TrimStart(afterHash.substr(colon + 1)));

        if (tag == "encoding") {
            // Trailing white space is no part of an encoding name.
            const std::string_view name = StringUtils::TrimEnd(value);
            const std::string requested = TextEncodings::GetCanonicalName(name == "UTF8" ? "UTF-8" : name);
            // The canonical name makes different spellings of one encoding compare equal. Only a
            // real difference matters, as the lines so far were read with the reader's current
            // encoding.
            if (requested == reader.CurrentEncoding()) {
                continue;
            }
            if (reader.IsEncodingFromByteOrderMark()) {
                addWarning("The encoding tag asks for " + requested +
                           ", but the file begins with the byte order mark of " + reader.CurrentEncoding() +
                           ": it is read as " + reader.CurrentEncoding());
                continue;
            }
            // Example: a file first read as UTF-8 asks for encoding A, then for UTF-8. The first
            // tag causes a second pass in A; there it matches the reader, and the second tag ends
            // here with a warning.
            if (isRereadForEncodingTag) {
                addWarning("The encoding tag asks for " + requested + ", but an earlier encoding tag asked for " +
                           reader.CurrentEncoding() + ": the file is read as " + reader.CurrentEncoding());
                continue;
            }
            // Leaves at once; all values collected so far are discarded, since they were decoded
            // with the other encoding.
            return EncodingChange{requested};
        }
        if (std::find(RequiredTags.begin(), RequiredTags.end(), tag) != RequiredTags.end()) {
            // A repeated required tag silently replaces the earlier value, unlike the optional
            // tags in the last two branches, where the first value stays and a warning is given.
            requiredValues[tag] = std::move(value);
        } else if (tag == "previewstart" || tag.starts_with("previewend")) {
            optionalValues.Set(tag, std::move(value));
        } else if (tag.size() == 2 && tag[0] == 'p' && IsAsciiDigit(tag[1])) {
            // "#P1:Anna" and "#DUETSINGERP1:Anna" both end up under the key "P1". try_emplace
            // keeps the first name given, whichever spelling it used. Only one digit is accepted,
            // so "p10" is treated as an ordinary optional tag.
            voiceNames.try_emplace(StringUtils::ToUpperInvariant(tag), std::move(value));
        } else if (tag.size() == 12 && tag.starts_with("duetsingerp") && IsAsciiDigit(tag[11])) {
            voiceNames.try_emplace("P" + tag.substr(11), std::move(value));
        } else if (optionalValues.Contains(tag)) {
            addWarning("Cannot set '" + std::string(tagAsWritten) + "' multiple times");
        } else {
            optionalValues.Set(tag, std::move(value));
        }
    }

    // Presence is what counts: "#MP3:" with nothing after the colon stores an empty text and
    // passes.
    for (const std::string_view key : RequiredTags) {
        auto found = requiredValues.find(std::string(key));
        if (found == requiredValues.end() || !found->second) {
            throw SongMetaBuilderException("Required tag '" + std::string(key) + "' was not set");
        }
    }

    // The hashed text: every line after the first body line, without line ends.
    Md5Digest digest;
    // The lines are fed without a separator, so "ab" then "c" hashes like "a" then "bc". Header
    // lines do not enter the digest; correcting a title leaves the hash as it was.
    while (reader.ReadLine(line)) {
        digest.Update(line);
    }
    const std::string songHash = digest.FinishAsHex();

    // Made absolute so that a bare file name still yields a directory: "song.txt" read from
    // "/songs/a" gives "/songs/a" and "song.txt". Later path building joins that directory with
    // the names in the header.
    const std::filesystem::path absolutePath = std::filesystem::absolute(std::filesystem::path(path));
    // The dereferences rely on the required-tag check above. A bpm that is not a number throws
    // here, before any song exists.
    auto song = std::make_shared<SongMeta>(
        absolutePath.parent_path().string(), absolutePath.filename().string(), songHash, *requiredValues["artist"],
        SongMetaBuilder::ConvertToFloat(*requiredValues["bpm"]), *requiredValues["mp3"], *requiredValues["title"],
        std::move(voiceNames), reader.CurrentEncoding());
    // Order of first appearance is kept here because unknown entries are stored in the order they
    // are applied.
    for (const auto& [tag, value] : optionalValues.Entries()) {
        ApplyOptionalValue(*song, tag, value);
    }
    // Only installs the function; nothing of the notes is parsed until GetVoices calls it.
    song->SetVoicesLoader(&VoicesBuilder::LoadVoicesOfSong);

    for (SongIssue& issue : issues) {
        issue.SongMeta = song;
        Console::LogWarning(issue.Message + " in file " + path);
    }
    // Replaces what the caller's list held instead of adding to it.
    songIssues = std::move(issues);
    return song;
}

}  // namespace

std::shared_ptr<SongMeta> SongMetaBuilder::ParseFile(const std::string& path, std::vector<SongIssue>& songIssues,
                                                     const std::optional<std::string>& enc,
                                                     bool useUniversalCharsetDetector) {
    // The bytes need to last only for this call: the song stores its values as strings of its own
    // and keeps no view into them.
    return ParseBytes(TxtReader::ReadFileBytes(path), path, songIssues, enc, useUniversalCharsetDetector);
}

std::shared_ptr<SongMeta> SongMetaBuilder::ParseBytes(std::string_view fileBytes, const std::string& path,
                                                      std::vector<SongIssue>& songIssues,
                                                      const std::optional<std::string>& enc,
                                                      bool useUniversalCharsetDetector) {
    HeaderResult result = ParseHeader(fileBytes, path, songIssues, enc, useUniversalCharsetDetector, false);
    if (auto* change = std::get_if<EncodingChange>(&result)) {
        // Read again from the start in the encoding the tag names; the first attempt's warnings go.
        // The second reading acts on no further encoding tag, so conflicting tags cannot make the
        // reading go round in circles.
        result = ParseHeader(fileBytes, path, songIssues, change->encoding, useUniversalCharsetDetector, true);
    }
    // Holds a song in every case by now: a second pass, called with true as its last argument,
    // cannot return an EncodingChange.
    return std::get<std::shared_ptr<SongMeta>>(std::move(result));
}

float SongMetaBuilder::ConvertToFloat(std::string_view s) {
    // "120,5" becomes "120.5". A thousands separator is not understood: "1,200.5" turns into
    // "1.200.5", which is no number.
    std::string number = StringUtils::ReplaceAll(std::string(s), ",", ".");
    // A trailing sign is the number's sign.
    const std::string_view trimmed = StringUtils::Trim(number);
    // "12.5-" becomes "-12.5". A lone sign, or a text that already starts with one, is passed on
    // unchanged. The new text is complete before it is assigned, which matters because trimmed
    // points into number.
    if (trimmed.size() > 1 && (trimmed.back() == '-' || trimmed.back() == '+') && trimmed.front() != '-' &&
        trimmed.front() != '+') {
        number = std::string(1, trimmed.back()) + std::string(trimmed.substr(0, trimmed.size() - 1));
    }
    float value = 0;
    if (NumberParsing::TryParseFloat(number, false, value) != ENumberParseResult::Ok) {
        throw SongMetaBuilderException("Could not convert " + std::string(s) + " to a float.");
    }
    return value;
}

unsigned int SongMetaBuilder::ConvertToUInt32(std::string_view s) {
    // An empty "#YEAR:" therefore gives 0, the same as a song without that tag, instead of
    // rejecting the file.
    if (s.empty()) {
        return 0;
    }
    unsigned int value = 0;
    const ENumberParseResult result = NumberParsing::TryParseUnsignedDigits(s, value);
    if (result != ENumberParseResult::Ok) {
        throw SongMetaBuilderException("Could not convert " + std::string(s) +
                                       " to an uint. Reason: " + NumberParsing::ReasonText(result, "UInt32"));
    }
    return value;
}

}  // namespace vocarix
