/*
 * Loads a file into memory, settles its encoding and returns a line reader over the text decoded
 * into UTF-8. A byte order mark decides first, then the encoding named by the caller, then either
 * the detector or the plain Unicode guess. The functions that take a path read the file through
 * ReadFileBytes and leave the decision to those that take bytes. Read failures and unknown
 * encoding names reach the caller as exceptions, whereas an unsure detector leads to a warning and
 * UTF-8.
 */
#include "core/util/TxtReader.h"

#include "core/logging/Console.h"
#include "core/util/TextEncodings.h"
#include "core/util/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace vocarix {

namespace {

// The comparison is strict: a guess of 60 percent is refused, one of 61 is taken.
constexpr double MinimumDetectorConfidence = 0.6;

[[noreturn]] void FailNoFile(const std::string& path) {
    throw std::runtime_error("Can not read file. No file exists in specified path: " + path);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string FormatConfidence(double confidence) {
    std::ostringstream text;
    // Keeps "." as the decimal point in the log, whatever global locale is set.
    text.imbue(std::locale::classic());
    text << confidence;
    return text.str();
}

}  // namespace

std::string TxtReader::ReadFileBytes(const std::string& path) {
    std::error_code error;
    // With the error code argument the check does not throw; a directory, a missing file and a
    // failed query all end in the same "no file" message.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        FailNoFile(path);
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw std::runtime_error("Can not read file '" + path + "': " + std::strerror(errno));
    }
    std::string bytes;
    char buffer[64 * 1024];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        // Tested before appending, so the string does not grow beyond the limit; a file of exactly
        // MaxFileSizeInBytes is accepted.
        if (bytes.size() + read > MaxFileSizeInBytes) {
            throw std::runtime_error("Can not read file '" + path + "': it is larger than " +
                                     std::to_string(MaxFileSizeInBytes / (1024 * 1024)) + " MiB");
        }
        bytes.append(buffer, read);
    }
    // fread returns 0 at the end of the file and on an error alike; without this test a failed
    // read would pass for a shorter file.
    if (std::ferror(file.get())) {
        throw std::runtime_error("Can not read file '" + path + "': " + std::strerror(errno));
    }
    return bytes;
}

TextFileReader TxtReader::GetFileStreamReader(const std::string& path, const std::optional<std::string>& encoding,
                                              bool useUniversalCharsetDetector) {
    // The temporary bytes last until this statement ends, and the reader owns its decoded text, so
    // no view of them remains.
    return GetTextReader(ReadFileBytes(path), path, encoding, useUniversalCharsetDetector);
}

TextFileReader TxtReader::GetTextReader(std::string_view fileBytes, const std::string& path,
                                        const std::optional<std::string>& encoding, bool useUniversalCharsetDetector) {
    // The mark outranks even an encoding the caller asked for. It is cut off before decoding so
    // that it does not show up as text.
    if (const auto byteOrderMark = TextEncodings::FindByteOrderMark(fileBytes)) {
        return TextFileReader(
            TextEncodings::DecodeToUtf8(fileBytes.substr(byteOrderMark->length), byteOrderMark->encoding),
            byteOrderMark->encoding, true);
    }
    std::string chosen;
    // A given encoding makes the detector flag irrelevant. GetCanonicalName throws for an unknown
    // name before anything is decoded.
    if (encoding) {
        chosen = TextEncodings::GetCanonicalName(*encoding);
    } else if (useUniversalCharsetDetector) {
        chosen = GuessUnknownEncodingUsingUniversalCharsetDetector(fileBytes, path);
    } else {
        chosen = GuessUnicodeEncoding(fileBytes);
    }
    return TextFileReader(TextEncodings::DecodeToUtf8(fileBytes, chosen), chosen, false);
}

std::string TxtReader::GuessUnicodeFileEncoding(const std::string& path) {
    return GuessUnicodeEncoding(ReadFileBytes(path));
}

std::string TxtReader::GuessUnicodeEncoding(std::string_view bytes) {
    // The UTF-7 form of the mark is plain ASCII and not among those FindByteOrderMark knows, so it
    // is tested here.
    if (bytes.starts_with("+/v")) {
        return "UTF-7";
    }
    if (const auto byteOrderMark = TextEncodings::FindByteOrderMark(bytes)) {
        return byteOrderMark->encoding;
    }
    // The default is not checked against the bytes; decoding later replaces ill-formed ones by
    // U+FFFD.
    return std::string(TextEncodings::Utf8);
}

std::string TxtReader::GuessUnknownFileEncodingUsingUniversalCharsetDetector(const std::string& filePath) {
    return GuessUnknownEncodingUsingUniversalCharsetDetector(ReadFileBytes(filePath), filePath);
}

std::string TxtReader::GuessUnknownEncodingUsingUniversalCharsetDetector(std::string_view bytes,
                                                                         const std::string& filePath) {
    // GetTextReader has already ruled out a mark, but the variant that takes a file path comes
    // here directly.
    if (const auto byteOrderMark = TextEncodings::FindByteOrderMark(bytes)) {
        return byteOrderMark->encoding;
    }
    // Text without zero bytes that is valid UTF-8 (ASCII included) reads the same in UTF-8 as in any
    // guess the detector could make for it; UTF-16 without a byte order mark has zero bytes.
    if (bytes.find('\0') == std::string_view::npos && Utf8::IsValid(bytes)) {
        return std::string(TextEncodings::Utf8);
    }
    const auto detected = TextEncodings::Detect(bytes);
    // A confident guess is still passed over when no converter exists for it, since the text could
    // not be decoded with it.
    if (detected && detected->encoding && detected->confidence > MinimumDetectorConfidence) {
        return *detected->encoding;
    }
    Console::LogWarning("Could not determine encoding of file '" + filePath +
                        "' with high confidence, using UTF8 as fallback. Detected encoding name: " +
                        (detected ? detected->detectedName : std::string("none")) + ", detected encoding: " +
                        (detected && detected->encoding ? *detected->encoding : std::string("none")) +
                        ", confidence: " + (detected ? FormatConfidence(detected->confidence) : std::string("0")));
    return std::string(TextEncodings::Utf8);
}

}  // namespace vocarix
