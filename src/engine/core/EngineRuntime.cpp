/*
 * Runs the frame loop from loading the screen to the end of the run. Run loads the screen and
 * enters Qt's event loop; the single-shot timer then calls RunFrame, which schedules the next
 * frame itself. Quit requests set a flag and queue EndRun, which can be reached by several paths
 * but does its work once. The constructor must have installed the platform services, main window
 * and main thread id before the screen loads, since screen code may use them.
 */
#include "engine/core/EngineRuntime.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cmath>
#include <cstdio>

#include "core/logging/Console.h"
#include "core/util/FrameClock.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/input/InputManager.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/QuitSignals.h"
#include "engine/scene/SceneManager.h"

namespace vocarix {

namespace {
EngineRuntime* current = nullptr;
}

EngineRuntime* EngineRuntime::Current() {
    return current;
}

EngineRuntime::EngineRuntime(QCoreApplication& application, QWidget* mainWindow)
    : application(application), mainWindow(mainWindow) {
    // Single shot: the next frame is timed only after the current one is done, so the interval can
    // change from frame to frame.
    frameTimer.setSingleShot(true);
    frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer, &QTimer::timeout, this, &EngineRuntime::RunFrame);
    // The cast gives null for a plain QCoreApplication, which has no windows or application state
    // to watch.
    if (auto* guiApplication = qobject_cast<QGuiApplication*>(&application)) {
        connect(guiApplication, &QGuiApplication::applicationStateChanged, this,
                &EngineRuntime::OnApplicationStateChanged);
        connect(guiApplication, &QGuiApplication::lastWindowClosed, this, [this] { RequestQuit(0); });
    }
    QuitSignals::Install([this] { RequestQuit(0); });
    PlatformServices::Install();
    Engine::SetMainWindow(mainWindow);
    MainThreadDispatcher::SetMainThread(std::this_thread::get_id());
    InputManager::Instance();  // watches the input events from the start
}

EngineRuntime::~EngineRuntime() {
    // EndRun normally clears this already; the check covers a run left early, for example by an
    // exception from the screen factory, and leaves another runtime's entry alone.
    if (current == this) {
        current = nullptr;
    }
    Engine::SetMainWindow(nullptr);
    PlatformServices::Uninstall();
}

int EngineRuntime::Run(const ScreenFactory& screenFactory) {
    // Set before the screen loads, so that Engine::Quit already works from code that runs during
    // loading.
    current = this;
    Engine::SetPlaying(true);
    startTime = std::chrono::steady_clock::now();
    FrameClock::Reset();
    FrameClock::BeginFrame(0.0, 0.0);
    SceneManager::Instance().LoadScreen(screenFactory());
    // Taken after loading, so the first frame is due one interval from here and loading does not
    // count as a stall.
    nextFrameTime = std::chrono::steady_clock::now();
    // A quit during loading skips the window and the event loop and goes straight to EndRun.
    if (!quitting) {
        if (mainWindow != nullptr) {
            mainWindow->show();
        }
        ScheduleNextFrame();
        application.exec();
    }
    // Does nothing if the run has already ended; it matters when the event loop was skipped or
    // left by some other way.
    EndRun();
    return exitCode;
}

void EngineRuntime::RunFrame() {
    if (quitting) {
        EndRun();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const double frameTime = std::chrono::duration<double>(now - startTime).count();
    FrameClock::BeginFrame(frameTime, frameTime - lastFrameTimeInSeconds);
    lastFrameTimeInSeconds = frameTime;

    // The order matters: posted actions run first, so the pollers see the values they set, and the
    // scene updates last with both done.
    MainThreadDispatcher::Drain();
    FrameValueObservers::PollAll();
    SceneManager::Instance().Update();

    // A quit requested during this frame ends the run here; the EndRun still queued then finds the
    // run ended and returns.
    if (quitting) {
        EndRun();
        return;
    }
    ScheduleNextFrame();
}

void EngineRuntime::ScheduleNextFrame() {
    // Frames are due at fixed steps from the previous due time, so the rate does not drift with the
    // time a frame takes; after a long stall the schedule restarts from now instead of catching up.
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(Engine::GetFrameIntervalInMillis()));
    const auto now = std::chrono::steady_clock::now();
    // With a 20 ms interval and a previous due time of 100, the new one is 120. At 105 the wait is
    // 15 ms. At 130 the wait would be negative and becomes 0, but 120 is kept, so the next frame
    // is due at 140. At 200, 120 is more than one interval behind (below 180), so the schedule
    // restarts at 200.
    nextFrameTime += interval;
    if (nextFrameTime < now - interval) {
        nextFrameTime = now;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrameTime - now);
    frameTimer.start(static_cast<int>(std::max<std::int64_t>(0, wait.count())));
}

void EngineRuntime::RequestQuit(int code) {
    // The first request wins: later ones neither change the exit code nor queue another end.
    if (quitting) {
        return;
    }
    quitting = true;
    exitCode = code;
    // The end-of-run steps run from the event loop, outside of any frame in progress.
    QMetaObject::invokeMethod(
        this, [this] { EndRun(); }, Qt::QueuedConnection);
}

void EngineRuntime::EndRun() {
    if (ended) {
        return;
    }
    ended = true;
    frameTimer.stop();
    const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    const std::int64_t frames = FrameClock::GetFrameCount();
    char summary[160];
    std::snprintf(summary, sizeof summary, "Ran %lld frames in %.1f s (%.1f frames per second)",
                  static_cast<long long>(frames), runSeconds, runSeconds > 0 ? frames / runSeconds : 0.0);
    Console::Log(summary);
    // The scene shuts down while the runtime is still current and the app still counts as playing,
    // so code in the disable and destruction steps sees a running engine.
    SceneManager::Instance().Shutdown();
    // Runs what was still waiting and what the shutdown itself posted; actions posted during this
    // call stay in the queue.
    MainThreadDispatcher::Drain();
    current = nullptr;
    Engine::SetPlaying(false);
    // Has no effect when the event loop is not running; Run returns the stored code itself.
    application.exit(exitCode);
}

void EngineRuntime::OnApplicationStateChanged(Qt::ApplicationState state) {
    // A phone app is paused when it goes to the background; losing the focus on a desktop
    // (Inactive) is not a pause.
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        SceneManager::Instance().SetPaused(true);
    } else if (state == Qt::ApplicationActive) {
        // States not named here, such as Inactive, leave the pause as it is: an app that goes from
        // Hidden to Inactive stays paused until it is Active.
        SceneManager::Instance().SetPaused(false);
    }
}

}  // namespace vocarix
