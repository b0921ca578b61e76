#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// Text encodings by name, byte order marks, decoding into UTF-8 and the character-set detector.
// Encodings are named by their canonical names: "UTF-8", "UTF-16LE", "windows-1252", "ISO-8859-1"
// ... (the preferred MIME or IANA name of the encoding). Backed by ICU.
class TextEncodings {
public:
    static constexpr std::string_view Utf8 = "UTF-8";

    // The canonical name of the encoding with that name (any alias the platform knows, letter case
    // ignored). Throws UnknownEncodingException for a name that names no encoding.
    static std::string GetCanonicalName(std::string_view name);

    struct ByteOrderMark {
        std::string encoding;
        std::size_t length;
    };
    // The byte order mark at the start of the bytes: UTF-8, UTF-16 LE/BE or UTF-32 LE/BE.
    static std::optional<ByteOrderMark> FindByteOrderMark(std::string_view bytes);

    // The bytes (without a byte order mark) decoded from the encoding into UTF-8; bytes that are not
    // valid in the encoding become U+FFFD. Throws UnknownEncodingException for an unknown name.
    static std::string DecodeToUtf8(std::string_view bytes, std::string_view encoding);

    // The UTF-8 text encoded in the encoding (characters it cannot hold become its substitute).
    static std::string EncodeFromUtf8(std::string_view utf8Text, std::string_view encoding);

    struct DetectedEncoding {
        // The detector's own name for its guess, such as "ISO-8859-1".
        std::string detectedName;
        // The canonical name of that encoding; none when the platform cannot decode it.
        std::optional<std::string> encoding;
        // 0 to 1.
        double confidence = 0;
    };
    // The character-set detector's best guess for the bytes (at most the first 64 KiB are looked
    // at); none when it has no guess at all.
    static std::optional<DetectedEncoding> Detect(std::string_view bytes);
};

}  // namespace vocarix
