#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocarix {

// Code points of UTF-8 texts. Ill-formed bytes are reported as such (code point −1) so that callers
// can keep them as they are instead of changing them.
class Utf8 {
public:
    struct CodePoint {
        // −1 for an ill-formed sequence.
        int value;
        // Bytes taken from the text (at least 1).
        std::size_t length;
    };

    // The code point that starts at byte `index` (index < text.size()).
    static CodePoint DecodeAt(std::string_view text, std::size_t index);
    static void Append(std::string& text, int codePoint);
    // True when every byte sequence of the text is well-formed UTF-8.
    static bool IsValid(std::string_view text);
    // True when every byte is below 0x80.
    static bool IsAscii(std::string_view text);
    // The text with each ill-formed sequence replaced by U+FFFD.
    static std::string ReplaceIllFormed(std::string_view text);
};

}  // namespace vocarix
