#pragma once

#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class ISettings;
class TranslationManager;

// Once the screen is wired, brings the translation manager to the language of the settings and
// sets every translated text of the screen. Injected: the settings (ISettings) and the manager.
class ApplyTranslationsOnSceneInjectionFinished : public Component,
                                                  public INeedInjection,
                                                  public ISceneInjectionFinishedListener {
public:
    void Inject(Injector& injector) override;
    void OnSceneInjectionFinished() override;
    // UpdateTranslation of every translator of the screen, timed (logged when the manager's
    // informational logging is on).
    void UpdateTranslatorsInScene();

private:
    ISettings* settings = nullptr;
    TranslationManager* translationManager = nullptr;
};

}  // namespace vocarix
