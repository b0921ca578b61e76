#pragma once

#include <functional>

#include "core/util/ScheduledAction.h"

namespace vocarix {

// Builds the scheduled actions the screens need; each is started on a host, which runs its first
// step at once and the following ones from the frame loop, all on the main thread.
class ScheduledActionUtils {
public:
    // Waits the seconds, then runs the action once.
    static ScheduledAction ExecuteAfterDelayInSeconds(double delayInSeconds, std::function<void()> action);
    // Runs the action delayInFrames frame updates after the start; with 0 or less during the start.
    static ScheduledAction ExecuteAfterDelayInFrames(int delayInFrames, std::function<void()> action);
    // Asks the condition during the start and then once per frame; runs the action once, the first
    // time the condition is true.
    static ScheduledAction ExecuteWhenConditionIsTrue(std::function<bool()> condition, std::function<void()> action);
    // Runs the action during the start and then every delayInSeconds, until the host stops it.
    static ScheduledAction ExecuteRepeatedlyInSeconds(double delayInSeconds, std::function<void()> action);
};

}  // namespace vocarix
