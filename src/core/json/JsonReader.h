#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vocarix {

using JsonValue = nlohmann::ordered_json;

// Parses JSON texts as the game writes them. Besides standard JSON it takes, inside strings, the
// escapes \0 and \a, a backslash before any other character (that character itself) and raw control
// characters and line breaks (unchanged). These are turned into standard \u escapes before the text
// is handed to the strict parser.
class JsonReader {
public:
    // Throws JsonException with the parser's message for a malformed text.
    static JsonValue Parse(std::string_view text);

    // The text with the lenient string escapes above made standard; everything else unchanged.
    static std::string NormalizeStringEscapes(std::string_view text);

    // The value's kind and a short excerpt of it for error messages, such as: string "abc".
    static std::string Describe(const JsonValue& value);
};

}  // namespace vocarix
