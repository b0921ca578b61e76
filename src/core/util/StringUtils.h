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
};

}  // namespace vocarix
