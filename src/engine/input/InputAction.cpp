/*
 * Keeps the subscribers of one input action in notification order and calls them for each firing.
 * The list is shared with the subscription handles, which reach it through weak pointers, so a
 * handle may end before or after the action does.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <exception>

#include "core/logging/Console.h"

namespace vocarix {

InputAction::InputAction(std::string name) : name(std::move(name)) {
    // ActionName is a view, so it must refer to the member; the parameter has been moved from.
    lastContext.ActionName = this->name;
}

Subscription InputAction::SubscribePerformed(int priority, Observer observer) {
    auto entry = std::make_shared<Entry>(Entry{priority, subscribers->nextOrder++, std::move(observer)});
    // Kept sorted: higher priority first, then in the order of subscription.
    auto& entries = subscribers->entries;
    // With priorities 10, 5 and 5 in the list, a new 5 goes to the end and a new 7 goes after the
    // 10.
    const auto position = std::upper_bound(entries.begin(), entries.end(), entry, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority > b->priority : a->order < b->order;
    });
    entries.insert(position, entry);
    std::weak_ptr<Subscribers> weakSubscribers = subscribers;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weakSubscribers, weakEntry] {
        auto ending = weakEntry.lock();
        if (!ending) {
            return;
        }
        // A running Perform still holds this entry in its snapshot; the flag keeps it from being
        // called there.
        ending->active = false;
        if (auto owner = weakSubscribers.lock()) {
            std::erase(owner->entries, ending);
        }
    });
}

void InputAction::CancelNotifyForThisFrame() {
    if (notificationDepth > 0) {
        notificationCanceled = true;
    }
}

std::size_t InputAction::GetSubscriberCount() const {
    return subscribers->entries.size();
}

void InputAction::Perform(InputActionContext context) {
    context.ActionName = name;
    lastContext = context;
    // Subscribers may subscribe or end subscriptions while notified: walk a snapshot.
    const std::vector<std::shared_ptr<Entry>> receivers = subscribers->entries;
    // A handler may fire the action again. Saving the flag confines a cancel in the inner firing
    // to that firing.
    const bool outerCanceled = notificationCanceled;
    notificationCanceled = false;
    ++notificationDepth;
    for (const auto& entry : receivers) {
        if (notificationCanceled) {
            break;
        }
        if (!entry->active) {
            continue;
        }
        try {
            entry->observer(context);
        } catch (const std::exception& exception) {
            Console::LogError("A handler of the input action " + name + " failed");
            Console::LogException(exception);
        }
    }
    --notificationDepth;
    notificationCanceled = outerCanceled;
}

}  // namespace vocarix
