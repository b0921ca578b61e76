/*
 * Lays out JSON text in one pass over its characters, without parsing it; the only state is the
 * nesting level and whether the scan is inside a string.
 */
#include "core/json/JsonConverter.h"

namespace vocarix {

std::string JsonConverter::FormatJson(std::string_view json) {
    static constexpr std::size_t IndentWidth = 4;
    std::string output;
    output.reserve(json.size() * 2);
    std::size_t level = 0;
    bool inString = false;
    bool escaped = false;
    // Uses the level at the time of the call, so brackets must change it first. An empty "{}"
    // becomes "{", a line of four spaces and "}".
    auto newLine = [&] {
        output.push_back('\n');
        output.append(level * IndentWidth, ' ');
    };
    for (char c : json) {
        if (inString) {
            output.push_back(c);
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                output.push_back(c);
                break;
            case '{':
            case '[':
                output.push_back(c);
                ++level;
                newLine();
                break;
            case '}':
            case ']':
                // A stray closing bracket in malformed input stays at level 0.
                if (level > 0) {
                    --level;
                }
                newLine();
                output.push_back(c);
                break;
            case ',':
                output.push_back(c);
                newLine();
                break;
            default:
                // White space of the input is kept too, so text that is already indented gains
                // further line breaks.
                output.push_back(c);
                break;
        }
    }
    return output;
}

}  // namespace vocarix
