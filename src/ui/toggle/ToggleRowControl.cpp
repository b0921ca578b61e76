/*
 * Turns a left press on the row, followed by a release inside it, into a click on the toggle. An
 * event filter sees both events, and isPressed carries the state from one to the other. The
 * toggle's own click() does the switching.
 */
#include "ui/toggle/ToggleRowControl.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace vocarix {

ToggleRowControl::ToggleRowControl(QWidget& row, QAbstractButton& toggle) : row(&row), toggle(&toggle) {
    row.installEventFilter(this);
}

ToggleRowControl::~ToggleRowControl() {
    // Null when the row was destroyed first.
    if (row) {
        row->removeEventFilter(this);
    }
}

bool ToggleRowControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != row || !toggle) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A quick second tap arrives as a double click: it toggles again, as on the toggle.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && toggle->isEnabled()) {
                isPressed = true;
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease: {
            auto* mouseEvent = static_cast<QMouseEvent*>(event);
            if (mouseEvent->button() != Qt::LeftButton || !isPressed) {
                return false;
            }
            isPressed = false;
            // The toggle may have been disabled since the press, so it is checked again. A release
            // outside the row is consumed without a click.
            if (row->rect().contains(mouseEvent->position().toPoint()) && toggle->isEnabled()) {
                // The same focus a tap on the toggle would give it.
                if ((toggle->focusPolicy() & Qt::ClickFocus) != 0) {
                    toggle->setFocus(Qt::MouseFocusReason);
                }
                toggle->click();
            }
            return true;
        }
        // A row hidden during a press may miss the release, so the pending tap is dropped.
        case QEvent::Hide:
            isPressed = false;
            return false;
        default:
            return false;
    }
}

}  // namespace vocarix
