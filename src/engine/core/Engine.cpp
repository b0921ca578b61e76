/*
 * Keeps the app-wide state (frame rate, vertical sync count, command line, main window, playing
 * flag) in file-level variables behind static accessors. The frame loop asks for the frame
 * interval anew each time it schedules a frame, so a changed target rate takes effect without a
 * restart. Quitting is passed on to the running EngineRuntime. The variables have no lock, so
 * callers stay on one thread.
 */
#include "engine/core/Engine.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include "engine/core/EngineRuntime.h"

namespace vocarix {

namespace {
int targetFrameRate = -1;
int vSyncCount = 1;
std::vector<std::string> commandLine;
QWidget* mainWindow = nullptr;
bool playing = false;
}  // namespace

int Engine::GetTargetFrameRate() {
    return targetFrameRate;
}
void Engine::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond;
}
int Engine::GetVSyncCount() {
    return vSyncCount;
}
void Engine::SetVSyncCount(int count) {
    vSyncCount = count;
}

// A target of 50 gives 1000 / 50 = 20 ms. A target of 0 or below takes the refresh rate instead.
double Engine::GetFrameIntervalInMillis() {
    double rate = targetFrameRate;
    if (rate <= 0) {
        // The platform's default: the screen's refresh rate.
        QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen, or with one that reports 1 Hz or less, 60 is used, which gives about
        // 16.7 ms and keeps the division away from zero.
        rate = screen != nullptr && screen->refreshRate() > 1.0 ? screen->refreshRate() : 60.0;
    }
    return 1000.0 / rate;
}

bool Engine::IsPlaying() {
    return playing;
}
void Engine::SetPlaying(bool isPlaying) {
    playing = isPlaying;
}

// Outside of a run there is no current runtime, and the request is dropped.
void Engine::Quit(int exitCode) {
    if (EngineRuntime* runtime = EngineRuntime::Current()) {
        runtime->RequestQuit(exitCode);
    }
}

const std::vector<std::string>& Engine::GetCommandLine() {
    return commandLine;
}
void Engine::SetCommandLine(std::vector<std::string> arguments) {
    commandLine = std::move(arguments);
}

std::filesystem::path Engine::GetPersistentDataPath() {
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

QWidget* Engine::GetMainWindow() {
    return mainWindow;
}
void Engine::SetMainWindow(QWidget* window) {
    mainWindow = window;
}

bool Engine::IsDevelopmentBuild() {
#ifdef VOCARIX_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

}  // namespace vocarix
