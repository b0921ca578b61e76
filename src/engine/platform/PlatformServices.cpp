/*
 * Supplies ApplicationUtils with three callbacks built on Qt and the engine, so the shared code
 * can call them without depending on either. They stay in place until Uninstall replaces each with
 * nullptr.
 */
#include "engine/platform/PlatformServices.h"

#include "core/logging/Console.h"
#include "core/platform/ApplicationUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/i18n/TranslationManager.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace vocarix {

void PlatformServices::Install() {
    ApplicationUtils::SetUriOpener([](const std::string& uri) {
        if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(uri)))) {
            Console::LogWarning("Could not open " + uri);
        }
    });
    ApplicationUtils::SetQuitAction([] { Engine::Quit(0); });
    // Translations are only looked up on the main thread; elsewhere the shared code uses fixed names.
    ApplicationUtils::SetDisplayNameTranslator([](std::string_view key) -> std::optional<std::string> {
        // The thread is tested first, so other threads never reach the translation manager. With
        // no manager instance the answer is also nullopt.
        if (!MainThreadDispatcher::IsMainThread() || TranslationManager::Instance() == nullptr) {
            return std::nullopt;
        }
        return TranslationManager::GetTranslation(key);
    });
}

void PlatformServices::Uninstall() {
    ApplicationUtils::SetUriOpener(nullptr);
    ApplicationUtils::SetQuitAction(nullptr);
    ApplicationUtils::SetDisplayNameTranslator(nullptr);
}

}  // namespace vocarix
