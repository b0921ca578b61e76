#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/util/TextFileReader.h"

namespace vocarix {

// Decides the text encoding of a file and opens it for reading. A byte order mark at the start of
// the file always wins over a given or guessed encoding.
class TxtReader {
public:
    // Files larger than this are not read as text.
    static constexpr std::size_t MaxFileSizeInBytes = 64 * 1024 * 1024;

    // The file, decoded. Without an encoding, it is chosen by the character-set detector when
    // useUniversalCharsetDetector is set, else by GuessUnicodeFileEncoding. A missing or empty path, or
    // a path where no file exists, throws std::runtime_error "Can not read file. No file exists in
    // specified path: " + path; an unknown encoding name throws UnknownEncodingException.
    static TextFileReader GetFileStreamReader(const std::string& path, const std::optional<std::string>& encoding,
                                              bool useUniversalCharsetDetector);
    // The same for the bytes of the file at path, already read (path only names it in messages).
    static TextFileReader GetTextReader(std::string_view fileBytes, const std::string& path,
                                        const std::optional<std::string>& encoding, bool useUniversalCharsetDetector);

    // The whole file; the errors of GetFileStreamReader.
    static std::string ReadFileBytes(const std::string& path);

    // From the first bytes: UTF-32 (BE/LE), UTF-7 ("+/v"), UTF-16 (BE/LE) and UTF-8 by their byte
    // order marks; anything else, or a shorter file, is UTF-8.
    static std::string GuessUnicodeFileEncoding(const std::string& path);
    static std::string GuessUnicodeEncoding(std::string_view bytes);

    // The character-set detector's guess when it names an encoding with a confidence above 0.6;
    // otherwise UTF-8, with a warning naming the file, the detector's guess and its confidence. A
    // file with a byte order mark is its encoding; a file of ASCII or of valid UTF-8 is UTF-8 (the
    // detector is not asked).
    static std::string GuessUnknownFileEncodingUsingUniversalCharsetDetector(const std::string& filePath);
    static std::string GuessUnknownEncodingUsingUniversalCharsetDetector(std::string_view bytes,
                                                                         const std::string& filePath);
};

}  // namespace vocarix
