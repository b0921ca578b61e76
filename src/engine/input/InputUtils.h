#pragma once

#include <QPointF>

class QWidget;

namespace vocarix {

class PanelHelper;

enum class EKeyboardModifier {
    None = 0,
    Ctrl = 1,
    Shift = 2,
    Alt = 3,
    CtrlShift = 4,
    CtrlAlt = 5,
    ShiftAlt = 6,
    CtrlShiftAlt = 7
};

// Queries of the keyboard, mouse, touch and pointer state, as the input-action facility
// (InputManager) has followed it.
class InputUtils {
public:
    static constexpr float DoubleClickThresholdInSeconds = 0.3f;
    static constexpr float DragDistanceThresholdInPx = 5.0f;

    static bool HasKeyboard();
    // Whether a mouse has been seen (a pointer event, or a pointing device in the system).
    static bool HasMouse();
    // A mouse, or a finger on the touch screen.
    static bool HasPointer();

    static EKeyboardModifier GetCurrentKeyboardModifier();
    // The input action "vocarix/anyKeyboardModifier" reads above 0.
    static bool AnyKeyboardModifierPressed();
    static bool AnyKeyboardOrMouseOrTouchPressed();
    static bool AnyKeyboardButtonPressed();
    static bool AnyMouseButtonPressed();
    static bool AnyTouchscreenPressed();
    static bool IsKeyboardShiftPressed();
    static bool IsKeyboardControlPressed();
    static bool IsKeyboardAltPressed();
    static bool IsAnyKeyboardModifierPressed();
    // The key (a Qt::Key) or mouse button (a Qt::MouseButton) went down or up in this frame.
    static bool WasPressedOrReleasedInThisFrame(int keyOrMouseButton, bool isMouseButton);

    // The pointer's last position in global (desktop) logical coordinates; the cursor's before any.
    static QPointF GetPointerGlobalPosition();

    // The pointer in screen pixels (y from the bottom of the panel's window); (0, 0) without a mouse
    // or a finger.
    static QPointF GetMousePosition(const PanelHelper& panelHelper);
    // The pointer in layout coordinates; with invertY, y is measured from the top.
    static QPointF GetPointerPositionInPanelCoordinates(const PanelHelper& panelHelper, bool invertY);
    // The pointer (layout coordinates, y from the top) lies inside the element's rectangle, edges included.
    static bool IsPointerOverElement(const QWidget& element, const PanelHelper& panelHelper);
};

}  // namespace vocarix
