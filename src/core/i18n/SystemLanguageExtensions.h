#pragma once

#include <optional>
#include <string_view>

#include "core/i18n/SystemLanguage.h"

namespace vocarix {

// Language codes, as the translation files are named ("messages_de.properties").
class SystemLanguageExtensions {
public:
    // The ISO 639-1 code ("en", "de"); "zh_Hans" and "zh_Hant" for the two Chinese scripts, "sh"
    // for Serbo-Croatian, "" for Unknown.
    static std::string_view GetLanguageCode(SystemLanguage language);
    // The language of a code as GetLanguageCode writes it (letter case ignored); none for others.
    static std::optional<SystemLanguage> TryGetLanguageOfCode(std::string_view code);
};

}  // namespace vocarix
