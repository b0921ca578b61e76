/*
 * After injection, compares the manager's language with the one in the settings, switches and
 * reloads on a difference, and updates the translators in either case.
 */
#include "app/i18n/ApplyTranslationsOnSceneInjectionFinished.h"

#include "core/logging/Console.h"
#include "core/logging/DisposableStopwatch.h"
#include "core/settings/ISettings.h"
#include "engine/i18n/SceneTranslators.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"

namespace vocarix {

void ApplyTranslationsOnSceneInjectionFinished::Inject(Injector& injector) {
    settings = &injector.Get<ISettings>();
    translationManager = &injector.Get<TranslationManager>();
}

void ApplyTranslationsOnSceneInjectionFinished::OnSceneInjectionFinished() {
    if (translationManager->GetCurrentLanguage() != settings->GetLanguage()) {
        translationManager->SetCurrentLanguage(settings->GetLanguage());
        translationManager->ReloadTranslationsAndUpdateScene();
    }
    // Runs outside the condition: when the languages already match, this is the only update the
    // listener makes.
    UpdateTranslatorsInScene();
}

void ApplyTranslationsOnSceneInjectionFinished::UpdateTranslatorsInScene() {
    DisposableStopwatch stopwatch([](const DisposableStopwatch&) {});
    const int count = SceneTranslators::UpdateAll();
    // Stopped ahead of the logging check, so building the log text does not count towards the
    // reported time.
    stopwatch.Stop();
    if (translationManager->IsLogInfoEnabled()) {
        Console::Log("Updated " + std::to_string(count) + " ITranslator instances in scene took " +
                     std::to_string(static_cast<long long>(stopwatch.ElapsedMilliseconds())) + " ms");
    }
}

}  // namespace vocarix
