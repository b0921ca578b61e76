#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vocarix {

// A properties text that cannot be read: a key that occurs twice.
class PropertiesFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the simple properties text of the translation files and the version information: one
// "key = value" per line, split at the first "="; lines starting with "#" or "!" (after white space)
// are comments; other lines without "=" are ignored. Key and value are trimmed and lose one
// enclosing pair of double quotes; "\n" in a value becomes a line break. There are no other escapes,
// no line continuations and no ":" separator. Stateless; safe from any thread.
class PropertiesFileParser {
public:
    using KeyValuePair = std::pair<std::string, std::string>;
    using Properties = std::map<std::string, std::string, std::less<>>;

    // The pair of a line that gives no entry.
    static inline const KeyValuePair emptyKeyValuePair{};

    // The entries of the file, read as UTF-8 unless a byte-order mark names UTF-16 or UTF-32.
    // Throws std::runtime_error naming the path when the file cannot be read, and
    // PropertiesFileException (with the path) for a duplicate key.
    static Properties ParseFile(const std::filesystem::path& path);
    // Throws PropertiesFileException naming the key and its line when a key occurs twice.
    static Properties ParseText(std::string_view text);
    static KeyValuePair ParseLine(std::string_view line);
    static bool IsCommentLine(std::string_view line);
    // Removes one enclosing pair of double quotes; a lone double quote becomes the empty text.
    static std::string RemoveQuotes(std::string_view text);
    // Replaces each backslash followed by "n" by a line feed; every other backslash stays.
    static std::string ReplaceEscapedCharacters(std::string_view text);
};

}  // namespace vocarix
