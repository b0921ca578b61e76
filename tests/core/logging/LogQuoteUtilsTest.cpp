/*
 * Checks the quoting of text from outside before it goes into a log line: readable UTF-8 stays,
 * control bytes and invalid bytes become escapes, and long text is cut and followed by its full
 * length in bytes. A table of cases runs with a limit of 10 characters, and a separate test covers
 * the default limit.
 */
#include "core/logging/LogQuoteUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace vocarix;

namespace {

struct QuoteCase {
    // Becomes the suffix of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // A std::string rather than a C string, because one case holds a NUL byte and passes its
    // length of 5 explicitly.
    std::string text;
    std::string quoted;
};

class LogQuoteUtilsTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(LogQuoteUtilsTest, QuotesOutsideTextSafely) {
    EXPECT_EQ(LogQuoteUtils::Quote(GetParam().text, 10), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogQuoteUtilsTest,
    ::testing::Values(
        QuoteCase{"PlainTextStaysAsItIs", R"({"a":1})", R"({"a":1})"},
        QuoteCase{"NonAsciiCharactersStay", "S\xC3\xA4nger \xF0\x9F\x8E\xA4", "S\xC3\xA4nger \xF0\x9F\x8E\xA4"},
        QuoteCase{"LineBreaksAndTabsAreEscaped", "a\nb\r\tc", "a\\nb\\r\\tc"},
        QuoteCase{"NulAndOtherControlBytesAreEscaped", std::string("a\0b\x1B\x7F", 5), "a\\x00b\\x1B\\x7F"},
        QuoteCase{"BytesThatAreNoUtf8AreEscaped", "\xFF\xC3(\xED\xA0\x80", "\\xFF\\xC3(\\xED\\xA0\\x80"},
        QuoteCase{"ATruncatedSequenceAtTheEndIsEscaped", "ok\xE2\x80", "ok\\xE2\\x80"},
        QuoteCase{"TenCharactersFit", "0123456789", "0123456789"},
        QuoteCase{"LongerTextIsCutWithItsLength", "0123456789abc", "0123456789\xE2\x80\xA6 (13 bytes)"},
        // The limit counts characters, an escaped byte as one.
        QuoteCase{"EscapesCountAsOneCharacter", std::string(12, '\n'),
                  std::string(R"(\n\n\n\n\n\n\n\n\n\n)") + "\xE2\x80\xA6 (12 bytes)"}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

TEST(LogQuoteUtilsLimitTest, AFiftyMegabyteLineBecomesAThousandCharactersAndItsLength) {
    // 50 * 1024 * 1024 = 52428800, the byte count expected after the cut; the 1000 characters kept
    // are the default limit.
    const std::string line(50 * 1024 * 1024, 'x');
    EXPECT_EQ(LogQuoteUtils::Quote(line), std::string(1000, 'x') + "\xE2\x80\xA6 (52428800 bytes)");
}

}  // namespace
