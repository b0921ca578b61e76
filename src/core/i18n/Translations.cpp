/*
 * Looks up a text by key, first in the language and then in its fallback, and fills in the
 * placeholders of the text found. The only state that changes after construction is the set of
 * keys already warned about.
 */
#include "core/i18n/Translations.h"

#include "core/logging/Console.h"

namespace vocarix {

Translations::Translations(Texts texts, Texts fallbackTexts)
    : texts(std::move(texts)), fallbackTexts(std::move(fallbackTexts)) {}

std::string Translations::Get(std::string_view key, const TranslationPlaceholders& placeholders) const {
    auto found = texts.find(key);
    // Only an absent key leads to the fallback; a key with an empty text counts as found.
    if (found == texts.end()) {
        found = fallbackTexts.find(key);
        if (found == fallbackTexts.end()) {
            // emplace reports true only on the first insertion, which limits the log to one
            // warning per key although the marker is returned every time.
            if (warnedMissingKeys.emplace(key).second) {
                Console::LogWarning("Missing translation for key '" + std::string(key) + "'");
            }
            return MissingKeyMarker(key);
        }
    }
    return placeholders.empty() ? found->second : ReplacePlaceholders(found->second, placeholders);
}

bool Translations::Contains(std::string_view key) const {
    return texts.contains(key) || fallbackTexts.contains(key);
}

std::vector<std::string> Translations::GetKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, text] : texts) {
        keys.push_back(key);
    }
    for (const auto& [key, text] : fallbackTexts) {
        // Keys present in both maps are already listed. The result is sorted within each of the
        // two groups, not as a whole.
        if (!texts.contains(key)) {
            keys.push_back(key);
        }
    }
    return keys;
}

std::string Translations::ReplacePlaceholders(std::string_view text, const TranslationPlaceholders& placeholders) {
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = text.find('{', position);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const std::pair<std::string, std::string>* placeholder = nullptr;
        // When a name is given twice, the first value wins.
        for (const auto& candidate : placeholders) {
            if (candidate.first == name) {
                placeholder = &candidate;
                break;
            }
        }
        if (placeholder == nullptr) {
            // Not a known placeholder: keep the "{" and look for the next one after it.
            result.append(text.substr(position, open + 1 - position));
            // Resuming right after the brace lets a later placeholder still match: in "{a {b}" the
            // name "a {b" is unknown, but the search then finds "{b}".
            position = open + 1;
            continue;
        }
        result.append(text.substr(position, open - position));
        result.append(placeholder->second);
        position = close + 1;
    }
    // Copies what follows the last replacement, including a "{" that is never closed; empty when
    // the text ended with a placeholder.
    result.append(text.substr(position));
    return result;
}

std::string Translations::MissingKeyMarker(std::string_view key) {
    return "[" + std::string(key) + "]";
}

}  // namespace vocarix
