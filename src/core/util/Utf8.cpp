/*
 * Walks and builds UTF-8 text with ICU's macros. DecodeAt is the single decoding step; IsValid and
 * ReplaceIllFormed advance through the text by the length it returns, which is at least 1 even for
 * ill-formed bytes, so their loops end.
 */
#include "core/util/Utf8.h"

#include <unicode/utf8.h>

namespace vocarix {

Utf8::CodePoint Utf8::DecodeAt(std::string_view text, std::size_t index) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    auto position = static_cast<std::int32_t>(index);
    UChar32 codePoint = 0;
    // Moves position past the sequence read and sets a negative code point for ill-formed bytes;
    // the distance moved becomes the length.
    U8_NEXT(bytes, position, length, codePoint);
    return {codePoint < 0 ? -1 : static_cast<int>(codePoint), static_cast<std::size_t>(position) - index};
}

void Utf8::Append(std::string& text, int codePoint) {
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool isError = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, codePoint, isError);
    // Surrogates, negative values and values above 0x10FFFF have no UTF-8 form. The recursion goes
    // one level deep, because U+FFFD itself can be encoded.
    if (isError) {
        Append(text, 0xFFFD);
        return;
    }
    text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

bool Utf8::IsValid(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        if (static_cast<unsigned char>(text[index]) < 0x80) {
            ++index;
            continue;
        }
        const CodePoint codePoint = DecodeAt(text, index);
        if (codePoint.value < 0) {
            return false;
        }
        index += codePoint.length;
    }
    return true;
}

bool Utf8::IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string Utf8::ReplaceIllFormed(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const CodePoint codePoint = DecodeAt(text, index);
        if (codePoint.value < 0) {
            Append(result, 0xFFFD);
        } else {
            // Copies the original bytes instead of encoding again: "a", FF, "b" becomes "a",
            // U+FFFD, "b".
            result.append(text.substr(index, codePoint.length));
        }
        index += codePoint.length;
    }
    return result;
}

}  // namespace vocarix
