#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppInfo.h"
#include "app/scenes/MainScreen.h"
#include "app/settings/SettingsManager.h"
#include "core/logging/Log.h"
#include "core/util/StringUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineRuntime.h"
#include "engine/ui/UiProbe.h"
#include "ui/UiToolkit.h"

#if defined(__SANITIZE_ADDRESS__)
#define VOCARIX_WITH_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOCARIX_WITH_LEAK_CHECK 1
#endif
#endif
#if defined(VOCARIX_WITH_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr const char* HelpText =
    "Usage: vocarix-companion [options]\n"
    "\n"
    "Turns this device into a wireless microphone for the Vocarix karaoke game in the same network.\n"
    "\n"
    "Options:\n"
    "  --headless                    run without a window: the game is found, recording is\n"
    "                                started and stopped by the game and the sung pitch is\n"
    "                                streamed to it; the log goes to the console and the log\n"
    "                                file; SIGINT or SIGTERM ends the run (settings saved)\n"
    "  --settingsPath FILE           use FILE as the settings file\n"
    "  --settingsOverwriteJson JSON  overwrite members of the loaded settings for this run\n"
    "  --help                        show this text and end\n";

bool HasOption(const std::vector<std::string>& commandLine, std::string_view option) {
    for (std::size_t i = 1; i < commandLine.size(); ++i) {
        if (vocarix::StringUtils::EqualsIgnoreCase(commandLine[i], option)) {
            return true;
        }
    }
    return false;
}

// What both modes share before the first screen: the application's names (they name the data
// folder), the command line, the settings store's reset and the logger. The application object
// exists already: the data folder's path comes from it.
void StartUp(const std::vector<std::string>& commandLine) {
    QCoreApplication::setOrganizationName(QString::fromUtf8(vocarix::AppInfo::OrganizationName));
    QCoreApplication::setApplicationName(QString::fromUtf8(vocarix::AppInfo::ProductName));
    vocarix::Engine::SetCommandLine(commandLine);
    vocarix::SettingsManager::StaticInit();
    vocarix::Log::StaticInit(vocarix::Engine::GetPersistentDataPath(), vocarix::AppInfo::ProductName);
}

int RunAndEnd(QCoreApplication& application, QWidget* mainWindow,
              const vocarix::EngineRuntime::ScreenFactory& screenFactory) {
    int exitCode = 0;
    {
        vocarix::EngineRuntime runtime(application, mainWindow);
        exitCode = runtime.Run(screenFactory);
    }
    vocarix::Log::CloseAndFlush();
    return exitCode;
}

// No window and no widgets: a QCoreApplication needs no display, so a small board without a screen
// (a systemd user service) can run it.
int RunHeadless(int argc, char** argv, const std::vector<std::string>& commandLine) {
    QCoreApplication application(argc, argv);
    StartUp(commandLine);
    return RunAndEnd(application, nullptr, &vocarix::MainScreen::CreateHeadless);
}

int RunWindowed(int argc, char** argv, const std::vector<std::string>& commandLine) {
    QApplication application(argc, argv);
    StartUp(commandLine);
    QApplication::setApplicationDisplayName(QString::fromUtf8(vocarix::AppInfo::DisplayName));
    // Lets the desktop match the window to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QString::fromUtf8(vocarix::AppInfo::AppId));
    QApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(vocarix::AppInfo::AppId)));

    // Custom layout elements (item pickers, icon labels) and icon fonts, before the first layout loads.
    vocarix::UiToolkit::Initialize();

    QWidget mainWindow;
    mainWindow.setWindowTitle(QString::fromUtf8(vocarix::AppInfo::DisplayName));
    mainWindow.resize(vocarix::AppInfo::WindowWidth, vocarix::AppInfo::WindowHeight);

    // End-to-end tests and screenshot scripts read the window through this, when they ask for it.
    const std::unique_ptr<vocarix::UiProbe> uiProbe = vocarix::UiProbe::StartIfRequested(mainWindow);

    return RunAndEnd(application, &mainWindow, &vocarix::MainScreen::Create);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> commandLine(argv, argv + argc);
    if (HasOption(commandLine, "--help")) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    const int exitCode = HasOption(commandLine, "--headless") ? RunHeadless(argc, argv, commandLine)
                                                              : RunWindowed(argc, argv, commandLine);
    // Everything of the app has ended here: the screen, the managers and their threads, the saved
    // settings, the flushed log, the application object. The libraries' own static objects are left
    // to the system: Qt Multimedia tears its PulseAudio connection down in the exit handlers while
    // PulseAudio's client thread may still dispatch on it, which now and then crashed the app after
    // a run that had ended well.
    std::fflush(nullptr);
#if defined(VOCARIX_WITH_LEAK_CHECK)
    __lsan_do_leak_check();
#endif
    std::_Exit(exitCode);
}
