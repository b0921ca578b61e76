#pragma once

#include <string>
#include <string_view>

namespace vocarix {

class StringUtils {
public:
    // Case-insensitive equality that does not depend on the user's locale: ASCII letters compare
    // without case, every other byte as it is.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
    static std::string ToLowerAscii(std::string_view text);
    // Removes white space (space, tab, CR, LF, FF, VT) at both ends.
    static std::string_view Trim(std::string_view text);
    // Removes one enclosing pair of the quote character: only when the text is at least two
    // characters long and starts and ends with it.
    static std::string_view RemoveEnclosingQuotes(std::string_view text, char quote);
    static bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
    static bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
    // Replaces every occurrence of `from` (not empty) by `to`.
    static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

    // Unicode-aware forms for UTF-8 texts (ill-formed bytes are kept as they are). Letter case uses
    // the culture-invariant simple mappings of each code point; white space is every code point of
    // Unicode's White_Space property.
    static std::string ToLowerInvariant(std::string_view text);
    static std::string ToUpperInvariant(std::string_view text);
    static bool IsWhiteSpace(int codePoint);
    static std::string_view TrimStart(std::string_view text);
    static std::string_view TrimEnd(std::string_view text);
    static std::string_view TrimWhiteSpace(std::string_view text);
    // Compares without letter case (simple case folding, then code point order): negative, 0 or positive.
    static int CompareIgnoreCase(std::string_view a, std::string_view b);

    // SnakeCaseToTitleCase when the text contains "_" or "-", else CamelCaseToTitleCase.
    static std::string ToTitleCase(std::string_view input);
    // Every "_" and "-" becomes a space; the first character and every character after white space
    // are put in upper case; all others stay as they are. "snake_case-name" gives "Snake Case Name".
    static std::string SnakeCaseToTitleCase(std::string_view input);
    // The first character in upper case, a space before every letter "A" to "Z", white space removed
    // at both ends. "myVariableName" gives "My Variable Name".
    static std::string CamelCaseToTitleCase(std::string_view input);
};

}  // namespace vocarix
