/*
 * Reads "key = value" lines into a map sorted by key. The file path leads through decoding to
 * UTF-8 into the text parser, which cuts the text into lines and has each one parsed separately. A
 * line parser result equal to the empty pair means that there is nothing to store.
 */
#include "core/util/PropertiesFileParser.h"

#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"
#include "core/util/UnicodeTextUtils.h"

namespace vocarix {

PropertiesFileParser::Properties PropertiesFileParser::ParseFile(const std::filesystem::path& path) {
    const std::string text = UnicodeTextUtils::DecodeToUtf8(FileUtils::ReadAllText(path));
    // Only parsing is inside the try, so the path is put in front of duplicate key messages and
    // not of read errors.
    try {
        return ParseText(text);
    } catch (const PropertiesFileException& error) {
        throw PropertiesFileException(path.string() + ": " + error.what());
    }
}

PropertiesFileParser::Properties PropertiesFileParser::ParseText(std::string_view text) {
    Properties properties;
    int lineNumber = 0;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) {
            lineEnd = text.size();
        }
        // Comments and blank lines count too, so the number in an error is the 1-based line of the
        // text.
        ++lineNumber;
        KeyValuePair entry = ParseLine(text.substr(lineStart, lineEnd - lineStart));
        // A bare "=" also gives the empty pair and is skipped, whereas "=x" is stored under the
        // empty key.
        if (entry != emptyKeyValuePair) {
            if (properties.contains(entry.first)) {
                throw PropertiesFileException("Duplicate key '" + entry.first + "' in line " +
                                              std::to_string(lineNumber));
            }
            properties.emplace(std::move(entry));
        }
        // A line ends at "\n", "\r" or "\r\n".
        lineStart = lineEnd + 1;
        // Without this step the "\n" of a "\r\n" would count as a further line and spoil the line
        // numbers.
        if (lineEnd < text.size() && text[lineEnd] == '\r' && lineStart < text.size() && text[lineStart] == '\n') {
            ++lineStart;
        }
    }
    return properties;
}

PropertiesFileParser::KeyValuePair PropertiesFileParser::ParseLine(std::string_view line) {
    if (IsCommentLine(line)) {
        return emptyKeyValuePair;
    }
    const std::size_t separator = line.find('=');
    if (separator == std::string_view::npos) {
        return emptyKeyValuePair;
    }
    std::string key = RemoveQuotes(StringUtils::Trim(line.substr(0, separator)));
    // Trimming comes before the quotes are removed, so blanks inside the quotes survive.
    std::string value = ReplaceEscapedCharacters(RemoveQuotes(StringUtils::Trim(line.substr(separator + 1))));
    return {std::move(key), std::move(value)};
}

bool PropertiesFileParser::IsCommentLine(std::string_view line) {
    const std::string_view trimmed = StringUtils::Trim(line);
    return trimmed.starts_with('#') || trimmed.starts_with('!');
}

std::string PropertiesFileParser::RemoveQuotes(std::string_view text) {
    if (text.starts_with('"') && text.ends_with('"')) {
        // A lone quote both starts and ends the text; without the size test, size() - 2 would wrap
        // around.
        return text.size() < 2 ? std::string() : std::string(text.substr(1, text.size() - 2));
    }
    return std::string(text);
}

std::string PropertiesFileParser::ReplaceEscapedCharacters(std::string_view text) {
    return StringUtils::ReplaceAll(std::string(text), "\\n", "\n");
}

}  // namespace vocarix
