/*
 * Parses and writes hex colour texts and holds the lookup table of the named colours. CreateColor
 * and TryParseHexColor both hand the text to ParseHexColor, which checks the length, cuts it into
 * two-character pieces and has ParseHexByte read each one. They differ only in how a failure is
 * reported: CreateColor wraps the exception in one of its own, TryParseHexColor turns it into
 * false and a fallback colour. ToHexColor goes the other way and needs no parsing state.
 */
#include "core/util/Colors.h"

#include <exception>
#include <stdexcept>

namespace vocarix {

namespace {

bool IsHexWhiteSpace(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed. The
    // test does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int ParseHexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No digit has a negative value, so the caller can tell a bad character from the digit 0.
    return -1;
}

// One two-character channel piece. White space before or after the digits is allowed (" F" is 15);
// signs, a "0x" prefix or any other character make it invalid.
std::uint8_t ParseHexByte(std::string_view piece) {
    // begin and end close in from both sides until they enclose the digits; the begin < end tests
    // keep a piece of only white space from being read past its bounds.
    std::size_t begin = 0;
    std::size_t end = piece.size();
    while (begin < end && IsHexWhiteSpace(piece[begin])) {
        ++begin;
    }
    while (end > begin && IsHexWhiteSpace(piece[end - 1])) {
        --end;
    }
    // Without this test a blank piece would skip the digit loop and count as 0.
    if (begin == end) {
        throw std::invalid_argument("The hexadecimal piece '" + std::string(piece) + "' holds no digit.");
    }
    int value = 0;
    // White space between digits is not trimmed and fails as a bad character.
    for (std::size_t i = begin; i < end; ++i) {
        int digit = ParseHexDigit(piece[i]);
        if (digit < 0) {
            throw std::invalid_argument("The hexadecimal piece '" + std::string(piece) +
                                        "' is not a hexadecimal number.");
        }
        // Each digit shifts the earlier ones up by one place: "7F" gives 7, then 7 * 16 + 15 =
        // 127. The callers pass two characters, so the value stays within 255 and the cast below
        // loses nothing.
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

// The given alpha applies only when the text has exactly six characters after the optional "#".
// Failures leave as exceptions, std::length_error for a wrong length and std::invalid_argument for
// a bad piece.
Color32 ParseHexColor(std::string_view hexColor, std::uint8_t alpha) {
    std::string_view rest = hexColor;
    // Only one "#" is removed; a second one would reach ParseHexByte and be rejected there.
    if (!rest.empty() && rest.front() == '#') {
        rest.remove_prefix(1);
    }
    // The length is checked before any cutting, so each substr below yields two full characters.
    if (rest.size() < 6) {
        throw std::length_error("A hex colour needs at least six digits.");
    }
    // Seven characters would leave a single one for alpha, which ParseHexByte would accept as a
    // whole channel.
    if (rest.size() == 7) {
        throw std::length_error("A hex colour has six or eight digits, not seven.");
    }
    // Braced initialisers are evaluated from left to right, so with several bad pieces the error
    // names the first.
    Color32 color{ParseHexByte(rest.substr(0, 2)), ParseHexByte(rest.substr(2, 2)), ParseHexByte(rest.substr(4, 2)),
                  alpha};
    // Here at least eight characters are present, and the alpha in the text replaces the argument:
    // "FF000080" gives alpha 128 whatever was passed.
    if (rest.size() > 6) {
        color.a = ParseHexByte(rest.substr(6, 2));
    }
    return color;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and the names in it. Initialisation of a local static is thread-safe.
const std::array<NamedColor, Colors::NamedColorCount>& Colors::GetNamedColors() {
    // Each entry pairs the member's spelling with its value. Keep the entries in step with the
    // declarations and NamedColorCount: too many entries do not compile, but too few leave empty
    // names with all-zero colours at the end.
    static const std::array<NamedColor, NamedColorCount> namedColors{{
        {"aliceBlue", aliceBlue},
        {"antiqueWhite", antiqueWhite},
        {"aqua", aqua},
        {"aquamarine", aquamarine},
        {"azure", azure},
        {"beige", beige},
        {"bisque", bisque},
        {"black", black},
        {"blanchedAlmond", blanchedAlmond},
        {"blue", blue},
        {"blueViolet", blueViolet},
        {"brown", brown},
        {"burlyWood", burlyWood},
        {"cadetBlue", cadetBlue},
        {"chartreuse", chartreuse},
        {"chocolate", chocolate},
        {"coral", coral},
        {"cornflowerBlue", cornflowerBlue},
        {"cornsilk", cornsilk},
        {"crimson", crimson},
        {"cyan", cyan},
        {"darkBlue", darkBlue},
        {"darkCyan", darkCyan},
        {"darkGoldenRod", darkGoldenRod},
        {"darkGray", darkGray},
        {"darkGrey", darkGrey},
        {"darkGreen", darkGreen},
        {"darkKhaki", darkKhaki},
        {"darkMagenta", darkMagenta},
        {"darkOliveGreen", darkOliveGreen},
        {"darkOrange", darkOrange},
        {"darkOrchid", darkOrchid},
        {"darkRed", darkRed},
        {"darkSalmon", darkSalmon},
        {"darkSeaGreen", darkSeaGreen},
        {"darkSlateBlue", darkSlateBlue},
        {"darkSlateGray", darkSlateGray},
        {"darkSlateGrey", darkSlateGrey},
        {"darkTurquoise", darkTurquoise},
        {"darkViolet", darkViolet},
        {"deepPink", deepPink},
        {"deepSkyBlue", deepSkyBlue},
        {"dimGray", dimGray},
        {"dimGrey", dimGrey},
        {"dodgerBlue", dodgerBlue},
        {"fireBrick", fireBrick},
        {"floralWhite", floralWhite},
        {"forestGreen", forestGreen},
        {"fuchsia", fuchsia},
        {"gainsboro", gainsboro},
        {"ghostWhite", ghostWhite},
        {"gold", gold},
        {"goldenRod", goldenRod},
        {"gray", gray},
        {"grey", grey},
        {"green", green},
        {"greenYellow", greenYellow},
        {"honeyDew", honeyDew},
        {"hotPink", hotPink},
        {"indianRed", indianRed},
        {"indigo", indigo},
        {"ivory", ivory},
        {"khaki", khaki},
        {"lavender", lavender},
        {"lavenderBlush", lavenderBlush},
        {"lawnGreen", lawnGreen},
        {"lemonChiffon", lemonChiffon},
        {"lightBlue", lightBlue},
        {"lightCoral", lightCoral},
        {"lightCyan", lightCyan},
        {"lightGoldenRodYellow", lightGoldenRodYellow},
        {"lightGray", lightGray},
        {"lightGrey", lightGrey},
        {"lightGreen", lightGreen},
        {"lightPink", lightPink},
        {"lightSalmon", lightSalmon},
        {"lightSeaGreen", lightSeaGreen},
        {"lightSkyBlue", lightSkyBlue},
        {"lightSlateGray", lightSlateGray},
        {"lightSlateGrey", lightSlateGrey},
        {"lightSteelBlue", lightSteelBlue},
        {"lightYellow", lightYellow},
        {"lime", lime},
        {"limeGreen", limeGreen},
        {"linen", linen},
        {"magenta", magenta},
        {"maroon", maroon},
        {"mediumAquaMarine", mediumAquaMarine},
        {"mediumBlue", mediumBlue},
        {"mediumOrchid", mediumOrchid},
        {"mediumPurple", mediumPurple},
        {"mediumSeaGreen", mediumSeaGreen},
        {"mediumSlateBlue", mediumSlateBlue},
        {"mediumSpringGreen", mediumSpringGreen},
        {"mediumTurquoise", mediumTurquoise},
        {"mediumVioletRed", mediumVioletRed},
        {"midnightBlue", midnightBlue},
        {"mintCream", mintCream},
        {"mistyRose", mistyRose},
        {"moccasin", moccasin},
        {"navajoWhite", navajoWhite},
        {"navy", navy},
        {"oldLace", oldLace},
        {"olive", olive},
        {"oliveDrab", oliveDrab},
        {"orange", orange},
        {"orangeRed", orangeRed},
        {"orchid", orchid},
        {"paleGoldenRod", paleGoldenRod},
        {"paleGreen", paleGreen},
        {"paleTurquoise", paleTurquoise},
        {"paleVioletRed", paleVioletRed},
        {"papayaWhip", papayaWhip},
        {"peachPuff", peachPuff},
        {"peru", peru},
        {"pink", pink},
        {"plum", plum},
        {"powderBlue", powderBlue},
        {"purple", purple},
        {"rebeccaPurple", rebeccaPurple},
        {"red", red},
        {"rosyBrown", rosyBrown},
        {"royalBlue", royalBlue},
        {"saddleBrown", saddleBrown},
        {"salmon", salmon},
        {"sandyBrown", sandyBrown},
        {"seaGreen", seaGreen},
        {"seaShell", seaShell},
        {"sienna", sienna},
        {"silver", silver},
        {"skyBlue", skyBlue},
        {"slateBlue", slateBlue},
        {"slateGray", slateGray},
        {"slateGrey", slateGrey},
        {"snow", snow},
        {"springGreen", springGreen},
        {"steelBlue", steelBlue},
        {"tan", tan},
        {"teal", teal},
        {"thistle", thistle},
        {"tomato", tomato},
        {"turquoise", turquoise},
        {"violet", violet},
        {"wheat", wheat},
        {"white", white},
        {"whiteSmoke", whiteSmoke},
        {"yellow", yellow},
        {"yellowGreen", yellowGreen},
    }};
    return namedColors;
}

// Red 255, green 128, blue 0 with alpha 255 gives "FF8000"; with alpha 64 it gives "FF800040".
std::string Colors::ToHexColor(Color32 color) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    // Eight characters is the longest result, four channels of two digits.
    text.reserve(8);
    auto append = [&](std::uint8_t channel) {
        // The upper four bits give the first digit and the lower four the second: 165 is 10 and 5,
        // written "A5".
        text.push_back(Digits[channel >> 4]);
        text.push_back(Digits[channel & 0x0F]);
    };
    append(color.r);
    append(color.g);
    append(color.b);
    // A text without alpha reads back as the same colour only if the parser's alpha argument is
    // 255, its default.
    if (color.a != 255) {
        append(color.a);
    }
    return text;
}

Color32 Colors::CreateColor(std::string_view hexColor, std::uint8_t alpha) {
    try {
        return ParseHexColor(hexColor, alpha);
    } catch (const std::exception&) {
        // This must run inside the handler, because throw_with_nested attaches the exception being
        // handled. Length and digit errors both reach the caller as std::invalid_argument, with
        // the specific reason in the nested one.
        std::throw_with_nested(
            std::invalid_argument("Cannot create a color from the hex color text " + std::string(hexColor)));
    }
}

bool Colors::TryParseHexColor(std::string_view hexColor, Color32& color, std::uint8_t alpha) {
    try {
        // The assignment happens only after the whole text has been parsed, so a failure halfway
        // leaves no mixed channels in color.
        color = ParseHexColor(hexColor, alpha);
        return true;
    } catch (const std::exception&) {
        // The output is overwritten on failure too, with opaque white whatever alpha was passed; a
        // caller who wants to keep an earlier colour must parse into a separate variable.
        color = white;
        return false;
    }
}

}  // namespace vocarix
