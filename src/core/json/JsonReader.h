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
//
// Objects and arrays nested deeper than MaxNestingDepth are refused before any tree is built: every
// text the app reads comes from outside (settings, the game's messages and responses, song lists),
// and the tree of a text nested a hundred thousand levels deep takes the stack down when it is
// copied or walked.
class JsonReader {
public:
    static constexpr int MaxNestingDepth = 256;

    // Throws JsonException with the parser's message for a malformed or too deeply nested text.
    static JsonValue Parse(std::string_view text);

    // The text with the lenient string escapes above made standard; everything else unchanged.
    // Throws JsonException when objects and arrays nest deeper than MaxNestingDepth.
    static std::string NormalizeStringEscapes(std::string_view text);

    // The value's kind and a short excerpt of it for error messages, such as: string "abc".
    static std::string Describe(const JsonValue& value);
};

}  // namespace vocarix
