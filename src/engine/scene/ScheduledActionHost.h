#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/util/ScheduledAction.h"
#include "engine/scene/Component.h"

namespace vocarix {

// Identifies a scheduled action started on a host; a default handle names none.
class ScheduledActionHandle {
public:
    ScheduledActionHandle() = default;
    bool IsValid() const { return id != 0; }
    bool operator==(const ScheduledActionHandle&) const = default;

private:
    friend class ScheduledActionHost;
    explicit ScheduledActionHandle(std::uint64_t id) : id(id) {}
    std::uint64_t id = 0;
};

// Runs scheduled actions from the frame loop. Starting an action runs its first step at once; from
// then on the host's frame update advances it whenever its wait is over: a wait for the next frame
// ends in the next frame update, a wait of some seconds in the first frame update at which at least
// that many seconds of the frame clock (FrameClock) have passed since the wait began. A wait never
// ends within the frame it began in. Finished actions are dropped; a stopped one is never advanced
// again; an action whose step throws is logged and dropped. While the host's object is inactive its
// actions pause; when the host is destroyed they end without running.
//
// Add a host to the scene object whose lifetime the work belongs to (for example the layout's
// object): SceneObjectUtils::GetOrAddComponent<ScheduledActionHost>(object). Main thread only.
class ScheduledActionHost : public Component {
public:
    ScheduledActionHost();
    ~ScheduledActionHost() override;

    ScheduledActionHandle StartScheduledAction(ScheduledAction action);
    // Stopping an action that has finished or was stopped already does nothing.
    void StopScheduledAction(ScheduledActionHandle handle);
    void StopAllScheduledActions();
    bool IsRunning(ScheduledActionHandle handle) const;
    std::size_t GetRunningCount() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct RunningAction;

    // Runs one step and records the wait it asks for.
    void Advance(const std::shared_ptr<RunningAction>& running);
    void DropEnded();

    std::vector<std::shared_ptr<RunningAction>> runningActions;
    std::uint64_t lastId = 0;
};

}  // namespace vocarix
