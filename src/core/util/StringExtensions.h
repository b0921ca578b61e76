#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// Small text helpers for UTF-8 texts. An absent text is an empty optional (or a null pointer).
class StringExtensions {
public:
    static bool IsNullOrEmpty(const std::optional<std::string>& txt) { return !txt || txt->empty(); }
    static bool IsNullOrEmpty(const char* txt) { return txt == nullptr || *txt == '\0'; }
    static std::string NullToEmpty(const std::optional<std::string>& txt) { return txt.value_or(std::string()); }
    static std::string NullToEmpty(const char* txt) { return txt == nullptr ? std::string() : std::string(txt); }

    // The text read as a 32-bit integer (white space around it and a leading sign allowed). A text
    // that is not a number gives fallbackValue and logs "Cannot parse '…' as int. Using fallback value
    // … instead."; a number outside the 32-bit range throws std::out_of_range.
    static int TryParseAsInteger(std::string_view text, int fallbackValue);

    // The part between opening and ending when the text is at least as long as both together and
    // begins and ends with them; otherwise the text unchanged.
    static std::string Strip(std::string_view txt, std::string_view opening, std::string_view ending);

    // True when the text is not empty and its first (last) character is c.
    static bool StartsWith(std::string_view txt, char c) { return !txt.empty() && txt.front() == c; }
    static bool EndsWith(std::string_view txt, char c) { return !txt.empty() && txt.back() == c; }

    // The first character in lower (upper) case, culture-invariant; the rest unchanged.
    static std::string ToLowerInvariantFirstChar(std::string_view txt);
    static std::string ToUpperInvariantFirstChar(std::string_view txt);

    // Appends the indentation, the line and a line feed (always "\n", whatever the platform).
    static void AppendLine(std::string& sb, std::string_view line, int indentationInSpaces = 0);

    // Spaces between camel-case words: "HTMLParser" gives "HTML Parser", "myIDNumber" "my ID Number".
    // A space goes between a character that is not a lower-case letter and a following upper-case-
    // then-lower-case pair, then between a lower-case letter and a following character that is not
    // one ("lower-case letter" is Unicode's category Ll).
    static std::string SplitCamelCase(std::string_view str);
};

}  // namespace vocarix
