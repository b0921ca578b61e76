#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vocarix {

// Unicode text from bytes of a file.
class UnicodeTextUtils {
public:
    // The text as UTF-8: a UTF-8 byte-order mark is removed, a UTF-16 or UTF-32 one (little or big
    // endian) makes the rest be converted; without a mark the bytes are taken as UTF-8 as they are.
    // Code units that form no character (a lone surrogate, a cut-off last unit, a value beyond
    // U+10FFFF) become U+FFFD.
    static std::string DecodeToUtf8(std::string_view bytes);

    static void AppendUtf8(std::string& text, char32_t codePoint);
};

}  // namespace vocarix
