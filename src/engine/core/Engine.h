#pragma once

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace vocarix {

// What the running app asks of the engine: frame rate, vertical sync, frame time, quitting,
// the command line, the persistent data folder and the main window. Main thread only.
class Engine {
public:
    // The frame rate the frame loop aims for; -1 means the screen's refresh rate.
    static int GetTargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int GetVSyncCount();
    static void SetVSyncCount(int count);
    // The interval the frame loop uses for the current target rate (milliseconds, fractional).
    static double GetFrameIntervalInMillis();

    // True while the frame loop runs (between start-up and the end of the run).
    static bool IsPlaying();
    // Set by the frame loop for the length of the run (and by tests that simulate a run).
    static void SetPlaying(bool playing);
    // Always false: there is no editor in this engine.
    static bool IsEditor() { return false; }
    // True for builds made for development (every build type but Release and MinSizeRel).
    static bool IsDevelopmentBuild();

    // Asks the frame loop to end the run after the current frame (end-of-run steps follow).
    static void Quit(int exitCode = 0);

    // The process's command line: the program path first, then the arguments as given.
    static const std::vector<std::string>& GetCommandLine();
    static void SetCommandLine(std::vector<std::string> arguments);

    // The platform's folder for the app's persistent data (follows XDG_DATA_HOME on Linux).
    static std::filesystem::path GetPersistentDataPath();

    // The window the screen's layout lives in; null when there is none (tests without a screen).
    static QWidget* GetMainWindow();
    static void SetMainWindow(QWidget* window);
};

}  // namespace vocarix
