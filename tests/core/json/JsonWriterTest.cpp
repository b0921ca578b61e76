/*
 * Checks the exact text produced for strings, numbers and nested containers, and that it reads
 * back to the same value. String escaping runs as a table of named cases against the low-level
 * append function, and most number checks go through the converter. The last test drives a writer
 * by hand, call by call, to show where commas are placed.
 */
#include "core/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/json/JsonConverter.h"

using namespace vocarix;
using namespace std::string_literals;

namespace {

// One row of the escape table; the title only serves to name the test.
struct EscapeCase {
    const char* title;
    // A std::string, since rows contain zero bytes and bytes that are not UTF-8.
    std::string text;
    std::string expected;  // the JSON string literal
};

class JsonWriterEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonWriterEscapeTest, WritesTheExpectedLiteralAndReadsItBack) {
    const EscapeCase& row = GetParam();
    std::string literal;
    JsonWriter::AppendEscapedString(literal, row.text);
    EXPECT_EQ(literal, row.expected);
    // Bytes replaced by U+FFFD are lost, so those rows cannot return to their original text and
    // skip the read-back.
    if (row.expected.find("fffd") == std::string::npos) {
        EXPECT_EQ(JsonConverter::FromJson<std::string>(literal), row.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, JsonWriterEscapeTest,
                         testing::Values(EscapeCase{"plain", "MyCompanionApp", R"("MyCompanionApp")"},
                                         EscapeCase{"quote and backslash", R"(say "hi" \o/)", R"("say \"hi\" \\o/")"},
                                         EscapeCase{"short escapes", "\0\a\b\t\n\f\r"s, R"("\0\a\b\t\n\f\r")"},
                                         EscapeCase{"other control characters as they are", "\x01\x0b\x1f\x7f"s,
                                                    "\"\x01\x0b\x1f\x7f\""s},
                                         EscapeCase{"two-byte character", "K\xc3\xa4se", R"("K\u00e4se")"},
                                         EscapeCase{"three-byte character", "\xe2\x82\xac", R"("\u20ac")"},
                                         EscapeCase{"beyond the basic plane", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
                                         EscapeCase{"line separator", "\xe2\x80\xa8", R"("\u2028")"},
                                         EscapeCase{"not UTF-8", "a\xff\xc3z", R"("a\ufffd\ufffdz")"},
                                         EscapeCase{"overlong encoding", "\xc0\xaf", R"("\ufffd\ufffd")"},
                                         EscapeCase{"encoded surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"}),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so "not UTF-8" becomes "not_UTF_8". Two titles that
                             // differ only in punctuation would collide.
                             std::string name;
                             for (char c : std::string(info.param.title)) {
                                 // The cast is needed because std::isalnum is undefined for
                                 // negative char values.
                                 name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
                             }
                             return name;
                         });

TEST(JsonWriterTest, EveryAsciiCharacterRoundTrips) {
    std::string text;
    // Starts at 0, so the zero byte is part of the text too.
    for (int c = 0; c < 128; ++c) {
        text.push_back(static_cast<char>(c));
    }
    text += "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80";
    std::string json = JsonConverter::ToJson(text);
    // Line breaks inside strings are escaped, which keeps the compact text on a single line.
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(json.find('\r'), std::string::npos);
    EXPECT_EQ(JsonConverter::FromJson<std::string>(json), text);
}

TEST(JsonWriterTest, NumbersAreWrittenSoTheyReadBackExactly) {
    // Includes the largest float and the smallest denormal one, where too few digits would change
    // the value.
    for (float value : {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 120.0f, 1e20f, 3.4028235e38f, 1.4e-45f, -7.5f}) {
        std::string json = JsonConverter::ToJson(value);
        EXPECT_EQ(JsonConverter::FromJson<float>(json), value) << json;
        // A float keeps a point or an exponent even when it is whole, as in "120.0", so its text
        // differs from an integer's.
        EXPECT_NE(json.find_first_of(".e"), std::string::npos) << json;
    }
    for (double value : {0.1, 1.0 / 3.0, 123456.789, 1e300, 5e-324, -2.0}) {
        std::string json = JsonConverter::ToJson(value);
        EXPECT_EQ(JsonConverter::FromJson<double>(json), value) << json;
    }
    EXPECT_EQ(JsonConverter::ToJson(120.0f), "120.0");
    EXPECT_EQ(JsonConverter::ToJson(0.1f), "0.1");
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(JsonConverter::ToJson(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(JsonConverter::ToJson(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

TEST(JsonWriterTest, NonFiniteNumbersAreWrittenAsTextsThatReadBack) {
    // JSON has no number for infinity or NaN, so they are written as quoted texts.
    EXPECT_EQ(JsonConverter::ToJson(std::numeric_limits<double>::infinity()), R"("Infinity")");
    EXPECT_EQ(JsonConverter::ToJson(-std::numeric_limits<float>::infinity()), R"("-Infinity")");
    EXPECT_EQ(JsonConverter::ToJson(std::numeric_limits<float>::quiet_NaN()), R"("NaN")");
    // NaN is unequal even to itself, so a comparison with EXPECT_EQ could not pass.
    EXPECT_TRUE(std::isnan(JsonConverter::FromJson<float>(R"("NaN")")));
    EXPECT_EQ(JsonConverter::FromJson<double>(R"("-Infinity")"), -std::numeric_limits<double>::infinity());
    // a number beyond the float range does not fit (no infinity, no undefined behaviour); one that
    // rounds to the largest float does
    for (const char* tooLarge : {"1e300", "-1e308", "3.5e38"}) {
        EXPECT_THROW(JsonConverter::FromJson<float>(tooLarge), JsonException) << tooLarge;
    }
    // Beyond the double range as well, so the check is not limited to float.
    EXPECT_THROW(JsonConverter::FromJson<double>("1e400"), JsonException);
    EXPECT_EQ(JsonConverter::FromJson<float>("3.4028235e38"), std::numeric_limits<float>::max());
}

TEST(JsonWriterTest, PlacesCommasBetweenMembersAndElements) {
    // The first value in a container and a value after its name get no comma; later ones do, also
    // when the previous element was a container. So "[" is followed by 1 directly, then ",{}",
    // ",[]" and ",null", and "b" gets its comma after the closed array.
    JsonWriter writer;
    writer.BeginObject();
    writer.WriteName("a");
    writer.BeginArray();
    writer.WriteInteger(1);
    writer.BeginObject();
    writer.EndObject();
    writer.BeginArray();
    writer.EndArray();
    writer.WriteNull();
    writer.EndArray();
    writer.WriteName("b");
    writer.WriteBool(true);
    writer.EndObject();
    EXPECT_EQ(writer.GetText(), R"({"a":[1,{},[],null],"b":true})");
}

}  // namespace
