/*
 * Prepares lenient JSON text for the strict parser and describes parsed values for error messages.
 * Parse first runs NormalizeStringEscapes, a single pass that tracks whether it is inside a
 * string, rewrites escapes there and counts nesting outside, and only then builds the tree.
 */
#include "core/json/JsonReader.h"

#include "core/json/JsonException.h"

#include <string>

namespace vocarix {

namespace {

void AppendControlEscape(std::string& output, unsigned char c) {
    static constexpr char Digits[] = "0123456789abcdef";
    output += "\\u00";
    output.push_back(Digits[c >> 4]);
    output.push_back(Digits[c & 0xF]);
}

bool IsStandardEscape(char c) {
    switch (c) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
        case 'u':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string JsonReader::NormalizeStringEscapes(std::string_view text) {
    std::string output;
    output.reserve(text.size() + 16);
    bool inString = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inString) {
            if (c == '{' || c == '[') {
                // Objects and arrays share one count, and brackets inside strings never reach it.
                // Level 256 passes, level 257 throws.
                if (++depth > MaxNestingDepth) {
                    throw JsonException("JSON nested deeper than " + std::to_string(MaxNestingDepth) +
                                        " levels at byte " + std::to_string(i + 1) + "; not read");
                }
            } else if (c == '}' || c == ']') {
                // Held at zero so that surplus closing brackets cannot go negative and let later
                // text nest beyond the limit; the parser judges whether brackets match.
                depth = depth > 0 ? depth - 1 : 0;
            }
            output.push_back(c);
            inString = c == '"';
            continue;
        }
        auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            output.push_back(c);
            inString = false;
        } else if (byte < 0x20) {
            AppendControlEscape(output, byte);
        } else if (c != '\\') {
            output.push_back(c);
        } else if (i + 1 >= text.size()) {
            output.push_back(c);  // a lone backslash at the end: the parser reports it
        } else {
            char escaped = text[++i];
            auto escapedByte = static_cast<unsigned char>(escaped);
            if (IsStandardEscape(escaped)) {
                output.push_back('\\');
                output.push_back(escaped);
            } else if (escaped == '0') {
                output += "\\u0000";
            } else if (escaped == 'a') {
                output += "\\u0007";
            } else if (escapedByte < 0x20) {
                AppendControlEscape(output, escapedByte);
            } else {
                // Any other escaped character stands for itself (a multi-byte character continues
                // with its remaining bytes as plain string content).
                output.push_back(escaped);
            }
        }
    }
    return output;
}

std::string JsonReader::Describe(const JsonValue& value) {
    // Containers are not printed: printing recurses, and a text from outside may nest deeply.
    if (value.is_object() || value.is_array()) {
        return std::string(value.type_name()) + " of " + std::to_string(value.size()) +
               (value.is_object() ? " members" : " elements");
    }
    static constexpr std::size_t MaxExcerptLength = 80;
    // With the replace handler, invalid UTF-8 in a string is substituted; the default handler
    // would throw while an error message is being built.
    std::string excerpt = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (excerpt.size() > MaxExcerptLength) {
        excerpt = excerpt.substr(0, MaxExcerptLength) + "...";
    }
    return std::string(value.type_name()) + " " + excerpt;
}

JsonValue JsonReader::Parse(std::string_view text) {
    try {
        // A JsonException for too deep nesting is not a parser exception, so it passes the handler
        // below unchanged.
        return JsonValue::parse(NormalizeStringEscapes(text));
    } catch (const nlohmann::json::exception& error) {
        throw JsonException(error.what());
    }
}

}  // namespace vocarix
