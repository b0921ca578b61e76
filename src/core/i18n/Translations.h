#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vocarix {

// Named values for the placeholders of a translated text, written "{name}" in the text:
// {{"count", "3"}, {"remote", "192.168.0.5"}}.
using TranslationPlaceholders = std::vector<std::pair<std::string, std::string>>;

// The texts of one language with those of a fallback language for the keys it lacks. A key missing
// in both gives a visible marker, "[key]", and one warning per key in the log. Main thread only.
class Translations {
public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    Translations() = default;
    Translations(Texts texts, Texts fallbackTexts);

    // The text of the key with each "{name}" of the placeholders replaced by its value. Placeholders
    // that the text does not name are ignored; "{name}"s without a value stay as they are.
    std::string Get(std::string_view key, const TranslationPlaceholders& placeholders = {}) const;
    bool Contains(std::string_view key) const;
    // Every key of the language or its fallback.
    std::vector<std::string> GetKeys() const;

    // Replaces every "{name}" whose name has a value, in one pass (values are not searched again).
    static std::string ReplacePlaceholders(std::string_view text, const TranslationPlaceholders& placeholders);
    static std::string MissingKeyMarker(std::string_view key);

private:
    Texts texts;
    Texts fallbackTexts;
    mutable std::set<std::string, std::less<>> warnedMissingKeys;
};

}  // namespace vocarix
