/*
 * Appends JSON tokens to one growing text without whitespace between them. The stack
 * containerHasContent holds a flag for each open container saying whether the next item needs a
 * comma, and afterName marks a value that belongs to a name just written. Callers must pair each
 * Begin with its End and follow each name with one value.
 */
#include "core/json/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vocarix {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 character at `position`; a malformed sequence gives U+FFFD and a length of 1.
char32_t DecodeUtf8(std::string_view text, std::size_t position, std::size_t& length) {
    auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    unsigned char lead = byteAt(position);
    // Set before any check, so every failing return makes the caller skip one byte and try again
    // at the next.
    length = 1;
    std::size_t expected;
    char32_t codePoint;
    char32_t minimum;
    if (lead < 0x80) {
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        expected = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        expected = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        expected = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Reached by stray continuation bytes, by C0 and C1, which could only start overlong
        // forms, and by leads above F4, which lie beyond U+10FFFF.
        return ReplacementCharacter;
    }
    // Must precede the loop, which would otherwise read past the end of a truncated sequence.
    if (position + expected > text.size()) {
        return ReplacementCharacter;
    }
    for (std::size_t i = 1; i < expected; ++i) {
        unsigned char next = byteAt(position + i);
        if ((next & 0xC0) != 0x80) {
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past the end of Unicode, and
    // surrogates.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return ReplacementCharacter;
    }
    length = expected;
    return codePoint;
}

// Writes the low 16 bits only, so larger characters must be split into surrogates by the caller.
void AppendUnicodeEscape(std::string& output, char32_t codeUnit) {
    static constexpr char Digits[] = "0123456789abcdef";
    output += "\\u";
    output.push_back(Digits[(codeUnit >> 12) & 0xF]);
    output.push_back(Digits[(codeUnit >> 8) & 0xF]);
    output.push_back(Digits[(codeUnit >> 4) & 0xF]);
    output.push_back(Digits[codeUnit & 0xF]);
}

template <class F>
void AppendFloatingPoint(std::string& output, F value) {
    // JSON has no number for NaN or the infinities; ReadFloatingPoint accepts these quoted texts.
    if (std::isnan(value)) {
        output += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        output += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buffer[64];
    // Gives the shortest digits that read back to the same value of type F, so the float 0.1f
    // becomes 0.1 and not the longer digits of its double.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string_view number(buffer, static_cast<std::size_t>(end - buffer));
    output += number;
    // Keeps whole values recognisable as floating point: 3 becomes 3.0, while 1e+20 stays as it
    // is.
    if (number.find_first_of(".e") == std::string_view::npos) {
        output += ".0";
    }
}

}  // namespace

// Every value passes here first. After a name the comma has already been dealt with; otherwise the
// second and later elements of an array get one. At the top level the stack is empty and nothing
// is added.
void JsonWriter::BeforeValue() {
    if (afterName) {
        afterName = false;
        return;
    }
    if (!containerHasContent.empty()) {
        if (containerHasContent.back()) {
            text.push_back(',');
        }
        containerHasContent.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text.push_back('{');
    containerHasContent.push_back(false);
}

void JsonWriter::EndObject() {
    text.push_back('}');
    // Uncovers the enclosing container's flag, which was set when this object began, so its next
    // item gets a comma.
    containerHasContent.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text.push_back('[');
    containerHasContent.push_back(false);
}

void JsonWriter::EndArray() {
    text.push_back(']');
    containerHasContent.pop_back();
}

// Places the comma for the whole name and value pair, and so must be called only inside an object.
void JsonWriter::WriteName(std::string_view name) {
    if (!containerHasContent.empty()) {
        if (containerHasContent.back()) {
            text.push_back(',');
        }
        containerHasContent.back() = true;
    }
    AppendEscapedString(text, name);
    text.push_back(':');
    afterName = true;
}

void JsonWriter::WriteString(std::string_view utf8Text) {
    BeforeValue();
    AppendEscapedString(text, utf8Text);
}

void JsonWriter::WriteNull() {
    BeforeValue();
    text += "null";
}

void JsonWriter::WriteBool(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
}

void JsonWriter::WriteInteger(std::int64_t value) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters.
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, end);
}

void JsonWriter::WriteFloat(float value) {
    BeforeValue();
    AppendFloatingPoint(text, value);
}

void JsonWriter::WriteDouble(double value) {
    BeforeValue();
    AppendFloatingPoint(text, value);
}

void JsonWriter::AppendEscapedString(std::string& output, std::string_view utf8Text) {
    output.push_back('"');
    std::size_t position = 0;
    while (position < utf8Text.size()) {
        char c = utf8Text[position];
        if (static_cast<unsigned char>(c) >= 0x80) {
            std::size_t length;
            char32_t codePoint = DecodeUtf8(utf8Text, position, length);
            position += length;
            if (codePoint >= 0x10000) {
                char32_t offset = codePoint - 0x10000;
                AppendUnicodeEscape(output, 0xD800 + (offset >> 10));
                AppendUnicodeEscape(output, 0xDC00 + (offset & 0x3FF));
            } else {
                AppendUnicodeEscape(output, codePoint);
            }
            continue;
        }
        ++position;
        switch (c) {
            case '"':
                output += "\\\"";
                break;
            case '\\':
                output += "\\\\";
                break;
            case '\0':
                // Not a standard JSON escape, and neither is \a below;
                // JsonReader::NormalizeStringEscapes makes both standard on reading.
                output += "\\0";
                break;
            case '\a':
                output += "\\a";
                break;
            case '\b':
                output += "\\b";
                break;
            case '\t':
                output += "\\t";
                break;
            case '\n':
                output += "\\n";
                break;
            case '\f':
                output += "\\f";
                break;
            case '\r':
                output += "\\r";
                break;
            default:
                // Remaining control characters are copied raw, which JsonReader also accepts.
                output.push_back(c);
                break;
        }
    }
    output.push_back('"');
}

}  // namespace vocarix
