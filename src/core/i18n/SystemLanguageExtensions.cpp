/*
 * Translates between languages and their codes in both directions by scanning one constant table,
 * so the two directions cannot disagree. Neither lookup changes any state.
 */
#include "core/i18n/SystemLanguageExtensions.h"

#include <utility>

#include "core/util/StringUtils.h"

namespace vocarix {

namespace {

// Each language and each code stands here once, even with letter case ignored; a duplicate would
// be hidden, as both lookups stop at the first match. A language without a row has no code.
constexpr std::pair<SystemLanguage, std::string_view> LanguageCodes[] = {
    {SystemLanguage::Afrikaans, "af"},
    {SystemLanguage::Arabic, "ar"},
    {SystemLanguage::Basque, "eu"},
    {SystemLanguage::Belarusian, "be"},
    {SystemLanguage::Bulgarian, "bg"},
    {SystemLanguage::Catalan, "ca"},
    {SystemLanguage::Chinese, "zh"},
    {SystemLanguage::Czech, "cs"},
    {SystemLanguage::Danish, "da"},
    {SystemLanguage::Dutch, "nl"},
    {SystemLanguage::English, "en"},
    {SystemLanguage::Estonian, "et"},
    {SystemLanguage::Faroese, "fo"},
    {SystemLanguage::Finnish, "fi"},
    {SystemLanguage::French, "fr"},
    {SystemLanguage::German, "de"},
    {SystemLanguage::Greek, "el"},
    {SystemLanguage::Hebrew, "he"},
    {SystemLanguage::Hungarian, "hu"},
    {SystemLanguage::Icelandic, "is"},
    {SystemLanguage::Indonesian, "id"},
    {SystemLanguage::Italian, "it"},
    {SystemLanguage::Japanese, "ja"},
    {SystemLanguage::Korean, "ko"},
    {SystemLanguage::Latvian, "lv"},
    {SystemLanguage::Lithuanian, "lt"},
    {SystemLanguage::Norwegian, "no"},
    {SystemLanguage::Polish, "pl"},
    {SystemLanguage::Portuguese, "pt"},
    {SystemLanguage::Romanian, "ro"},
    {SystemLanguage::Russian, "ru"},
    {SystemLanguage::SerboCroatian, "sh"},
    {SystemLanguage::Slovak, "sk"},
    {SystemLanguage::Slovenian, "sl"},
    {SystemLanguage::Spanish, "es"},
    {SystemLanguage::Swedish, "sv"},
    {SystemLanguage::Thai, "th"},
    {SystemLanguage::Turkish, "tr"},
    {SystemLanguage::Ukrainian, "uk"},
    {SystemLanguage::Vietnamese, "vi"},
    {SystemLanguage::ChineseSimplified, "zh_Hans"},
    {SystemLanguage::ChineseTraditional, "zh_Hant"},
};

}  // namespace

std::string_view SystemLanguageExtensions::GetLanguageCode(SystemLanguage language) {
    for (const auto& [candidate, code] : LanguageCodes) {
        if (candidate == language) {
            // The view refers to a string literal, so it stays valid for the whole run of the
            // program.
            return code;
        }
    }
    return {};
}

// The whole code has to match: "ZH_hans" finds ChineseSimplified, while "zh" finds the separate
// entry Chinese and is not treated as a prefix of the two scripts.
std::optional<SystemLanguage> SystemLanguageExtensions::TryGetLanguageOfCode(std::string_view code) {
    for (const auto& [language, candidate] : LanguageCodes) {
        if (StringUtils::EqualsIgnoreCase(candidate, code)) {
            return language;
        }
    }
    return std::nullopt;
}

}  // namespace vocarix
