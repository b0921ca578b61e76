/*
 * Binds a text and a callback to the button and label that injection finds in the item's layout.
 */
#include "ui/contextmenu/ContextMenuItemControl.h"

#include <QAbstractButton>
#include <QLabel>

#include "engine/inject/Injector.h"
#include "engine/ui/ElementExtensions.h"

namespace vocarix {

ContextMenuItemControl::ContextMenuItemControl(std::string text, std::function<void()> action)
    : text(std::move(text)), action(std::move(action)) {}

void ContextMenuItemControl::Inject(Injector& injector) {
    label = &injector.GetElement<QLabel>("contextMenuLabel");
    button = &injector.GetElement<QAbstractButton>("contextMenuButton");
}

void ContextMenuItemControl::OnInjectionFinished() {
    label->setText(QString::fromStdString(text));
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*button, [this] {
        // Focus is given up before the action runs, so a focus that the action sets elsewhere is
        // kept.
        if (button->hasFocus()) {
            button->clearFocus();
        }
        if (action) {
            action();
        }
        // Comes after the action because the popup closes on this event: the action still runs
        // with the menu open.
        itemTriggeredEventStream.OnNext(true);
    }));
}

}  // namespace vocarix
