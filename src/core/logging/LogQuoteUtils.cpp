/*
 * Makes a text fit for one log line by copying valid UTF-8 characters and escaping the rest. Quote
 * walks the bytes, asks Utf8SequenceLength whether a whole character starts at the current one,
 * and either copies that character or passes a single byte to AppendEscapedByte. It stops early
 * once the character limit is reached and text is still left.
 */
#include "core/logging/LogQuoteUtils.h"

#include <algorithm>

namespace vocarix {

namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned int codePoint = 0;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only begin overlong two-byte forms, so they are left out here and the
    // overlong test below needs no case for length 2. Stray continuation bytes (80 to BF) and F5
    // upwards fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before any byte past the end is read.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 80 A6 starts as 0x2, becomes 0x80 and ends as
        // 0x2026.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void AppendEscapedByte(std::string& output, unsigned char byte) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    switch (byte) {
        case '\n':
            output += "\\n";
            return;
        case '\r':
            output += "\\r";
            return;
        case '\t':
            output += "\\t";
            return;
        default:
            output += "\\x";
            // High half first, so byte 0x1B is written as "\x1B".
            output.push_back(Digits[byte >> 4]);
            output.push_back(Digits[byte & 0xF]);
    }
}

}  // namespace

std::string LogQuoteUtils::Quote(std::string_view text, std::size_t maxQuotedChars) {
    std::string output;
    output.reserve(std::min(text.size(), maxQuotedChars * 4) + 32);
    std::size_t quotedChars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Checked only while text remains, so a text of exactly maxQuotedChars characters gets no
        // suffix. The three bytes are the UTF-8 form of the ellipsis, and the size is that of the
        // whole input, not of the part left out.
        if (quotedChars == maxQuotedChars) {
            output += "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
            return output;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        // Control characters are valid UTF-8, so they need their own test. Only one byte is
        // consumed here, so reading resumes right after a bad lead byte: C3 followed by "A" gives
        // "\xC3" and then a normal "A". An escape counts as one character towards the limit,
        // however long it is written.
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            AppendEscapedByte(output, byte);
            ++i;
        } else {
            output.append(text.substr(i, length));
            i += length;
        }
        ++quotedChars;
    }
    return output;
}

}  // namespace vocarix
