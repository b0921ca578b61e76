/*
 * Looks up the app's managers, the layout document and the settings at the moment GetBindings is
 * called and hands them on as pointers. The binder owns none of them, so they have to be in place
 * before the wiring starts and outlive its use.
 */
#include "app/common/CommonSceneObjectsBinder.h"

#include "app/common/ApplicationManager.h"
#include "app/common/SceneObjectUtils.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "core/settings/ISettings.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/input/InputManager.h"
#include "engine/ui/LayoutDocument.h"

namespace vocarix {

std::vector<Binding> CommonSceneObjectsBinder::GetBindings() {
    std::vector<Binding> bindings;
    bindings.push_back(Binding::Of(ApplicationManager::Instance()));
    bindings.push_back(Binding::Of(SettingsManager::Instance()));
    bindings.push_back(Binding::Of(ClientSideConnectRequestManager::Instance()));
    bindings.push_back(Binding::Of(&InputManager::Instance()));
    // The app's manager under the facility's manager class.
    bindings.push_back(Binding::Of(TranslationManager::Instance()));
    bindings.push_back(Binding::Of(GetLayoutDocument()));
    Settings& settings = SettingsManager::GetSettings();
    bindings.push_back(Binding::Of(&settings));
    // The same object under its interface, so that code asking for ISettings and code asking for
    // Settings read and change one shared state.
    bindings.push_back(Binding::As<ISettings>(&settings));
    return bindings;
}

LayoutDocument* CommonSceneObjectsBinder::GetLayoutDocument() {
    return SceneObjectUtils::FindComponentWithTag<LayoutDocument>(LayoutDocumentTag);
}

}  // namespace vocarix
