#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <string>
#include <vector>

#include "app/AppInfo.h"
#include "app/scenes/MainScreen.h"
#include "app/settings/SettingsManager.h"
#include "core/logging/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineRuntime.h"
#include "ui/UiToolkit.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QString::fromUtf8(vocarix::AppInfo::OrganizationName));
    QApplication::setApplicationName(QString::fromUtf8(vocarix::AppInfo::ProductName));
    QApplication::setApplicationDisplayName(QString::fromUtf8(vocarix::AppInfo::DisplayName));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QString::fromUtf8(vocarix::AppInfo::AppId));
    QApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(vocarix::AppInfo::AppId)));

    std::vector<std::string> commandLine(argv, argv + argc);
    vocarix::Engine::SetCommandLine(commandLine);

    // Before the first screen: the settings store forgets any earlier state, the logger starts.
    vocarix::SettingsManager::StaticInit();
    vocarix::Log::StaticInit(vocarix::Engine::GetPersistentDataPath(), vocarix::AppInfo::ProductName);

    // Custom layout elements (item pickers, icon labels) and icon fonts, before the first layout loads.
    vocarix::UiToolkit::Initialize();

    QWidget mainWindow;
    mainWindow.setWindowTitle(QString::fromUtf8(vocarix::AppInfo::DisplayName));
    mainWindow.resize(vocarix::AppInfo::WindowWidth, vocarix::AppInfo::WindowHeight);

    int exitCode = 0;
    {
        vocarix::EngineRuntime runtime(application, mainWindow);
        exitCode = runtime.Run(&vocarix::MainScreen::Create);
    }
    vocarix::Log::CloseAndFlush();
    return exitCode;
}
