#pragma once

#include <string_view>

#include "core/i18n/SystemLanguage.h"

namespace vocarix {

// The settings file's group for the language.
struct GameSettings {
    SystemLanguage language = SystemLanguage::English;

    static constexpr std::string_view JsonTypeName = "GameSettings";
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("language", self.language);
    }
};

}  // namespace vocarix
