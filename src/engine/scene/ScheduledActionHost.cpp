/*
 * Steps scheduled actions along with the frame clock. Starting an action lists it and runs its
 * first step at once; Update later advances those whose wait has passed, and Advance records the
 * next wait. Stopping sets an ended flag before the entry leaves the list, so a step or an Update
 * pass that is still under way can see that the action was stopped.
 */
#include "engine/scene/ScheduledActionHost.h"

#include <algorithm>
#include <exception>

#include "core/logging/Console.h"
#include "core/util/FrameClock.h"

namespace vocarix {

namespace {
// Frame times are sums of floating-point steps: a wait of 0.3 s that began at 0.1 s is over at 0.4 s.
constexpr double FrameTimeToleranceInSeconds = 1e-9;
}  // namespace

struct ScheduledActionHost::RunningAction {
    RunningAction(std::uint64_t id, ScheduledAction action) : id(id), action(std::move(action)) {}

    std::uint64_t id;
    ScheduledAction action;
    bool ended = false;
    // The wait: over in a frame later than waitBeganInFrame once waitSeconds have passed since waitBeganAt.
    std::int64_t waitBeganInFrame = 0;
    double waitBeganAt = 0.0;
    double waitSeconds = 0.0;
};

ScheduledActionHost::ScheduledActionHost() = default;

ScheduledActionHost::~ScheduledActionHost() {
    StopAllScheduledActions();
}

ScheduledActionHandle ScheduledActionHost::StartScheduledAction(ScheduledAction action) {
    // Counting starts at 1, which leaves 0 for the default handle that names no action.
    auto running = std::make_shared<RunningAction>(++lastId, std::move(action));
    // Listed before its first step, so that a step calling StopAllScheduledActions reaches this
    // action too; the local shared_ptr keeps it alive if the list lets go of it.
    runningActions.push_back(running);
    Advance(running);
    DropEnded();
    return ScheduledActionHandle(running->id);
}

void ScheduledActionHost::StopScheduledAction(ScheduledActionHandle handle) {
    for (const auto& running : runningActions) {
        if (running->id == handle.id) {
            running->ended = true;
        }
    }
    DropEnded();
}

void ScheduledActionHost::StopAllScheduledActions() {
    for (const auto& running : runningActions) {
        // Flagged before the list is cleared, because the snapshot in Update may still hold the
        // action and skips it by this flag.
        running->ended = true;
    }
    runningActions.clear();
}

bool ScheduledActionHost::IsRunning(ScheduledActionHandle handle) const {
    return std::any_of(runningActions.begin(), runningActions.end(),
                       [&](const auto& running) { return running->id == handle.id && !running->ended; });
}

std::size_t ScheduledActionHost::GetRunningCount() const {
    return static_cast<std::size_t>(std::count_if(runningActions.begin(), runningActions.end(),
                                                  [](const auto& running) { return !running->ended; }));
}

void ScheduledActionHost::Update() {
    const std::int64_t frame = FrameClock::GetFrameCount();
    const double now = FrameClock::GetFrameTimeInSeconds();
    // Steps may start and stop actions: walk a snapshot, and keep each action alive while it runs.
    const std::vector<std::shared_ptr<RunningAction>> snapshot = runningActions;
    for (const auto& running : snapshot) {
        if (running->ended || frame <= running->waitBeganInFrame) {
            continue;
        }
        // A wait of 0.5 s begun at 2.0 s is not over in a frame at 2.4 s but is in one at 2.6 s.
        // The next wait then counts from 2.6 s, so the overshoot is not made up.
        if (now - running->waitBeganAt + FrameTimeToleranceInSeconds >= running->waitSeconds) {
            Advance(running);
        }
    }
    DropEnded();
}

void ScheduledActionHost::OnDestroy() {
    StopAllScheduledActions();
}

void ScheduledActionHost::Advance(const std::shared_ptr<RunningAction>& running) {
    // Finished is the starting value, so a step that throws ends in the Finished case below and is
    // flagged as ended.
    ScheduledActionWait wait = ScheduledActionWait::Finished();
    try {
        wait = running->action.Advance();
    } catch (const std::exception& exception) {
        Console::LogError("A scheduled action failed and was stopped");
        Console::LogException(exception);
    } catch (...) {
        Console::LogError("A scheduled action failed with an unknown exception and was stopped");
    }
    if (running->ended) {
        return;  // stopped by its own step
    }
    running->waitBeganInFrame = FrameClock::GetFrameCount();
    running->waitBeganAt = FrameClock::GetFrameTimeInSeconds();
    switch (wait.GetKind()) {
        case ScheduledActionWait::EKind::NextFrame:
            running->waitSeconds = 0.0;
            break;
        case ScheduledActionWait::EKind::Seconds:
            running->waitSeconds = wait.GetSeconds();
            break;
        case ScheduledActionWait::EKind::Finished:
            running->ended = true;
            break;
    }
}

void ScheduledActionHost::DropEnded() {
    std::erase_if(runningActions, [](const auto& running) { return running->ended; });
}

}  // namespace vocarix
