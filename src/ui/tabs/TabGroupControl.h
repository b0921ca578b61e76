#pragma once

#include <map>

#include <QPointer>

#include "core/reactive/Subscription.h"

class QAbstractButton;
class QWidget;

namespace vocarix {

// Pairs buttons with content containers: triggering a button shows its container and hides every
// other container of the group (by display). Several buttons may control one container. The group
// neither reads nor changes how the buttons look.
class TabGroupControl {
public:
    TabGroupControl() = default;
    TabGroupControl(const TabGroupControl&) = delete;
    TabGroupControl& operator=(const TabGroupControl&) = delete;

    // Changes no visibility: the owner calls ShowContainer once all pairs are added. A button that
    // is in the group already raises std::invalid_argument and gets no second handler.
    void AddTabGroupButton(QAbstractButton& button, QWidget& controlledContainer);
    void OnButtonTriggered(QAbstractButton& button);

    // Shows the container (also one outside the group) and hides every other container of the group;
    // null hides them all.
    void ShowContainer(QWidget* controlledContainer);
    void HideAllContainers() { ShowContainer(nullptr); }

    bool IsAnyContainerVisible() const;
    bool GetAllowNoContainerVisible() const { return allowNoContainerVisible; }
    // When true, triggering the button of the visible container hides it.
    void SetAllowNoContainerVisible(bool allow) { allowNoContainerVisible = allow; }

private:
    std::map<QAbstractButton*, QPointer<QWidget>> buttonToContainerMap;
    CompositeSubscription subscriptions;
    bool allowNoContainerVisible = false;
};

}  // namespace vocarix
