/*
 * Checks the properties parser from the inside out: single lines first, then whole texts, then
 * files in several encodings. Lines yield key and value pairs, texts collect them into a map and
 * reject duplicate keys, and files add decoding and the path in error messages. The last test
 * feeds broken byte sequences straight to the decoder.
 */
#include "core/util/PropertiesFileParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/util/UnicodeTextUtils.h"

using namespace vocarix;

namespace {

using Properties = PropertiesFileParser::Properties;

// Binary mode keeps line ends and encoded bytes exactly as given on every platform. The temporary
// stream is destroyed at the end of its statement, so the file is flushed and closed before its
// path is returned. Tests need distinct names, because an existing file is overwritten.
std::filesystem::path WriteTemporaryFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("vocarix-properties-test-" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(PropertiesFileParserTest, ReadsOneLine) {
    struct Row {
        const char* name;
        const char* line;
        const char* key;
        const char* value;
    };
    // White space is trimmed first, then one enclosing pair of quotes is removed, so blanks inside
    // the quotes survive. A lone quote counts as an empty text. Only a backslash followed by n is
    // turned into a line break, and only in values; the \t in c:\temp stays as it is.
    const Row rows[] = {
        {"plain", "a=b", "a", "b"},
        {"split at the first equals sign", "a=b=c", "a", "b=c"},
        {"white space around key and value", "  some key \t=  some value  ", "some key", "some value"},
        {"enclosing quotes", "\"a\" = \"b\"", "a", "b"},
        {"quotes inside stay", "\"say \"hi\"\" = a \"b\" c", "say \"hi\"", "a \"b\" c"},
        {"one quote only", "\" = \"", "", ""},
        {"quote at one end only", "\"a = b\"", "\"a", "b\""},
        {"quotes inside white space", "a = \" padded \"", "a", " padded "},
        {"escaped line break in the value", "a = one\\ntwo", "a", "one\ntwo"},
        {"other backslashes stay", "a = c:\\temp\\x \\\\", "a", "c:\\temp\\x \\\\"},
        {"a key is never unescaped", "a\\nb = c", "a\\nb", "c"},
        {"hash and exclamation mark after the start", "a#b = c!d # not a comment", "a#b", "c!d # not a comment"},
        {"comment", "# a = b", "", ""},
        {"comment after white space", "   ! a = b", "", ""},
        {"no equals sign", "just text", "", ""},
        {"empty line", "", "", ""},
        {"only an equals sign", "  =  ", "", ""},
        {"empty key", "= value", "", "value"},
        {"empty value", "key =", "key", ""},
        {"colon is no separator", "a: b", "", ""},
        {"UTF-8 text", "ä = Grüße …", "ä", "Grüße …"},
    };
    for (const Row& row : rows) {
        // A comment, a line without an equals sign and a bare "=" all give the same empty pair, so
        // the pair alone cannot tell them apart.
        EXPECT_EQ(PropertiesFileParser::ParseLine(row.line), (PropertiesFileParser::KeyValuePair{row.key, row.value}))
            << row.name;
    }
}

TEST(PropertiesFileParserTest, ReadsEveryEntryOfATextWhateverItsLineEnds) {
    // The entry with the empty key comes from "=4": such a line counts, while blank lines and
    // comments add nothing.
    const Properties expected = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"", "4"}};
    // The texts use LF, CR, CRLF and a mix of the three. The second and the last end without a
    // line break, so the final line must be read without one.
    for (const char* text : {"a=1\nb=2\n\n# comment\nc=3\n=4\n", "a=1\rb=2\r\r# comment\rc=3\r=4",
                             "a=1\r\nb=2\r\n\r\n# comment\r\nc=3\r\n=4\r\n", "a=1\r\nb=2\r\rc=3\n=4"}) {
        EXPECT_EQ(PropertiesFileParser::ParseText(text), expected) << text;
    }
    EXPECT_TRUE(PropertiesFileParser::ParseText("").empty());
    EXPECT_TRUE(PropertiesFileParser::ParseText("\n\n# only comments\n! and more").empty());
}

TEST(PropertiesFileParserTest, ADuplicateKeyFailsTheWholeTextNamingTheKey) {
    try {
        PropertiesFileParser::ParseText("a = 1\n\"twice\" = 2\nb = 3\ntwice = 4\n");
        FAIL() << "no exception";
    } catch (const PropertiesFileException& error) {
        EXPECT_STREQ(error.what(), "Duplicate key 'twice' in line 4");
    }
    EXPECT_THROW(PropertiesFileParser::ParseText("=1\n=2"), PropertiesFileException);
}

TEST(PropertiesFileParserTest, ReadsFilesWithAndWithoutByteOrderMark) {
    const Properties expected = {{"greeting", "Grüße"}, {"note", "𝄞"}};
    const std::string utf8 = "greeting = Grüße\nnote = 𝄞\n";
    // The same text as UTF-16 little endian, code unit by code unit.
    std::string utf16le = "\xFF\xFE";
    const std::u16string units = u"greeting = Grüße\nnote = 𝄞\n";
    // The low byte goes first. The clef lies above U+FFFF and is stored as the pair D834 DD1E,
    // giving the bytes 34 D8 1E DD, so the decoder has to join surrogates.
    for (char16_t unit : units) {
        utf16le += static_cast<char>(unit & 0xFF);
        utf16le += static_cast<char>(unit >> 8);
    }
    // The length is passed because the mark starts with zero bytes, at which a plain C string
    // would end.
    std::string utf32be = std::string("\x00\x00\xFE\xFF", 4);
    for (char32_t codePoint : std::u32string(U"greeting = Grüße\nnote = 𝄞\n")) {
        for (int shift : {24, 16, 8, 0}) {
            utf32be += static_cast<char>((codePoint >> shift) & 0xFF);
        }
    }
    EXPECT_EQ(PropertiesFileParser::ParseFile(WriteTemporaryFile("plain", utf8)), expected);
    EXPECT_EQ(PropertiesFileParser::ParseFile(WriteTemporaryFile("utf8bom", "\xEF\xBB\xBF" + utf8)), expected);
    EXPECT_EQ(PropertiesFileParser::ParseFile(WriteTemporaryFile("utf16le", utf16le)), expected);
    EXPECT_EQ(PropertiesFileParser::ParseFile(WriteTemporaryFile("utf32be", utf32be)), expected);
}

TEST(PropertiesFileParserTest, AFileThatCannotBeReadOrHasADuplicateKeyFailsNamingIt) {
    const auto missing = std::filesystem::temp_directory_path() / "vocarix-properties-test-missing";
    // Clears what an earlier run may have left; removing a file that does not exist is no error.
    std::filesystem::remove(missing);
    try {
        PropertiesFileParser::ParseFile(missing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos) << error.what();
    }
    const auto duplicate = WriteTemporaryFile("duplicate", "a=1\na=2\n");
    try {
        PropertiesFileParser::ParseFile(duplicate);
        FAIL() << "no exception";
    } catch (const PropertiesFileException& error) {
        EXPECT_EQ(std::string(error.what()), duplicate.string() + ": Duplicate key 'a' in line 2");
    }
}

TEST(UnicodeTextUtilsTest, BrokenCodeUnitsBecomeReplacementCharacters) {
    struct Row {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Each broken unit becomes one U+FFFD and the valid text after it is kept. The row beyond
    // U+10FFFF starts with FF FE 00 00, the UTF-32 mark, whose first two bytes are also the UTF-16
    // mark, so the longer one has to be recognized first. Literals are split before "A" because it
    // would extend the hex escape.
    const Row rows[] = {
        {"lone high surrogate", std::string("\xFF\xFE\x3D\xD8\x41\x00", 6),
         "\xEF\xBF\xBD"
         "A"},
        {"lone low surrogate", std::string("\xFE\xFF\xDC\x00\x00\x41", 6),
         "\xEF\xBF\xBD"
         "A"},
        {"cut-off last unit", std::string("\xFF\xFE\x41\x00\x42", 5), "A\xEF\xBF\xBD"},
        {"beyond U+10FFFF", std::string("\xFF\xFE\x00\x00\x00\x00\x11\x00", 8), "\xEF\xBF\xBD"},
        {"no mark: bytes as they are", "a\xC3\xA4", "a\xC3\xA4"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UnicodeTextUtils::DecodeToUtf8(row.bytes), row.expected) << row.name;
    }
}
