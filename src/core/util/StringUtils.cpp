/*
 * Compares, trims, replaces and recases texts on two levels: byte-wise helpers that know just
 * ASCII, and helpers that step through UTF-8 with Utf8::DecodeAt and take letter case and white
 * space from ICU. A negative value from DecodeAt marks ill-formed bytes; the mapping functions
 * copy those bytes through, and the white-space test answers false for them. No state is kept
 * between calls. The trimming functions and RemoveEnclosingQuotes return views into the caller's
 * text, so that text has to outlive the result.
 */
#include "core/util/StringUtils.h"

#include "core/util/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <functional>

namespace vocarix {

namespace {
// std::tolower would depend on the C locale and needs non-negative arguments; this changes "A" to
// "Z" alone and leaves the bytes of multi-byte characters as they are.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsAsciiWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
}  // namespace

bool StringUtils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Comparing byte counts first is enough, because lowering ASCII letters does not change the
    // length.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string StringUtils::ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = LowerAscii(c);
    }
    return lower;
}

std::string_view StringUtils::Trim(std::string_view text) {
    while (!text.empty() && IsAsciiWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view StringUtils::RemoveEnclosingQuotes(std::string_view text, char quote) {
    // The size test keeps a lone quote character, which is both front and back, from matching and
    // making size() - 2 wrap around.
    if (text.size() >= 2 && text.front() == quote && text.back() == quote) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string StringUtils::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // find matches an empty text at every position, so the loop below would not end.
    if (from.empty()) {
        return text;
    }
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains `from` is not
        // searched again: "a" to "aa" turns "aaa" into "aaaaaa" and stops.
        position += to.size();
    }
    return text;
}

namespace {

// Rebuilds the text one code point at a time through map. The reserved size is a starting guess,
// since a mapped code point can need a different number of bytes: the dotless "ı" takes two, its
// upper case "I" one.
std::string MapCodePoints(std::string_view text, const std::function<int(int)>& map) {
    std::string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const Utf8::CodePoint codePoint = Utf8::DecodeAt(text, index);
        if (codePoint.value < 0) {
            result.append(text.substr(index, codePoint.length));
        } else {
            Utf8::Append(result, map(codePoint.value));
        }
        index += codePoint.length;
    }
    return result;
}

// The length in bytes of the white space at the start of the text.
std::size_t LeadingWhiteSpaceLength(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        const Utf8::CodePoint codePoint = Utf8::DecodeAt(text, index);
        if (!StringUtils::IsWhiteSpace(codePoint.value)) {
            break;
        }
        index += codePoint.length;
    }
    return index;
}

}  // namespace

std::string StringUtils::ToLowerInvariant(std::string_view text) {
    return MapCodePoints(text, [](int codePoint) { return static_cast<int>(u_tolower(codePoint)); });
}

std::string StringUtils::ToUpperInvariant(std::string_view text) {
    return MapCodePoints(text, [](int codePoint) { return static_cast<int>(u_toupper(codePoint)); });
}

// The sign test comes first because DecodeAt's negative values are no code points. Ill-formed
// bytes therefore count as content and stop the trimming.
bool StringUtils::IsWhiteSpace(int codePoint) {
    return codePoint >= 0 && u_isUWhiteSpace(codePoint);
}

std::string_view StringUtils::TrimStart(std::string_view text) {
    return text.substr(LeadingWhiteSpaceLength(text));
}

std::string_view StringUtils::TrimEnd(std::string_view text) {
    // Walks forward, remembering where the last non-white-space code point ended: UTF-8 cannot be
    // decoded backwards reliably when it is ill-formed.
    std::size_t end = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const Utf8::CodePoint codePoint = Utf8::DecodeAt(text, index);
        index += codePoint.length;
        if (!IsWhiteSpace(codePoint.value)) {
            // For "a b  " end moves to 1, then to 3, and the two last spaces leave it there. A
            // text of nothing but white space keeps end at 0 and gives an empty view.
            end = index;
        }
    }
    return text.substr(0, end);
}

std::string_view StringUtils::TrimWhiteSpace(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

int StringUtils::CompareIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t indexA = 0;
    std::size_t indexB = 0;
    while (indexA < a.size() && indexB < b.size()) {
        const Utf8::CodePoint codePointA = Utf8::DecodeAt(a, indexA);
        const Utf8::CodePoint codePointB = Utf8::DecodeAt(b, indexB);
        // Ill-formed bytes keep their negative value instead of being folded, which sorts them
        // before every valid code point. Simple folding maps one code point to one, so "ß" and
        // "ss" stay different.
        const int foldedA = codePointA.value < 0 ? codePointA.value : static_cast<int>(u_foldCase(codePointA.value, 0));
        const int foldedB = codePointB.value < 0 ? codePointB.value : static_cast<int>(u_foldCase(codePointB.value, 0));
        if (foldedA != foldedB) {
            return foldedA < foldedB ? -1 : 1;
        }
        indexA += codePointA.length;
        indexB += codePointB.length;
    }
    // Reached when one text is a prefix of the other after folding; the longer one sorts last, so
    // "ab" against "ABC" gives -1.
    if (indexA < a.size()) {
        return 1;
    }
    return indexB < b.size() ? -1 : 0;
}

std::string StringUtils::ToTitleCase(std::string_view input) {
    // A single separator decides for the whole text: "my_varName" gives "My VarName", without a
    // space before the "N".
    if (input.find_first_of("_-") != std::string_view::npos) {
        return SnakeCaseToTitleCase(input);
    }
    return CamelCaseToTitleCase(input);
}

std::string StringUtils::SnakeCaseToTitleCase(std::string_view input) {
    std::string result;
    result.reserve(input.size());
    bool atWordStart = true;
    std::size_t index = 0;
    while (index < input.size()) {
        const Utf8::CodePoint codePoint = Utf8::DecodeAt(input, index);
        int value = codePoint.value;
        // Replaced before the word-start test below, so the new space itself makes the next
        // character upper case. Separators in a row are not merged: "a--b" gives "A  B" with two
        // spaces.
        if (value == '_' || value == '-') {
            value = ' ';
        }
        if (value < 0) {
            result.append(input.substr(index, codePoint.length));
        } else {
            Utf8::Append(result, atWordStart ? static_cast<int>(u_toupper(value)) : value);
        }
        atWordStart = IsWhiteSpace(value);
        index += codePoint.length;
    }
    return result;
}

std::string StringUtils::CamelCaseToTitleCase(std::string_view input) {
    std::string firstUpper;
    if (!input.empty()) {
        const Utf8::CodePoint first = Utf8::DecodeAt(input, 0);
        // Just the first code point is mapped; its byte length from DecodeAt marks where the
        // untouched rest begins.
        firstUpper = first.value < 0 ? std::string(input.substr(0, first.length))
                                     : ToUpperInvariant(input.substr(0, first.length));
        firstUpper.append(input.substr(first.length));
    }
    std::string spaced;
    spaced.reserve(firstUpper.size() * 2);
    // Going byte by byte is enough here, since no byte of a multi-byte UTF-8 character lies
    // between "A" and "Z". Each capital gets its own space, so "parseURL" becomes "Parse U R L".
    for (const char c : firstUpper) {
        if (c >= 'A' && c <= 'Z') {
            spaced += ' ';
        }
        spaced += c;
    }
    // Drops the space that was put before a capital at the very start.
    return std::string(TrimWhiteSpace(spaced));
}

}  // namespace vocarix
