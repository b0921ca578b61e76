/*
 * Builds resumable actions as lambdas that keep their progress in their own captures. Each step
 * either runs the callback or not, and its return value tells the host when to call again. Copying
 * such an action copies its progress too.
 */
#include "core/util/ScheduledActionUtils.h"

#include <utility>

namespace vocarix {

ScheduledAction ScheduledActionUtils::ExecuteAfterDelayInSeconds(double delayInSeconds, std::function<void()> action) {
    // The first step only asks for the wait, so even with a delay of 0 the callback runs in the
    // second step.
    return ScheduledAction([delayInSeconds, action = std::move(action), waited = false]() mutable {
        if (!waited) {
            waited = true;
            return ScheduledActionWait::Seconds(delayInSeconds);
        }
        action();
        return ScheduledActionWait::Finished();
    });
}

ScheduledAction ScheduledActionUtils::ExecuteAfterDelayInFrames(int delayInFrames, std::function<void()> action) {
    return ScheduledAction([delayInFrames, action = std::move(action), frameCount = 0]() mutable {
        // With a delay of 2, the first two steps raise frameCount to 1 and 2, and the third runs
        // the callback.
        if (frameCount >= delayInFrames) {
            action();
            return ScheduledActionWait::Finished();
        }
        ++frameCount;
        return ScheduledActionWait::NextFrame();
    });
}

ScheduledAction ScheduledActionUtils::ExecuteWhenConditionIsTrue(std::function<bool()> condition,
                                                                 std::function<void()> action) {
    return ScheduledAction([condition = std::move(condition), action = std::move(action)] {
        if (condition()) {
            action();
            return ScheduledActionWait::Finished();
        }
        return ScheduledActionWait::NextFrame();
    });
}

ScheduledAction ScheduledActionUtils::ExecuteRepeatedlyInSeconds(double delayInSeconds, std::function<void()> action) {
    // Never answers Finished; the wait is requested only after the callback has returned.
    return ScheduledAction([delayInSeconds, action = std::move(action)] {
        action();
        return ScheduledActionWait::Seconds(delayInSeconds);
    });
}

}  // namespace vocarix
