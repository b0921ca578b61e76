#pragma once

#include <QPointF>

class QEvent;
class QObject;

namespace vocarix {

// What the keyboard, the mouse and the touch screen are doing right now, followed from the input
// events the application receives (one application-wide event filter, installed on first use).
// Qt's own modifier and button queries follow only events that come through the window system;
// this follows every event a widget receives. Main thread only.
class InputDeviceState {
public:
    // Installs the event filter (idempotent). The engine calls it at start-up; the queries call it too.
    static void EnsureTracking();

    static bool IsAnyKeyPressed();
    static bool IsShiftPressed();
    static bool IsControlPressed();
    static bool IsAltPressed();
    static bool IsAnyMouseButtonPressed();
    static int ActiveTouchCount();
    // Whether a mouse has been seen (a pointer event, or a pointing device in the system).
    static bool HasMouse();
    static bool HasKeyboard();
    // The pointer's last position in global (desktop) logical coordinates.
    static QPointF GetPointerGlobalPosition();

    // Follows one event (idempotent). Other application-wide filters that read the state while
    // handling an input event call it first: Qt runs the filter installed last first.
    static void Observe(QObject* watched, QEvent* event);

    // Forgets everything (tests).
    static void Reset();
};

}  // namespace vocarix
