#include "engine/platform/PlatformServices.h"

#include "core/logging/Console.h"
#include "core/platform/ApplicationUtils.h"
#include "engine/core/Engine.h"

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
}

void PlatformServices::Uninstall() {
    ApplicationUtils::SetUriOpener(nullptr);
    ApplicationUtils::SetQuitAction(nullptr);
}

}  // namespace vocarix
