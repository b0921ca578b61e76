/*
 * Declares the named web colours as compile-time constants, together with the functions that list
 * them and that read and write hex colour texts. The constants are built by the helpers in
 * colors_detail: OpaqueColorFromHex checks the form with IsOpaqueHexColor and then reads three
 * digit pairs with HexPairValue. Those helpers serve fixed texts in the source, while CreateColor
 * and TryParseHexColor take texts at run time and accept looser forms. A named colour lives in two
 * places, its constant here and its entry in the table behind GetNamedColors, and both must change
 * together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/util/Color32.h"

namespace vocarix {

namespace colors_detail {

// The value of one hexadecimal digit, or 16 for any other character.
constexpr int HexDigitValue(char digit) {
    // The language guarantees that '0' to '9' are consecutive, so the subtraction gives the
    // digit's value. The letter ranges below rely on a character set where a to f are consecutive
    // too, as in ASCII.
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    // 16 lies just above the largest digit value, 15, which is what IsOpaqueHexColor tests for.
    return 16;
}

// Reads the digits at index and index + 1, so both must exist and be valid. In "#F0F8FF" index 1
// gives 15 * 16 + 0 = 240. A bad digit would count as 16 and could overflow the byte unnoticed,
// which is why the text is checked first.
constexpr std::uint8_t HexPairValue(std::string_view text, std::size_t index) {
    return static_cast<std::uint8_t>(HexDigitValue(text[index]) * 16 + HexDigitValue(text[index + 1]));
}

// Accepts only the strict form: the "#" is required, and there is no room for white space or alpha
// digits.
constexpr bool IsOpaqueHexColor(std::string_view text) {
    // The size is tested first, so an empty text never has its first character read.
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    // Starts at 1 to step over the "#".
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (HexDigitValue(text[i]) > 15) {
            return false;
        }
    }
    return true;
}

// Reads the fixed "#RRGGBB" texts of the named colour table at compile time; a malformed entry does
// not compile.
consteval Color32 OpaqueColorFromHex(std::string_view hexColor) {
    // The check has to come before the pairs are read, since HexPairValue does not check its
    // digits.
    if (!IsOpaqueHexColor(hexColor)) {
        // A throw cannot be part of a constant expression, and a consteval function must be
        // evaluated as one, so reaching this line stops the build and nothing is thrown at run
        // time.
        throw "a named colour is written as # and six hexadecimal digits";
    }
    // The pairs start at 1, 3 and 5, after the "#". Alpha is fixed at 255, since the text has no
    // digits for it.
    return Color32{HexPairValue(hexColor, 1), HexPairValue(hexColor, 3), HexPairValue(hexColor, 5), 255};
}

}  // namespace colors_detail

// One row of the table returned by GetNamedColors. The name is a view and owns no characters; the
// table's names point at string literals, which last as long as the program.
struct NamedColor {
    std::string_view name;
    Color32 color;
};

// The named web colours (the CSS colour names without "transparent"), all opaque, and the hex
// colour text: an optional "#", two hexadecimal digits each for red, green and blue and optionally
// two for alpha. Digits are read in either case and written in upper case.
class Colors {
public:
    // Sets the size of the array and must equal the number of constants below. Names that share a
    // value count separately, such as both spellings of a grey.
    static constexpr std::size_t NamedColorCount = 148;

    // Static constexpr members are implicitly inline, so they can be defined in the header and
    // used from many source files. This text becomes red 240, green 248, blue 255 and alpha 255.
    static constexpr Color32 aliceBlue = colors_detail::OpaqueColorFromHex("#F0F8FF");
    static constexpr Color32 antiqueWhite = colors_detail::OpaqueColorFromHex("#FAEBD7");
    // Same value as cyan. The two cannot be told apart by colour, and a search of the table by
    // value from the front meets aqua first.
    static constexpr Color32 aqua = colors_detail::OpaqueColorFromHex("#00FFFF");
    // Written as one lower-case word, unlike mediumAquaMarine; a case-sensitive search by name has
    // to match each spelling exactly.
    static constexpr Color32 aquamarine = colors_detail::OpaqueColorFromHex("#7FFFD4");
    static constexpr Color32 azure = colors_detail::OpaqueColorFromHex("#F0FFFF");
    static constexpr Color32 beige = colors_detail::OpaqueColorFromHex("#F5F5DC");
    static constexpr Color32 bisque = colors_detail::OpaqueColorFromHex("#FFE4C4");
    // Not equal to a default-constructed Color32, whose alpha is 0: this black has alpha 255.
    static constexpr Color32 black = colors_detail::OpaqueColorFromHex("#000000");
    static constexpr Color32 blanchedAlmond = colors_detail::OpaqueColorFromHex("#FFEBCD");
    static constexpr Color32 blue = colors_detail::OpaqueColorFromHex("#0000FF");
    static constexpr Color32 blueViolet = colors_detail::OpaqueColorFromHex("#8A2BE2");
    static constexpr Color32 brown = colors_detail::OpaqueColorFromHex("#A52A2A");
    static constexpr Color32 burlyWood = colors_detail::OpaqueColorFromHex("#DEB887");
    static constexpr Color32 cadetBlue = colors_detail::OpaqueColorFromHex("#5F9EA0");
    static constexpr Color32 chartreuse = colors_detail::OpaqueColorFromHex("#7FFF00");
    static constexpr Color32 chocolate = colors_detail::OpaqueColorFromHex("#D2691E");
    static constexpr Color32 coral = colors_detail::OpaqueColorFromHex("#FF7F50");
    static constexpr Color32 cornflowerBlue = colors_detail::OpaqueColorFromHex("#6495ED");
    static constexpr Color32 cornsilk = colors_detail::OpaqueColorFromHex("#FFF8DC");
    static constexpr Color32 crimson = colors_detail::OpaqueColorFromHex("#DC143C");
    // The second name for the value of aqua.
    static constexpr Color32 cyan = colors_detail::OpaqueColorFromHex("#00FFFF");
    // Blue is 139 here, between navy at 128 and mediumBlue at 205.
    static constexpr Color32 darkBlue = colors_detail::OpaqueColorFromHex("#00008B");
    static constexpr Color32 darkCyan = colors_detail::OpaqueColorFromHex("#008B8B");
    static constexpr Color32 darkGoldenRod = colors_detail::OpaqueColorFromHex("#B8860B");
    // With channels of 169 this is lighter than gray, whose channels are 128, despite its name.
    // The web colour list has it this way, so the values are not swapped.
    static constexpr Color32 darkGray = colors_detail::OpaqueColorFromHex("#A9A9A9");
    // The "grey" spellings repeat the values of the "gray" ones. A change to one of a pair has to
    // be made to the other as well.
    static constexpr Color32 darkGrey = colors_detail::OpaqueColorFromHex("#A9A9A9");
    static constexpr Color32 darkGreen = colors_detail::OpaqueColorFromHex("#006400");
    static constexpr Color32 darkKhaki = colors_detail::OpaqueColorFromHex("#BDB76B");
    static constexpr Color32 darkMagenta = colors_detail::OpaqueColorFromHex("#8B008B");
    static constexpr Color32 darkOliveGreen = colors_detail::OpaqueColorFromHex("#556B2F");
    static constexpr Color32 darkOrange = colors_detail::OpaqueColorFromHex("#FF8C00");
    static constexpr Color32 darkOrchid = colors_detail::OpaqueColorFromHex("#9932CC");
    static constexpr Color32 darkRed = colors_detail::OpaqueColorFromHex("#8B0000");
    static constexpr Color32 darkSalmon = colors_detail::OpaqueColorFromHex("#E9967A");
    // At 143, 188, 143 this is lighter than seaGreen at 46, 139, 87, another name that does not
    // order by brightness.
    static constexpr Color32 darkSeaGreen = colors_detail::OpaqueColorFromHex("#8FBC8F");
    static constexpr Color32 darkSlateBlue = colors_detail::OpaqueColorFromHex("#483D8B");
    // Shares its value with darkSlateGrey below.
    static constexpr Color32 darkSlateGray = colors_detail::OpaqueColorFromHex("#2F4F4F");
    static constexpr Color32 darkSlateGrey = colors_detail::OpaqueColorFromHex("#2F4F4F");
    static constexpr Color32 darkTurquoise = colors_detail::OpaqueColorFromHex("#00CED1");
    static constexpr Color32 darkViolet = colors_detail::OpaqueColorFromHex("#9400D3");
    static constexpr Color32 deepPink = colors_detail::OpaqueColorFromHex("#FF1493");
    static constexpr Color32 deepSkyBlue = colors_detail::OpaqueColorFromHex("#00BFFF");
    // The darkest of the neutral greys here apart from black, with channels of 105 against 128 for
    // gray.
    static constexpr Color32 dimGray = colors_detail::OpaqueColorFromHex("#696969");
    static constexpr Color32 dimGrey = colors_detail::OpaqueColorFromHex("#696969");
    static constexpr Color32 dodgerBlue = colors_detail::OpaqueColorFromHex("#1E90FF");
    static constexpr Color32 fireBrick = colors_detail::OpaqueColorFromHex("#B22222");
    static constexpr Color32 floralWhite = colors_detail::OpaqueColorFromHex("#FFFAF0");
    static constexpr Color32 forestGreen = colors_detail::OpaqueColorFromHex("#228B22");
    // Same value as magenta, and the first of the two in the table.
    static constexpr Color32 fuchsia = colors_detail::OpaqueColorFromHex("#FF00FF");
    static constexpr Color32 gainsboro = colors_detail::OpaqueColorFromHex("#DCDCDC");
    static constexpr Color32 ghostWhite = colors_detail::OpaqueColorFromHex("#F8F8FF");
    static constexpr Color32 gold = colors_detail::OpaqueColorFromHex("#FFD700");
    static constexpr Color32 goldenRod = colors_detail::OpaqueColorFromHex("#DAA520");
    // Channels of 128, about half of full brightness.
    static constexpr Color32 gray = colors_detail::OpaqueColorFromHex("#808080");
    static constexpr Color32 grey = colors_detail::OpaqueColorFromHex("#808080");
    // Half-bright green with a channel of 128, as on the web. The full green of 255 is lime, so
    // code that needs the pure primary should use that.
    static constexpr Color32 green = colors_detail::OpaqueColorFromHex("#008000");
    // Not the same as yellowGreen: this one is 173, 255, 47, the other 154, 205, 50.
    static constexpr Color32 greenYellow = colors_detail::OpaqueColorFromHex("#ADFF2F");
    static constexpr Color32 honeyDew = colors_detail::OpaqueColorFromHex("#F0FFF0");
    static constexpr Color32 hotPink = colors_detail::OpaqueColorFromHex("#FF69B4");
    static constexpr Color32 indianRed = colors_detail::OpaqueColorFromHex("#CD5C5C");
    static constexpr Color32 indigo = colors_detail::OpaqueColorFromHex("#4B0082");
    static constexpr Color32 ivory = colors_detail::OpaqueColorFromHex("#FFFFF0");
    static constexpr Color32 khaki = colors_detail::OpaqueColorFromHex("#F0E68C");
    static constexpr Color32 lavender = colors_detail::OpaqueColorFromHex("#E6E6FA");
    static constexpr Color32 lavenderBlush = colors_detail::OpaqueColorFromHex("#FFF0F5");
    static constexpr Color32 lawnGreen = colors_detail::OpaqueColorFromHex("#7CFC00");
    static constexpr Color32 lemonChiffon = colors_detail::OpaqueColorFromHex("#FFFACD");
    static constexpr Color32 lightBlue = colors_detail::OpaqueColorFromHex("#ADD8E6");
    static constexpr Color32 lightCoral = colors_detail::OpaqueColorFromHex("#F08080");
    static constexpr Color32 lightCyan = colors_detail::OpaqueColorFromHex("#E0FFFF");
    static constexpr Color32 lightGoldenRodYellow = colors_detail::OpaqueColorFromHex("#FAFAD2");
    // Channels of 211, lighter than silver at 192.
    static constexpr Color32 lightGray = colors_detail::OpaqueColorFromHex("#D3D3D3");
    static constexpr Color32 lightGrey = colors_detail::OpaqueColorFromHex("#D3D3D3");
    static constexpr Color32 lightGreen = colors_detail::OpaqueColorFromHex("#90EE90");
    static constexpr Color32 lightPink = colors_detail::OpaqueColorFromHex("#FFB6C1");
    static constexpr Color32 lightSalmon = colors_detail::OpaqueColorFromHex("#FFA07A");
    static constexpr Color32 lightSeaGreen = colors_detail::OpaqueColorFromHex("#20B2AA");
    static constexpr Color32 lightSkyBlue = colors_detail::OpaqueColorFromHex("#87CEFA");
    // Shares its value with lightSlateGrey below.
    static constexpr Color32 lightSlateGray = colors_detail::OpaqueColorFromHex("#778899");
    static constexpr Color32 lightSlateGrey = colors_detail::OpaqueColorFromHex("#778899");
    static constexpr Color32 lightSteelBlue = colors_detail::OpaqueColorFromHex("#B0C4DE");
    static constexpr Color32 lightYellow = colors_detail::OpaqueColorFromHex("#FFFFE0");
    // The pure green primary, the counterpart of red and blue.
    static constexpr Color32 lime = colors_detail::OpaqueColorFromHex("#00FF00");
    static constexpr Color32 limeGreen = colors_detail::OpaqueColorFromHex("#32CD32");
    static constexpr Color32 linen = colors_detail::OpaqueColorFromHex("#FAF0E6");
    // The second name for the value of fuchsia.
    static constexpr Color32 magenta = colors_detail::OpaqueColorFromHex("#FF00FF");
    // Red at 128 and nothing else, so half of red, as navy is of blue.
    static constexpr Color32 maroon = colors_detail::OpaqueColorFromHex("#800000");
    static constexpr Color32 mediumAquaMarine = colors_detail::OpaqueColorFromHex("#66CDAA");
    static constexpr Color32 mediumBlue = colors_detail::OpaqueColorFromHex("#0000CD");
    static constexpr Color32 mediumOrchid = colors_detail::OpaqueColorFromHex("#BA55D3");
    static constexpr Color32 mediumPurple = colors_detail::OpaqueColorFromHex("#9370DB");
    static constexpr Color32 mediumSeaGreen = colors_detail::OpaqueColorFromHex("#3CB371");
    static constexpr Color32 mediumSlateBlue = colors_detail::OpaqueColorFromHex("#7B68EE");
    static constexpr Color32 mediumSpringGreen = colors_detail::OpaqueColorFromHex("#00FA9A");
    static constexpr Color32 mediumTurquoise = colors_detail::OpaqueColorFromHex("#48D1CC");
    static constexpr Color32 mediumVioletRed = colors_detail::OpaqueColorFromHex("#C71585");
    static constexpr Color32 midnightBlue = colors_detail::OpaqueColorFromHex("#191970");
    static constexpr Color32 mintCream = colors_detail::OpaqueColorFromHex("#F5FFFA");
    static constexpr Color32 mistyRose = colors_detail::OpaqueColorFromHex("#FFE4E1");
    static constexpr Color32 moccasin = colors_detail::OpaqueColorFromHex("#FFE4B5");
    static constexpr Color32 navajoWhite = colors_detail::OpaqueColorFromHex("#FFDEAD");
    // Slightly darker than darkBlue: 128 against 139.
    static constexpr Color32 navy = colors_detail::OpaqueColorFromHex("#000080");
    static constexpr Color32 oldLace = colors_detail::OpaqueColorFromHex("#FDF5E6");
    // Red and green at 128, a half-bright yellow.
    static constexpr Color32 olive = colors_detail::OpaqueColorFromHex("#808000");
    static constexpr Color32 oliveDrab = colors_detail::OpaqueColorFromHex("#6B8E23");
    static constexpr Color32 orange = colors_detail::OpaqueColorFromHex("#FFA500");
    static constexpr Color32 orangeRed = colors_detail::OpaqueColorFromHex("#FF4500");
    static constexpr Color32 orchid = colors_detail::OpaqueColorFromHex("#DA70D6");
    static constexpr Color32 paleGoldenRod = colors_detail::OpaqueColorFromHex("#EEE8AA");
    static constexpr Color32 paleGreen = colors_detail::OpaqueColorFromHex("#98FB98");
    static constexpr Color32 paleTurquoise = colors_detail::OpaqueColorFromHex("#AFEEEE");
    static constexpr Color32 paleVioletRed = colors_detail::OpaqueColorFromHex("#DB7093");
    static constexpr Color32 papayaWhip = colors_detail::OpaqueColorFromHex("#FFEFD5");
    static constexpr Color32 peachPuff = colors_detail::OpaqueColorFromHex("#FFDAB9");
    static constexpr Color32 peru = colors_detail::OpaqueColorFromHex("#CD853F");
    static constexpr Color32 pink = colors_detail::OpaqueColorFromHex("#FFC0CB");
    static constexpr Color32 plum = colors_detail::OpaqueColorFromHex("#DDA0DD");
    static constexpr Color32 powderBlue = colors_detail::OpaqueColorFromHex("#B0E0E6");
    // Red and blue at 128, a half-bright magenta.
    static constexpr Color32 purple = colors_detail::OpaqueColorFromHex("#800080");
    static constexpr Color32 rebeccaPurple = colors_detail::OpaqueColorFromHex("#663399");
    static constexpr Color32 red = colors_detail::OpaqueColorFromHex("#FF0000");
    static constexpr Color32 rosyBrown = colors_detail::OpaqueColorFromHex("#BC8F8F");
    static constexpr Color32 royalBlue = colors_detail::OpaqueColorFromHex("#4169E1");
    static constexpr Color32 saddleBrown = colors_detail::OpaqueColorFromHex("#8B4513");
    static constexpr Color32 salmon = colors_detail::OpaqueColorFromHex("#FA8072");
    static constexpr Color32 sandyBrown = colors_detail::OpaqueColorFromHex("#F4A460");
    static constexpr Color32 seaGreen = colors_detail::OpaqueColorFromHex("#2E8B57");
    static constexpr Color32 seaShell = colors_detail::OpaqueColorFromHex("#FFF5EE");
    static constexpr Color32 sienna = colors_detail::OpaqueColorFromHex("#A0522D");
    // Channels of 192, between darkGray at 169 and lightGray at 211.
    static constexpr Color32 silver = colors_detail::OpaqueColorFromHex("#C0C0C0");
    static constexpr Color32 skyBlue = colors_detail::OpaqueColorFromHex("#87CEEB");
    static constexpr Color32 slateBlue = colors_detail::OpaqueColorFromHex("#6A5ACD");
    // Shares its value with slateGrey below.
    static constexpr Color32 slateGray = colors_detail::OpaqueColorFromHex("#708090");
    static constexpr Color32 slateGrey = colors_detail::OpaqueColorFromHex("#708090");
    static constexpr Color32 snow = colors_detail::OpaqueColorFromHex("#FFFAFA");
    static constexpr Color32 springGreen = colors_detail::OpaqueColorFromHex("#00FF7F");
    static constexpr Color32 steelBlue = colors_detail::OpaqueColorFromHex("#4682B4");
    // Inside the class the plain name tan means this colour and hides the maths function of that
    // name.
    static constexpr Color32 tan = colors_detail::OpaqueColorFromHex("#D2B48C");
    // Green and blue at 128, a half-bright cyan.
    static constexpr Color32 teal = colors_detail::OpaqueColorFromHex("#008080");
    static constexpr Color32 thistle = colors_detail::OpaqueColorFromHex("#D8BFD8");
    static constexpr Color32 tomato = colors_detail::OpaqueColorFromHex("#FF6347");
    static constexpr Color32 turquoise = colors_detail::OpaqueColorFromHex("#40E0D0");
    static constexpr Color32 violet = colors_detail::OpaqueColorFromHex("#EE82EE");
    static constexpr Color32 wheat = colors_detail::OpaqueColorFromHex("#F5DEB3");
    // Also the colour that TryParseHexColor stores for a malformed text, so a result of white
    // alone does not show a failure; the returned bool does.
    static constexpr Color32 white = colors_detail::OpaqueColorFromHex("#FFFFFF");
    static constexpr Color32 whiteSmoke = colors_detail::OpaqueColorFromHex("#F5F5F5");
    static constexpr Color32 yellow = colors_detail::OpaqueColorFromHex("#FFFF00");
    // The last entry, index 147 of the table. Adding a colour takes three changes: the constant
    // here, its row in GetNamedColors at the same position, and NamedColorCount.
    static constexpr Color32 yellowGreen = colors_detail::OpaqueColorFromHex("#9ACD32");

    // Every named colour with its name, in the order above.
    static const std::array<NamedColor, NamedColorCount>& GetNamedColors();

    // Two upper-case hexadecimal digits per channel, red, green, blue, and alpha only when it is not 255; no "#".
    static std::string ToHexColor(Color32 color);

    // Parses a hex colour text; `alpha` is used when the text has no alpha digits. Characters after the
    // eighth digit are ignored. Throws std::invalid_argument (with the cause nested) for a malformed text.
    static Color32 CreateColor(std::string_view hexColor, std::uint8_t alpha = 255);

    // As CreateColor, but never throws: false and white for a malformed text.
    static bool TryParseHexColor(std::string_view hexColor, Color32& color, std::uint8_t alpha = 255);
};

}  // namespace vocarix
