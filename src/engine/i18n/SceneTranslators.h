#pragma once

#include "core/reactive/Subscription.h"

namespace vocarix {

class ITranslator;

// Finds the translators of the screen. Main thread only.
class SceneTranslators {
public:
    // Registers a translator that is not a component of the screen (a control made by a screen
    // controller); it takes part in every update until the subscription ends. Components that are
    // translators must not register: they are found in the screen.
    [[nodiscard]] static Subscription Register(ITranslator& translator);

    // Calls UpdateTranslation of every translator: the components of the screen's root objects and
    // all their descendants (inactive ones too, so their texts are right when they are shown), then
    // the registered ones. Returns how many were called. A translator that throws is logged and
    // the others still update.
    static int UpdateAll();
};

}  // namespace vocarix
