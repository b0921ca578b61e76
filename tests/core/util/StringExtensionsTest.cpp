/*
 * Covers text helpers for null handling, integer parsing, stripping, letter case and splitting of
 * identifiers. Several cases use umlauts and ß, which take two bytes in UTF-8, so helpers working
 * byte by byte would fail them. Parsing is checked together with the console messages it writes.
 */
#include "core/util/StringExtensions.h"

#include "core/util/StringUtils.h"
#include "support/ConsoleLogRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vocarix;

TEST(StringExtensionsTest, NullAndEmptyTexts) {
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::optional<std::string>("")));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::optional<std::string>("a")));
    // The cast gives the null pointer the type const char*, so the call exercises the C string
    // form.
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_EQ(StringExtensions::NullToEmpty(std::optional<std::string>()), "");
    EXPECT_EQ(StringExtensions::NullToEmpty("x"), "x");
}

TEST(StringExtensionsTest, TryParseAsInteger) {
    // Created before the first call so that it sees every message. The count of 0 further down
    // shows that successful parsing logs nothing.
    test::ConsoleLogRecorder log;
    EXPECT_EQ(StringExtensions::TryParseAsInteger(" -12 ", 7), -12);
    EXPECT_EQ(StringExtensions::TryParseAsInteger("+5", 7), 5);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(StringExtensions::TryParseAsInteger("12a", 7), 7);
    EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "Cannot parse '12a' as int. Using fallback value 7 instead."));
    EXPECT_EQ(StringExtensions::TryParseAsInteger("", 3), 3);
    // Text that is no number gives the fallback, but a well-formed number outside the int range
    // throws instead.
    EXPECT_THROW(StringExtensions::TryParseAsInteger("2147483648", 7), std::out_of_range);
}

TEST(StringExtensionsTest, StripStartsAndEnds) {
    EXPECT_EQ(StringExtensions::Strip("[abc]", "[", "]"), "abc");
    // A single bracket cannot serve as both start and end, so the text stays whole. "[]" has both
    // and becomes empty. Strip removes nothing unless both ends match, as "abc]" shows.
    EXPECT_EQ(StringExtensions::Strip("[", "[", "]"), "[");
    EXPECT_EQ(StringExtensions::Strip("[]", "[", "]"), "");
    EXPECT_EQ(StringExtensions::Strip("abc]", "[", "]"), "abc]");
    EXPECT_TRUE(StringExtensions::StartsWith("abc", 'a'));
    EXPECT_FALSE(StringExtensions::StartsWith("", 'a'));
    EXPECT_TRUE(StringExtensions::EndsWith("abc", 'c'));
    EXPECT_FALSE(StringExtensions::EndsWith("abc", 'b'));
}

TEST(StringExtensionsTest, LetterCase) {
    EXPECT_EQ(StringExtensions::ToUpperInvariantFirstChar("über"), "Über");
    EXPECT_EQ(StringExtensions::ToLowerInvariantFirstChar("ABC"), "aBC");
    EXPECT_EQ(StringExtensions::ToUpperInvariantFirstChar("a"), "A");
    EXPECT_EQ(StringExtensions::ToUpperInvariantFirstChar(""), "");
    EXPECT_EQ(StringUtils::ToLowerInvariant("ÄÖÜ Straße"), "äöü straße");
    // ß has no single-character upper case in the simple mapping, so it stays and the text keeps
    // its number of characters.
    EXPECT_EQ(StringUtils::ToUpperInvariant("straße"), "STRAßE");
    // With case ignored the first text is a prefix of the second, and the shorter one sorts first.
    EXPECT_LT(StringUtils::CompareIgnoreCase("Ärger", "ärgern"), 0);
    EXPECT_EQ(StringUtils::CompareIgnoreCase("ÄRGER", "ärger"), 0);
}

TEST(StringExtensionsTest, AppendLineAlwaysEndsWithALineFeed) {
    std::string text;
    // The last argument is the number of blanks put before the line.
    StringExtensions::AppendLine(text, "a", 2);
    StringExtensions::AppendLine(text, "b");
    EXPECT_EQ(text, "  a\nb\n");
}

TEST(StringExtensionsTest, CamelCaseAndTitleCase) {
    struct Row {
        const char* input;
        const char* split;
        const char* title;
    };
    // SplitCamelCase keeps a run of capitals together up to the one that starts the next word, so
    // HTMLParser becomes "HTML Parser". ToTitleCase separates each capital. The former puts a
    // blank before "_" and "-" and keeps them, while the latter replaces them by blanks.
    const Row rows[] = {
        {"HTMLParser", "HTML Parser", "H T M L Parser"},
        {"myIDNumber", "my ID Number", "My I D Number"},
        {"myVariableName", "my Variable Name", "My Variable Name"},
        {"snake_case-name", "snake _case -name", "Snake Case Name"},
        {"ÜberGroß", "Über Groß", "Über Groß"},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(StringExtensions::SplitCamelCase(row.input), row.split);
        EXPECT_EQ(StringUtils::ToTitleCase(row.input), row.title);
    }
    // Each underscore becomes a blank, and the double blank is not merged.
    EXPECT_EQ(StringUtils::SnakeCaseToTitleCase("a  b_c"), "A  B C");
    EXPECT_EQ(StringUtils::CamelCaseToTitleCase(" AbC"), "Ab C");
}
