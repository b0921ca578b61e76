#pragma once

#include <functional>
#include <string>

#include "core/reactive/Subject.h"
#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"

class QAbstractButton;
class QLabel;

namespace vocarix {

// One entry of a context menu: a button with a label. Triggering it runs the action and reports it.
class ContextMenuItemControl : public INeedInjection, public IInjectionFinishedListener {
public:
    ContextMenuItemControl(std::string text, std::function<void()> action);

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    Subject<bool>& ItemTriggeredEventStream() { return itemTriggeredEventStream; }
    QAbstractButton& GetButton() const { return *button; }
    QLabel& GetLabel() const { return *label; }

private:
    std::string text;
    std::function<void()> action;
    QLabel* label = nullptr;
    QAbstractButton* button = nullptr;
    Subject<bool> itemTriggeredEventStream;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
