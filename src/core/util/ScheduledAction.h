#pragma once

#include <functional>
#include <utility>

namespace vocarix {

// What a scheduled action asks for after one step: to be advanced again in the next frame, to be
// advanced again once some seconds of the frame clock have passed, or nothing more (finished).
class ScheduledActionWait {
public:
    enum class EKind { NextFrame, Seconds, Finished };

    static ScheduledActionWait NextFrame() { return ScheduledActionWait(EKind::NextFrame, 0.0); }
    // A negative or NaN number of seconds waits for the next frame only; an infinite one forever.
    static ScheduledActionWait Seconds(double seconds) {
        return ScheduledActionWait(EKind::Seconds, seconds >= 0.0 ? seconds : 0.0);
    }
    static ScheduledActionWait Finished() { return ScheduledActionWait(EKind::Finished, 0.0); }

    EKind GetKind() const { return kind; }
    double GetSeconds() const { return seconds; }

private:
    ScheduledActionWait(EKind kind, double seconds) : kind(kind), seconds(seconds) {}
    EKind kind;
    double seconds;
};

// Work that happens later on the main thread, written as a resumable step function with its own
// state: each call does some work and answers how long to wait before the next call. A host
// (ScheduledActionHost in the engine) runs the first step when the action is started and the next
// ones from the frame loop. ScheduledActionUtils builds the common ones.
class ScheduledAction {
public:
    using StepFunction = std::function<ScheduledActionWait()>;

    explicit ScheduledAction(StepFunction step) : step(std::move(step)) {}

    // Runs one step. Exceptions of the step reach the caller (the host logs them and drops the action).
    ScheduledActionWait Advance() { return step ? step() : ScheduledActionWait::Finished(); }

private:
    StepFunction step;
};

}  // namespace vocarix
