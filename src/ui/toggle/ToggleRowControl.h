#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace vocarix {

// Makes a row that holds a toggle and its label one touch target: a tap anywhere on the row toggles,
// as a tap on the toggle itself does, so a small switch is as easy to hit as the whole row. The
// toggle keeps its own presses and the keyboard focus; the row takes only the presses that nothing
// inside it took (the label, the margins, the space around the switch).
class ToggleRowControl : public QObject {
public:
    ToggleRowControl(QWidget& row, QAbstractButton& toggle);
    ~ToggleRowControl() override;
    ToggleRowControl(const ToggleRowControl&) = delete;
    ToggleRowControl& operator=(const ToggleRowControl&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> row;
    QPointer<QAbstractButton> toggle;
    // A tap toggles on release, and only when it was pressed on the row too (a finger that slides
    // onto the row from elsewhere does not toggle).
    bool isPressed = false;
};

}  // namespace vocarix
