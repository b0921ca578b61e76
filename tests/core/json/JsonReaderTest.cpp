/*
 * Covers the step from raw text to parsed JSON, which accepts more string escapes than the
 * standard does. The first test sends strings through the converter and compares the decoded
 * bytes. The second looks at the rewriting of escapes alone, and the last checks that broken texts
 * end in a JsonException.
 */
#include "core/json/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json/JsonConverter.h"
#include "core/json/JsonException.h"

using namespace vocarix;
using namespace std::string_literals;

namespace {

TEST(JsonReaderTest, ReadsTheLenientEscapesOfTheGame) {
    struct Row {
        // Both columns are std::string because a value may hold a zero byte; the s suffix in the
        // first row keeps the text after it.
        std::string json;
        std::string expected;
    };
    const Row rows[] = {
        {R"("a\0b")", "a\0b"s},
        {R"("\a\b\f\n\r\t")", "\a\b\f\n\r\t"},
        {R"("\"\\\/")", "\"\\/"},
        {R"("\u00e4\u20AC\ud83d\ude00")", "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80"},
        {R"("\q\'\ ")", "q' "},                                    // any other escaped character stands for itself
        {"\"\\\xc3\xa4\"", "\xc3\xa4"},                            // also a multi-byte one
        {"\"line one\nline two\r\n\"", "line one\nline two\r\n"},  // raw line breaks
        {"\"tab\there\x01\"", "tab\there\x01"},                    // raw control characters
        {"\"\\\n\"", "\n"},                                        // an escaped raw line break
        {R"("{[,]}:")", "{[,]}:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(JsonConverter::FromJson<std::string>(row.json), row.expected);
    }
}

TEST(JsonReaderTest, LeavesTextOutsideStringsAlone) {
    EXPECT_EQ(JsonReader::NormalizeStringEscapes("{ \"a\\0\" :\n [1, \"\\a\"] }"),
              "{ \"a\\u0000\" :\n [1, \"\\u0007\"] }");
}

TEST(JsonReaderTest, MalformedTextsFailWithTheParsersMessage) {
    for (const char* json : {"", "{", "{\"a\":}", "[1,]", "{\"a\":1} trailing", "\"unterminated", "\"bad \\u12\"",
                             "\"ends in backslash\\", "{'single':1}", "\"\xff\""}) {
        SCOPED_TRACE(json);
        try {
            JsonReader::Parse(json);
            // Reached only when Parse returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const JsonException& error) {
            EXPECT_NE(std::string(error.what()).find("parse error"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
