/*
 * Checks text lookup with a fallback table, placeholder replacement and the answer to unknown
 * keys. A helper builds a small instance from two tables whose keys partly overlap, and the lookup
 * tests query it. Replacement is tested on its own through the static function, and warnings about
 * missing keys are read back from a console recorder.
 */
#include "core/i18n/Translations.h"

#include <gtest/gtest.h>

#include "support/ConsoleLogRecorder.h"

using namespace vocarix;

namespace {

// "greeting" is in both tables, "count" only in the first, "onlyEnglish" and "plain" only in the
// second, so one instance shows both precedence and fallback.
Translations GermanWithEnglishFallback() {
    return Translations({{"greeting", "Hallo {name}!"}, {"count", "{count} von {total}"}},
                        {{"greeting", "Hello {name}!"}, {"onlyEnglish", "Only in English"}, {"plain", "Plain"}});
}

}  // namespace

TEST(TranslationsTest, LooksUpTheLanguageThenTheFallback) {
    const Translations translations = GermanWithEnglishFallback();
    EXPECT_EQ(translations.Get("greeting", {{"name", "Welt"}}), "Hallo Welt!");
    EXPECT_EQ(translations.Get("onlyEnglish"), "Only in English");
    EXPECT_TRUE(translations.Contains("onlyEnglish"));
    // The keys of both tables come back merged and sorted, with the shared "greeting" listed once.
    EXPECT_EQ(translations.GetKeys(), (std::vector<std::string>{"count", "greeting", "onlyEnglish", "plain"}));
}

TEST(TranslationsTest, ReplacesNamedPlaceholders) {
    struct Row {
        const char* text;
        TranslationPlaceholders placeholders;
        const char* expected;
    };
    // A placeholder starts at the last '{' before its '}': in "{{a}}" the inner "{a}" becomes "x"
    // and the outer braces stay, which gives "{x}".
    const Row rows[] = {
        {"{count} of {total}", {{"total", "9"}, {"count", "3"}}, "3 of 9"},
        {"{a}{a}", {{"a", "x"}}, "xx"},
        {"no placeholder", {{"a", "x"}}, "no placeholder"},
        {"{unknown} stays", {{"a", "x"}}, "{unknown} stays"},
        {"values are not searched again: {a}", {{"a", "{b}"}, {"b", "!"}}, "values are not searched again: {b}"},
        {"{{a}}", {{"a", "x"}}, "{x}"},
        {"open { and {a}", {{"a", "x"}}, "open { and x"},
        {"unclosed {a", {{"a", "x"}}, "unclosed {a"},
        {"empty value: [{a}]", {{"a", ""}}, "empty value: []"},
        {"{}", {{"", "empty name"}}, "empty name"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Translations::ReplacePlaceholders(row.text, row.placeholders), row.expected) << row.text;
    }
}

TEST(TranslationsTest, AKeyMissingEverywhereShowsAMarkerAndWarnsOnce) {
    // Has to exist before the first Get, or the first warning would go unrecorded.
    test::ConsoleLogRecorder console;
    const Translations translations = GermanWithEnglishFallback();
    EXPECT_EQ(translations.Get("missing"), "[missing]");
    // Asking again gives the marker again but adds no second warning, with or without
    // placeholders.
    EXPECT_EQ(translations.Get("missing", {{"a", "b"}}), "[missing]");
    EXPECT_EQ(translations.Get("alsoMissing"), "[alsoMissing]");
    EXPECT_EQ(console.Entries(), (std::vector<test::ConsoleLogRecorder::Entry>{
                                     {EConsoleLogType::Warning, "Missing translation for key 'missing'"},
                                     {EConsoleLogType::Warning, "Missing translation for key 'alsoMissing'"}}));
}
