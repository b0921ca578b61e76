/*
 * Turns a button's trigger into a visibility change of the container paired with it. The trigger
 * looks its container up in the map and picks show or hide by the container's current state.
 * ShowContainer then carries the choice out for the whole group.
 */
#include "ui/tabs/TabGroupControl.h"

#include <QAbstractButton>
#include <QWidget>
#include <stdexcept>

#include "engine/ui/ElementExtensions.h"

namespace vocarix {

void TabGroupControl::AddTabGroupButton(QAbstractButton& button, QWidget& controlledContainer) {
    // emplace leaves an existing pair untouched, so a refused button keeps its first container.
    if (!buttonToContainerMap.emplace(&button, &controlledContainer).second) {
        throw std::invalid_argument("The button '" + button.objectName().toStdString() +
                                    "' is in the tab group already");
    }
    subscriptions.Add(
        ElementExtensions::RegisterCallbackButtonTriggered(button, [this, &button] { OnButtonTriggered(button); }));
}

void TabGroupControl::OnButtonTriggered(QAbstractButton& button) {
    auto it = buttonToContainerMap.find(&button);
    // The QPointer turns null once its container is destroyed, while the map entry stays.
    if (it == buttonToContainerMap.end() || it->second.isNull()) {
        return;
    }
    QWidget& container = *it->second;
    if (!ElementExtensions::IsVisibleByDisplay(container)) {
        ShowContainer(&container);
    } else if (allowNoContainerVisible) {
        ShowContainer(nullptr);
    }
}

void TabGroupControl::ShowContainer(QWidget* controlledContainer) {
    if (controlledContainer != nullptr) {
        ElementExtensions::ShowByDisplay(*controlledContainer);
    }
    for (const auto& [button, container] : buttonToContainerMap) {
        // Compares containers, not buttons, so a container shared by two buttons stays visible.
        if (!container.isNull() && container.data() != controlledContainer) {
            ElementExtensions::HideByDisplay(*container);
        }
    }
}

bool TabGroupControl::IsAnyContainerVisible() const {
    for (const auto& [button, container] : buttonToContainerMap) {
        if (!container.isNull() && ElementExtensions::IsVisibleByDisplay(*container)) {
            return true;
        }
    }
    return false;
}

}  // namespace vocarix
