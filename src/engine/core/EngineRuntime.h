#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

#include "engine/scene/SceneObject.h"

class QCoreApplication;
class QWidget;

namespace vocarix {

// The frame loop of the engine on Qt: loads the screen, then runs one frame per tick of a precise
// timer at the target frame rate, follows the application state into pause and resume, and at the
// end of the run (Engine::Quit, the window closed, SIGTERM or SIGINT) runs the disable and
// destruction steps before the event loop returns.
//
// Without a main window (a QCoreApplication, the headless mode) the same loop runs with no window
// to show; the run then ends only through Engine::Quit or a signal, and there is no application
// state to follow (a headless app is never paused).
class EngineRuntime : public QObject {
    Q_OBJECT
public:
    using ScreenFactory = std::function<std::vector<std::unique_ptr<SceneObject>>()>;

    // mainWindow may be null: nothing is shown and no screen is asked for.
    EngineRuntime(QCoreApplication& application, QWidget* mainWindow);
    ~EngineRuntime() override;

    // Loads the screen, runs the frame loop until the run ends, and returns the exit code.
    int Run(const ScreenFactory& screenFactory);

    // One frame (the timer calls it; tests may too).
    void RunFrame();
    void RequestQuit(int exitCode);

    static EngineRuntime* Current();

private:
    void ScheduleNextFrame();
    void EndRun();
    void OnApplicationStateChanged(Qt::ApplicationState state);

    QCoreApplication& application;
    QWidget* mainWindow;
    QTimer frameTimer;
    std::chrono::steady_clock::time_point startTime;
    std::chrono::steady_clock::time_point nextFrameTime;
    double lastFrameTimeInSeconds = 0.0;
    bool quitting = false;
    bool ended = false;
    int exitCode = 0;
};

}  // namespace vocarix
