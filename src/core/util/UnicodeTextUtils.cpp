/*
 * Turns the raw bytes of a text into UTF-8. DecodeToUtf8 picks the source encoding from the byte
 * order mark alone, strips the mark and hands the rest to the UTF-16 or UTF-32 decoder. Both
 * decoders assemble code units with ReadUnit and pass the results to AppendUtf8, which replaces
 * surrogates and values beyond U+10FFFF, so malformed units give U+FFFD instead of an error.
 */
#include "core/util/UnicodeTextUtils.h"

namespace vocarix {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

enum class EEndian { Little, Big };

std::uint32_t ReadUnit(std::string_view bytes, std::size_t position, std::size_t unitSize, EEndian endian) {
    std::uint32_t unit = 0;
    for (std::size_t i = 0; i < unitSize; ++i) {
        // Shifts the bytes in from the most significant one, which little endian stores last: 3D
        // D8 is read as D8, then 3D, giving 0xD83D.
        const auto byte =
            static_cast<unsigned char>(bytes[position + (endian == EEndian::Little ? unitSize - 1 - i : i)]);
        unit = (unit << 8) | byte;
    }
    return unit;
}

std::string DecodeUtf16(std::string_view bytes, EEndian endian) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t position = 0;
    while (position + 2 <= bytes.size()) {
        const std::uint32_t unit = ReadUnit(bytes, position, 2, endian);
        position += 2;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. When no low surrogate follows,
        // the second unit is not consumed, so the next pass still decodes it as a character of its
        // own.
        if (unit >= 0xD800 && unit <= 0xDBFF && position + 2 <= bytes.size()) {
            const std::uint32_t low = ReadUnit(bytes, position, 2, endian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                position += 2;
                UnicodeTextUtils::AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        UnicodeTextUtils::AppendUtf8(text, static_cast<char32_t>(unit));
    }
    if (position < bytes.size()) {
        UnicodeTextUtils::AppendUtf8(text, ReplacementCharacter);
    }
    return text;
}

std::string DecodeUtf32(std::string_view bytes, EEndian endian) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t position = 0;
    for (; position + 4 <= bytes.size(); position += 4) {
        UnicodeTextUtils::AppendUtf8(text, static_cast<char32_t>(ReadUnit(bytes, position, 4, endian)));
    }
    if (position < bytes.size()) {
        UnicodeTextUtils::AppendUtf8(text, ReplacementCharacter);
    }
    return text;
}

}  // namespace

std::string UnicodeTextUtils::DecodeToUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return std::string(bytes.substr(3));
    }
    // Has to be tested before the UTF-16 little endian mark, because FF FE is also the start of FF
    // FE 00 00. The explicit length 4 is needed since a plain literal would end at its first zero
    // byte.
    if (bytes.starts_with(std::string_view("\xFF\xFE\x00\x00", 4))) {
        return DecodeUtf32(bytes.substr(4), EEndian::Little);
    }
    if (bytes.starts_with(std::string_view("\x00\x00\xFE\xFF", 4))) {
        return DecodeUtf32(bytes.substr(4), EEndian::Big);
    }
    if (bytes.starts_with("\xFF\xFE")) {
        return DecodeUtf16(bytes.substr(2), EEndian::Little);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return DecodeUtf16(bytes.substr(2), EEndian::Big);
    }
    return std::string(bytes);
}

void UnicodeTextUtils::AppendUtf8(std::string& text, char32_t codePoint) {
    // DecodeUtf16 passes lone surrogates on as they are and relies on this check to replace them.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = ReplacementCharacter;
    }
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace vocarix
