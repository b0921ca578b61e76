#pragma once

#include "engine/i18n/TranslationManager.h"

namespace vocarix {

// The app's translation manager, kept across screens below the DontDestroyOnLoadManager object.
// Before it updates the screen's translators it runs the screen's wiring if that has not started
// yet, so no translator sets its texts before its elements and collaborators are injected.
class VocarixTranslationManager : public TranslationManager {
public:
    using TranslationManager::TranslationManager;

    // The app's manager; null when none exists or the one that exists is not the app's.
    static VocarixTranslationManager* Instance();

    void UpdateTranslatorsInScene() override;
};

}  // namespace vocarix
