/*
 * Puts the screen's wiring ahead of the base class's translator update; a screen without an
 * injection manager goes straight to that update.
 */
#include "app/i18n/VocarixTranslationManager.h"

#include "app/common/VocarixSceneInjectionManager.h"

namespace vocarix {

VocarixTranslationManager* VocarixTranslationManager::Instance() {
    return dynamic_cast<VocarixTranslationManager*>(TranslationManager::Instance());
}

void VocarixTranslationManager::UpdateTranslatorsInScene() {
    if (VocarixSceneInjectionManager* injectionManager = VocarixSceneInjectionManager::Instance()) {
        injectionManager->InjectScene();  // does nothing once the wiring has started
    }
    TranslationManager::UpdateTranslatorsInScene();
}

}  // namespace vocarix
