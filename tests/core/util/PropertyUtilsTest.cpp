/*
 * Checks the helpers that link typed values with text fields. The TrySet functions call their
 * setter only for text that parses, while the setters built by the Create functions write 0 for
 * text that does not. Getters built from text fall back to a given default instead.
 */
#include "core/util/PropertyUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vocarix;

TEST(PropertyUtilsTest, IntegerTextsThatParseSetTheValueOthersChangeNothing) {
    struct Row {
        std::string text;
        std::optional<int> expected;
    };
    // Blanks around the number and one sign are accepted. 2147483647 is the largest int, so
    // 2147483648 fails instead of wrapping. A comma fails here, although the float parser accepts
    // it as a group separator.
    const std::vector<Row> rows = {
        {"34567", 34567},
        {" 42 ", 42},
        {"-7", -7},
        {"+8", 8},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648},
        {"2147483648", {}},
        {"", {}},
        {"   ", {}},
        {"12a", {}},
        {"a12", {}},
        {"3.5", {}},
        {"34,567", {}},
        {"+-1", {}},
        {"--1", {}},
        {"1 2", {}},
    };
    for (const Row& row : rows) {
        // Stays empty unless the setter runs, which tells "not called" apart from "called with 0".
        std::optional<int> set;
        const bool parsed = PropertyUtils::TrySetIntFromString(row.text, [&](int value) { set = value; });
        EXPECT_EQ(parsed, row.expected.has_value()) << "'" << row.text << "'";
        EXPECT_EQ(set, row.expected) << "'" << row.text << "'";
    }
}

TEST(PropertyUtilsTest, FloatTextsInTheInvariantForm) {
    struct Row {
        std::string text;
        std::optional<float> expected;
    };
    // Commas may group digits before the decimal point, but "1.5,2" has one after it and fails.
    // "1e99" is well formed but too large for a float, and the words for NaN and infinity are
    // refused.
    const std::vector<Row> rows = {
        {"1.5", 1.5f}, {" -0.25 ", -0.25f}, {"1e3", 1000.0f}, {"1,000.5", 1000.5f},
        {"+2", 2.0f},  {"1.5,2", {}},       {"abc", {}},      {"", {}},
        {"nan", {}},   {"inf", {}},         {"1e99", {}},
    };
    for (const Row& row : rows) {
        std::optional<float> set;
        EXPECT_EQ(PropertyUtils::TrySetFloatFromString(row.text, [&](float value) { set = value; }),
                  row.expected.has_value())
            << "'" << row.text << "'";
        EXPECT_EQ(set, row.expected) << "'" << row.text << "'";
        EXPECT_EQ(PropertyUtils::GetFloatFromString(row.text, -1.0f), row.expected.value_or(-1.0f));
    }
}

TEST(PropertyUtilsTest, GettersAndSettersForTextFields) {
    unsigned int uintValue = 0;
    // The flag decides whether 0 is shown as an empty text or as "0". The lambda refers to
    // uintValue, so each later call sees its current value.
    const auto uintText = PropertyUtils::CreateStringGetterFromUintGetter([&] { return uintValue; }, true);
    const auto uintTextWithZero = PropertyUtils::CreateStringGetterFromUintGetter([&] { return uintValue; }, false);
    EXPECT_EQ(uintText(), "");
    EXPECT_EQ(uintTextWithZero(), "0");
    const auto setUint =
        PropertyUtils::CreateStringSetterFromUintSetter([&](unsigned int value) { uintValue = value; });
    // Above the int range but within that of unsigned int, so parsing through an int would lose
    // it.
    setUint("4000000000");
    EXPECT_EQ(uintText(), "4000000000");
    // A negative number does not wrap around to a large unsigned value; it replaces the 4000000000
    // by 0.
    setUint("-3");
    EXPECT_EQ(uintValue, 0u);
    // Sets a value other than 0 first, so the next check proves that an empty text writes 0.
    setUint("12");
    setUint("");
    EXPECT_EQ(uintValue, 0u);

    float floatValue = 0;
    const auto floatText = PropertyUtils::CreateStringGetterFromFloatGetter([&] { return floatValue; }, true, "F2");
    EXPECT_EQ(floatText(), "");
    const auto setFloat = PropertyUtils::CreateStringSetterFromFloatSetter([&](float value) { floatValue = value; });
    setFloat("0.1");
    EXPECT_EQ(floatText(), "0.1");
    // The field holds 0.1 at this point, so reading 0 afterwards shows that unreadable text
    // overwrites it.
    setFloat("x");
    EXPECT_EQ(floatValue, 0.0f);

    std::string text = "17";
    EXPECT_EQ(PropertyUtils::CreateIntGetterFromStringGetter([&] { return text; }, 5)(), 17);
    text = "seventeen";
    EXPECT_EQ(PropertyUtils::CreateIntGetterFromStringGetter([&] { return text; }, 5)(), 5);
    EXPECT_EQ(PropertyUtils::CreateFloatGetterFromStringGetter([&] { return text; }, 2.5f)(), 2.5f);
}
