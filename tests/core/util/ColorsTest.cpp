/*
 * Checks that hex texts become colors and colors become hex texts, and that the table of named
 * colors is complete and free of repeated names. Each valid text runs through both the throwing
 * CreateColor and the bool-returning TryParseHexColor, which must agree. Malformed texts run
 * through both as well, to compare their two ways of failing. A round trip then ties the writer to
 * the reader.
 */
#include "core/util/Colors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>

using namespace vocarix;

namespace {

struct HexColorCase {
    const char* text;
    // Used only when the text carries no alpha digits: "#DC143C80" gives 128 even with 3 passed
    // here.
    std::uint8_t alpha;
    Color32 expected;
};

class ColorsParseTest : public testing::TestWithParam<HexColorCase> {};

TEST_P(ColorsParseTest, CreateColorAndTryParseAgree) {
    const HexColorCase& row = GetParam();
    EXPECT_EQ(Colors::CreateColor(row.text, row.alpha), row.expected);
    Color32 parsed;
    EXPECT_TRUE(Colors::TryParseHexColor(row.text, parsed, row.alpha));
    EXPECT_EQ(parsed, row.expected);
}

// Digits are read in pairs and whatever follows the eighth is ignored. " F0FF " splits into " F",
// "0F" and "F ", each 15, so blanks count as characters of a pair.
INSTANTIATE_TEST_SUITE_P(Rows, ColorsParseTest,
                         testing::Values(HexColorCase{"#DC143C", 255, {220, 20, 60, 255}},
                                         HexColorCase{"dc143c", 17, {220, 20, 60, 17}},
                                         HexColorCase{"#DC143C80", 255, {220, 20, 60, 128}},
                                         HexColorCase{"#DC143C80", 3, {220, 20, 60, 128}},
                                         HexColorCase{"#DC143C80FF", 255, {220, 20, 60, 128}},
                                         HexColorCase{"DC143C80 trailing text", 255, {220, 20, 60, 128}},
                                         // white space around the digit within one piece
                                         HexColorCase{" F0FF ", 255, {15, 15, 15, 255}},
                                         HexColorCase{"#\tAbCdE", 255, {10, 188, 222, 255}}));

TEST(ColorsTest, MalformedTextsFailWithTheTextAndANestedCause) {
    // Covers wrong lengths (five or seven digits), letters that are no hex digits, signs, a 0x
    // prefix and a pair made of blanks only.
    for (const char* text :
         {"", "#", "#DC143", "#DC143C8", "xyz", "#GG143C", "#+F143C", "0x1234", "#  143C", "#DC-13C"}) {
        SCOPED_TRACE(text);
        try {
            Colors::CreateColor(text);
            // ADD_FAILURE does not leave the test, so the TryParseHexColor checks below still run
            // for this text.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            std::string message = error.what();
            EXPECT_TRUE(message.ends_with(std::string(" ") + text) || std::strlen(text) == 0) << message;
            // An exception thrown with std::throw_with_nested derives from both its own type and
            // std::nested_exception, so this cast finds the stored cause.
            auto nested = dynamic_cast<const std::nested_exception*>(&error);
            ASSERT_NE(nested, nullptr);
            EXPECT_NE(nested->nested_ptr(), nullptr);
        }
        // Starts with a color other than white, so the last check proves that a failed parse
        // overwrites the output.
        Color32 parsed{1, 2, 3, 4};
        EXPECT_FALSE(Colors::TryParseHexColor(text, parsed));
        EXPECT_EQ(parsed, Colors::white);
    }
}

TEST(ColorsTest, ToHexColorWritesAlphaOnlyWhenNotOpaque) {
    EXPECT_EQ(Colors::ToHexColor({220, 20, 60, 255}), "DC143C");
    EXPECT_EQ(Colors::ToHexColor({220, 20, 60, 128}), "DC143C80");
    EXPECT_EQ(Colors::ToHexColor({0, 1, 2, 0}), "00010200");
}

TEST(ColorsTest, WritingThenReadingGivesBackEveryColor) {
    // Every value of each channel, the other channels varied with it.
    for (int value = 0; value < 256; ++value) {
        auto v = static_cast<std::uint8_t>(value);
        for (Color32 color :
             {Color32{v, 0, 255, 255}, Color32{255, v, 7, v}, Color32{v, v, v, 0}, Color32{0, 9, v, 254}}) {
            // Opaque colors are written with six digits, so they come back only if the default
            // alpha of CreateColor is 255. The alphas 0 and 254 force the eight-digit form.
            EXPECT_EQ(Colors::CreateColor("#" + Colors::ToHexColor(color)), color);
        }
    }
}

TEST(ColorsTest, NamedColorTableHasTheWebColorsInOrder) {
    const auto& named = Colors::GetNamedColors();
    // ASSERT ends the test on a wrong size, which keeps front() and back() from being called on an
    // empty table.
    ASSERT_EQ(named.size(), 148u);
    EXPECT_EQ(named.front().name, "aliceBlue");
    EXPECT_EQ(named.back().name, "yellowGreen");
    std::set<std::string_view> names;
    for (const NamedColor& entry : named) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_EQ(entry.color.a, 255) << entry.name;
    }
    EXPECT_EQ(Colors::crimson, (Color32{220, 20, 60, 255}));
    EXPECT_EQ(Colors::white, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(Colors::rebeccaPurple, (Color32{0x66, 0x33, 0x99, 255}));
    EXPECT_EQ(Colors::darkGoldenRod, (Color32{0xB8, 0x86, 0x0B, 255}));
    EXPECT_EQ(Colors::grey, Colors::gray);
    // Web green has 128 in its green channel, not 255.
    EXPECT_EQ(Colors::green, (Color32{0, 128, 0, 255}));
}

}  // namespace
