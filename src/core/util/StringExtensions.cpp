/*
 * Offers text helpers that work on whole UTF-8 characters where letter case matters, and on bytes
 * elsewhere. Case changes and camel case splitting decode code points and ask ICU about them,
 * while bytes that do not decode are copied through unchanged. Splitting runs two replacement
 * passes, the second on the result of the first.
 */
#include "core/util/StringExtensions.h"

#include "core/logging/Console.h"
#include "core/util/NumberParsing.h"
#include "core/util/StringUtils.h"
#include "core/util/Utf8.h"

#include <unicode/uchar.h>

#include <stdexcept>
#include <vector>

namespace vocarix {

namespace {

// Maps one code point to one code point, so a letter whose upper case form needs several, such as
// "ß", stays as it is. The mapped letter may take a different number of bytes, so the rest is
// copied from the original text by the old length.
std::string MapFirstCodePoint(std::string_view txt, bool toUpper) {
    if (txt.empty()) {
        return {};
    }
    const Utf8::CodePoint first = Utf8::DecodeAt(txt, 0);
    std::string result;
    if (first.value < 0) {
        result.append(txt.substr(0, first.length));
    } else {
        Utf8::Append(result, static_cast<int>(toUpper ? u_toupper(first.value) : u_tolower(first.value)));
    }
    result.append(txt.substr(first.length));
    return result;
}

// The bytes point into the text that was split, which must outlive the characters.
struct Character {
    std::string_view bytes;
    bool isLowerCaseLetter;
};

std::vector<Character> SplitIntoCharacters(std::string_view text) {
    std::vector<Character> characters;
    std::size_t index = 0;
    while (index < text.size()) {
        const Utf8::CodePoint codePoint = Utf8::DecodeAt(text, index);
        // Bytes that do not decode count as not lower case, just like digits, blanks and capitals.
        characters.push_back({text.substr(index, codePoint.length),
                              codePoint.value >= 0 && u_charType(codePoint.value) == U_LOWERCASE_LETTER});
        index += codePoint.length;
    }
    return characters;
}

// One left-to-right pass of a regular-expression replacement whose pattern is `pattern.size()`
// characters long and which puts a space after the character at `spaceAfter`: matches do not
// overlap, the scan goes on after each match.
std::string InsertSpaces(std::string_view text, const std::vector<bool>& pattern, std::size_t spaceAfter) {
    const std::vector<Character> characters = SplitIntoCharacters(text);
    std::string result;
    result.reserve(text.size() + text.size() / 2);
    std::size_t index = 0;
    while (index < characters.size()) {
        // A pattern that would reach past the end does not match, so the last characters are
        // copied one by one.
        bool matches = index + pattern.size() <= characters.size();
        for (std::size_t offset = 0; matches && offset < pattern.size(); ++offset) {
            matches = characters[index + offset].isLowerCaseLetter == pattern[offset];
        }
        if (!matches) {
            result.append(characters[index].bytes);
            ++index;
            continue;
        }
        for (std::size_t offset = 0; offset < pattern.size(); ++offset) {
            result.append(characters[index + offset].bytes);
            if (offset == spaceAfter) {
                result += ' ';
            }
        }
        // The whole match is consumed, so its last character cannot begin another match in this
        // pass.
        index += pattern.size();
    }
    return result;
}

}  // namespace

int StringExtensions::TryParseAsInteger(std::string_view text, int fallbackValue) {
    int value = 0;
    const ENumberParseResult result = NumberParsing::TryParseInt(text, value);
    // A number outside the int range throws instead of giving the fallback; only text in a wrong
    // format is logged and replaced.
    if (result == ENumberParseResult::OutOfRange) {
        throw std::out_of_range("Cannot parse '" + std::string(text) +
                                "' as int: " + NumberParsing::ReasonText(result, "Int32"));
    }
    if (result == ENumberParseResult::Ok) {
        return value;
    }
    Console::Log("Cannot parse '" + std::string(text) + "' as int. Using fallback value " +
                 std::to_string(fallbackValue) + " instead.");
    return fallbackValue;
}

std::string StringExtensions::Strip(std::string_view txt, std::string_view opening, std::string_view ending) {
    // The size test keeps opening and ending from sharing characters: a single quote mark with
    // quotes as both delimiters is returned unchanged.
    if (txt.size() >= opening.size() + ending.size() && txt.starts_with(opening) && txt.ends_with(ending)) {
        return std::string(txt.substr(opening.size(), txt.size() - opening.size() - ending.size()));
    }
    return std::string(txt);
}

std::string StringExtensions::ToLowerInvariantFirstChar(std::string_view txt) {
    return MapFirstCodePoint(txt, false);
}

std::string StringExtensions::ToUpperInvariantFirstChar(std::string_view txt) {
    return MapFirstCodePoint(txt, true);
}

void StringExtensions::AppendLine(std::string& sb, std::string_view line, int indentationInSpaces) {
    // A negative indentation must not reach the cast, where it would become a huge count.
    if (indentationInSpaces > 0) {
        sb.append(static_cast<std::size_t>(indentationInSpaces), ' ');
    }
    sb.append(line);
    sb += '\n';
}

std::string StringExtensions::SplitCamelCase(std::string_view str) {
    // "(\P{Ll})(\P{Ll}\p{Ll})" → "$1 $2", then "(\p{Ll})(\P{Ll})" → "$1 $2".
    const std::string first = InsertSpaces(str, {false, false, true}, 0);
    return InsertSpaces(first, {true, false}, 0);
}

}  // namespace vocarix
