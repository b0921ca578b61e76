#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/song/SongIssue.h"

namespace vocarix {

class SongMeta;

// Reads the header of a song text file into a SongMeta: "#TAG:value" lines up to the first line
// that does not begin with "#", the song hash over the lines after that one, and the warnings found
// on the way. The song's voices are read from the file when they are first needed (VoicesBuilder).
class SongMetaBuilder {
public:
    // The song of the file at path. enc is the encoding to read it with, or none to decide it
    // (TxtReader; the character-set detector when useUniversalCharsetDetector is set). songIssues
    // receives the warnings, each referring to the returned song, and each is logged. Throws
    // SongMetaBuilderException for a file that is not a song (first line, required tags, numbers),
    // std::runtime_error for a file that cannot be read, UnknownEncodingException for an unknown
    // encoding tag.
    static std::shared_ptr<SongMeta> ParseFile(const std::string& path, std::vector<SongIssue>& songIssues,
                                               const std::optional<std::string>& enc, bool useUniversalCharsetDetector);
    // The same for the bytes of the file at path, already read.
    static std::shared_ptr<SongMeta> ParseBytes(std::string_view fileBytes, const std::string& path,
                                                std::vector<SongIssue>& songIssues,
                                                const std::optional<std::string>& enc,
                                                bool useUniversalCharsetDetector);

    // The value with every "," read as "." as a culture-invariant decimal number (white space around,
    // a leading or trailing sign, a decimal point and an exponent allowed). Throws
    // SongMetaBuilderException "Could not convert " + s + " to a float." for anything else, also for
    // values that are not finite ("NaN", "Infinity", numbers beyond the float range).
    static float ConvertToFloat(std::string_view s);
    // 0 for an empty text; otherwise digits only. Throws SongMetaBuilderException "Could not convert "
    // + s + " to an uint. Reason: " + the reason.
    static unsigned int ConvertToUInt32(std::string_view s);
};

}  // namespace vocarix
