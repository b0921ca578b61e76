#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/reactive/Subscription.h"
#include "engine/input/InputActionContext.h"

namespace vocarix {

// A named input action ("vocarix/back") of the input-action facility. Subscribers are notified of
// each firing in the order of their priority, higher first, and in the order they subscribed within
// one priority. A subscriber may stop the notification of those after it for the current firing
// (CancelNotifyForThisFrame): a control that handles the back action keeps lower-priority handlers
// such as leaving the screen from reacting. Main thread only.
class InputAction {
public:
    using Observer = std::function<void(const InputActionContext&)>;

    explicit InputAction(std::string name);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& GetName() const { return name; }

    // Subscribes to every firing of the action; the subscription ends with the handle.
    [[nodiscard]] Subscription SubscribePerformed(int priority, Observer observer);
    // Called by a subscriber during a notification: the subscribers after it are not notified of
    // this firing. Outside a notification it does nothing.
    void CancelNotifyForThisFrame();

    // The last value the action fired with (a held button reads 1 until it is released).
    const InputActionContext& GetLastContext() const { return lastContext; }
    float ReadValue() const { return lastContext.Value; }
    bool IsPressed() const { return lastContext.IsPressedButton(); }
    std::size_t GetSubscriberCount() const;

    // Fires the action: called by the input manager for the events bound to it, and by tests.
    void Perform(InputActionContext context);

private:
    struct Entry {
        int priority;
        std::uint64_t order;
        Observer observer;
        bool active = true;
    };

    // Shared with the subscription handles, which may outlive the action.
    struct Subscribers {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextOrder = 0;
    };

    std::string name;
    std::shared_ptr<Subscribers> subscribers = std::make_shared<Subscribers>();
    InputActionContext lastContext;
    int notificationDepth = 0;
    bool notificationCanceled = false;
};

}  // namespace vocarix
