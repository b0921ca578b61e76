/*
 * Records the state of keys, mouse buttons, touches and pointer in one process-wide record. An
 * event filter on the application passes each event to Observe, which updates the record, and the
 * queries only read it. A query made before the filter exists installs it, but can report just
 * what is observed from then on.
 */
#include "engine/input/InputDeviceState.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>
#include <set>

namespace vocarix {

namespace {

// The sets and flags may be written several times for one event, since Qt hands an event to
// several receivers; repeating an update leaves the same result.
struct State {
    std::set<int> pressedKeys;
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons mouseButtons;
    std::set<int> activeTouches;
    QPointF pointerGlobalPosition;
    bool pointerSeen = false;
};

Qt::KeyboardModifiers ModifiersFromKeysImpl(const std::set<int>& keys);

State& GetState() {
    static State state;
    return state;
}

class InputDeviceFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the event travel on to its receiver.
        InputDeviceState::Observe(watched, event);
        return false;
    }
};

}  // namespace

void InputDeviceState::Observe(QObject* watched, QEvent* event) {
    State& state = GetState();
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyPress) {
                state.pressedKeys.insert(key->key());
            } else if (!key->isAutoRepeat()) {
                state.pressedKeys.erase(key->key());
            }
            state.modifiers = ModifiersFromKeysImpl(state.pressedKeys) | key->modifiers();
            // A release drops the event's own flags and counts just the keys still held. With
            // Shift and Control down, releasing Shift leaves Control.
            if (event->type() == QEvent::KeyRelease) {
                state.modifiers = ModifiersFromKeysImpl(state.pressedKeys);
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            if (!watched->isWidgetType() && !watched->isWindowType()) {
                break;
            }
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt reports the buttons as they are after the event, so a release needs no case of
            // its own.
            state.mouseButtons = mouse->buttons();
            // The event's flags add modifiers whose key press was not observed, for example one
            // pressed while another application had the focus.
            state.modifiers = ModifiersFromKeysImpl(state.pressedKeys) | mouse->modifiers();
            state.pointerGlobalPosition = mouse->globalPosition();
            state.pointerSeen = true;
            break;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(event);
            for (const QEventPoint& point : touch->points()) {
                // A cancel ends each listed touch, whatever state its point reports.
                if (point.state() == QEventPoint::Released || event->type() == QEvent::TouchCancel) {
                    state.activeTouches.erase(point.id());
                } else {
                    state.activeTouches.insert(point.id());
                }
            }
            // The touch sequence is over, so ids whose release was not seen are dropped too;
            // otherwise ActiveTouchCount would stay above zero.
            if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
                state.activeTouches.clear();
            }
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Releases that happen elsewhere never reach us.
            state.pressedKeys.clear();
            state.modifiers = Qt::NoModifier;
            state.mouseButtons = Qt::NoButton;
            state.activeTouches.clear();
            break;
        default:
            break;
    }
}

namespace {

Qt::KeyboardModifiers ModifiersFromKeysImpl(const std::set<int>& keys) {
    Qt::KeyboardModifiers modifiers;
    if (keys.count(Qt::Key_Shift) > 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if (keys.count(Qt::Key_Control) > 0) {
        modifiers |= Qt::ControlModifier;
    }
    // AltGr counts as Alt.
    if (keys.count(Qt::Key_Alt) > 0 || keys.count(Qt::Key_AltGr) > 0) {
        modifiers |= Qt::AltModifier;
    }
    return modifiers;
}

}  // namespace

void InputDeviceState::EnsureTracking() {
    // The filter is a child of the application and dies with it. The QPointer then turns null, so
    // a later application object gets a new filter; without an application nothing is installed.
    static QPointer<InputDeviceFilter> filter;
    if (filter.isNull() && qApp != nullptr) {
        filter = new InputDeviceFilter();
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

bool InputDeviceState::IsAnyKeyPressed() {
    EnsureTracking();
    return !GetState().pressedKeys.empty();
}

bool InputDeviceState::IsShiftPressed() {
    EnsureTracking();
    return GetState().modifiers.testFlag(Qt::ShiftModifier);
}

bool InputDeviceState::IsControlPressed() {
    EnsureTracking();
    return GetState().modifiers.testFlag(Qt::ControlModifier);
}

bool InputDeviceState::IsAltPressed() {
    EnsureTracking();
    return GetState().modifiers.testFlag(Qt::AltModifier);
}

bool InputDeviceState::IsAnyMouseButtonPressed() {
    EnsureTracking();
    return GetState().mouseButtons != Qt::NoButton;
}

int InputDeviceState::ActiveTouchCount() {
    EnsureTracking();
    return static_cast<int>(GetState().activeTouches.size());
}

bool InputDeviceState::HasMouse() {
    EnsureTracking();
    // One observed mouse event is enough and spares the search through the system's devices.
    if (GetState().pointerSeen) {
        return true;
    }
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (device->type() == QInputDevice::DeviceType::Mouse) {
            return true;
        }
    }
    return false;
}

bool InputDeviceState::HasKeyboard() {
    // Every platform Qt runs on here delivers key events (a phone's back key included).
    return true;
}

QPointF InputDeviceState::GetPointerGlobalPosition() {
    EnsureTracking();
    // Until a mouse event has been observed, the system's cursor position stands in.
    return GetState().pointerSeen ? GetState().pointerGlobalPosition : QPointF(QCursor::pos());
}

// The filter stays installed, so tracking goes on from an empty state.
void InputDeviceState::Reset() {
    GetState() = State{};
}

}  // namespace vocarix
