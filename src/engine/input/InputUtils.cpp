/*
 * Answers questions about keys, buttons, touches and the pointer from the state held by the one
 * InputManager, keeping none of its own, so an answer is as fresh as the last event the manager
 * took. The pointer questions build on each other: the desktop position becomes window pixels
 * counted from the bottom, then layout units relative to the panel, then a hit test against an
 * element's rectangle. The modifier questions come down to the held Shift, Ctrl and Alt keys,
 * except for one that reads an input action.
 */
#include "engine/input/InputUtils.h"

#include <QCursor>
#include <QInputDevice>
#include <QWidget>

#include "engine/input/InputActions.h"
#include "engine/input/InputManager.h"
#include "engine/ui/PanelHelper.h"

namespace vocarix {

namespace {

InputManager& Devices() {
    return InputManager::Instance();
}

}  // namespace

EKeyboardModifier InputUtils::GetCurrentKeyboardModifier() {
    // The larger combinations must be tested first: with Ctrl and Shift held, an earlier test for
    // Ctrl alone would return Ctrl instead of CtrlShift. Meta is not looked at, so Meta alone
    // gives None.
    const bool ctrl = IsKeyboardControlPressed();
    const bool shift = IsKeyboardShiftPressed();
    const bool alt = IsKeyboardAltPressed();
    if (ctrl && shift && alt) {
        return EKeyboardModifier::CtrlShiftAlt;
    }
    if (ctrl && shift) {
        return EKeyboardModifier::CtrlShift;
    }
    if (ctrl && alt) {
        return EKeyboardModifier::CtrlAlt;
    }
    if (shift && alt) {
        return EKeyboardModifier::ShiftAlt;
    }
    if (ctrl) {
        return EKeyboardModifier::Ctrl;
    }
    if (shift) {
        return EKeyboardModifier::Shift;
    }
    if (alt) {
        return EKeyboardModifier::Alt;
    }
    return EKeyboardModifier::None;
}

bool InputUtils::AnyKeyboardOrMouseOrTouchPressed() {
    return AnyKeyboardButtonPressed() || AnyMouseButtonPressed() || AnyTouchscreenPressed();
}

bool InputUtils::HasKeyboard() {
    // Every platform Qt runs on here delivers key events (a phone's back key included).
    return true;
}

bool InputUtils::HasMouse() {
    // A position already received settles the answer without a walk through Qt's device list.
    if (Devices().HasPointerPosition()) {
        return true;
    }
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (device->type() == QInputDevice::DeviceType::Mouse) {
            return true;
        }
    }
    return false;
}

bool InputUtils::HasPointer() {
    return HasMouse() || Devices().GetActiveTouchCount() > 0;
}

bool InputUtils::AnyKeyboardButtonPressed() {
    return HasKeyboard() && Devices().IsAnyKeyHeld();
}

bool InputUtils::AnyMouseButtonPressed() {
    // Only these three buttons count; a side button held alone gives false.
    return HasMouse() && (Devices().IsMouseButtonHeld(Qt::LeftButton) || Devices().IsMouseButtonHeld(Qt::RightButton) ||
                          Devices().IsMouseButtonHeld(Qt::MiddleButton));
}

bool InputUtils::AnyTouchscreenPressed() {
    return Devices().GetActiveTouchCount() > 0;
}

bool InputUtils::AnyKeyboardModifierPressed() {
    // Depends on the action's bindings, which SetBindings can replace, whereas
    // IsAnyKeyboardModifierPressed asks for the held keys directly.
    return InputManager::Instance().GetInputAction(R::InputActions::vocarix_anyKeyboardModifier).ReadValue() > 0.0f;
}

bool InputUtils::IsKeyboardShiftPressed() {
    return HasKeyboard() && Devices().IsShiftHeld();
}

bool InputUtils::IsKeyboardControlPressed() {
    return HasKeyboard() && Devices().IsControlHeld();
}

bool InputUtils::IsKeyboardAltPressed() {
    return HasKeyboard() && Devices().IsAltHeld();
}

bool InputUtils::WasPressedOrReleasedInThisFrame(int keyOrMouseButton, bool isMouseButton) {
    return isMouseButton ? Devices().WasMouseButtonPressedOrReleasedInThisFrame(keyOrMouseButton)
                         : Devices().WasKeyPressedOrReleasedInThisFrame(keyOrMouseButton);
}

QPointF InputUtils::GetPointerGlobalPosition() {
    return Devices().HasPointerPosition() ? Devices().GetPointerPosition() : QPointF(QCursor::pos());
}

bool InputUtils::IsAnyKeyboardModifierPressed() {
    return IsKeyboardShiftPressed() || IsKeyboardControlPressed() || IsKeyboardAltPressed();
}

QPointF InputUtils::GetMousePosition(const PanelHelper& panelHelper) {
    QWidget* panel = panelHelper.GetPanel();
    if (!HasPointer() || panel == nullptr) {
        // The same value as a pointer in the window's bottom left corner, so a caller that must
        // tell them apart has to check HasPointer and the panel itself.
        return {0.0, 0.0};
    }
    QWidget* window = panel->window();
    const QPointF inWindow = window->mapFromGlobal(GetPointerGlobalPosition());
    const double ratio = window->devicePixelRatioF();
    // Flips y while still in logical units, then scales to device pixels. In a window 600 high
    // with ratio 2, a pointer at (100, 50) from the top left gives (200, 1100).
    return {inWindow.x() * ratio, (window->height() - inWindow.y()) * ratio};
}

QPointF InputUtils::GetPointerPositionInPanelCoordinates(const PanelHelper& panelHelper, bool invertY) {
    QWidget* panel = panelHelper.GetPanel();
    if (panel == nullptr) {
        return {0.0, 0.0};
    }
    // Screen y grows upwards; flipped into the window, then shifted to the panel.
    const QPointF screen = GetMousePosition(panelHelper);
    QWidget* window = panel->window();
    const double ratio = window->devicePixelRatioF();
    // Undoes the scaling and the flip of GetMousePosition, so both must use the same window and
    // ratio: (200, 1100) becomes (100, 50) again.
    const QPointF inWindowFromTop(screen.x() / ratio, window->height() - screen.y() / ratio);
    const QPointF fromTop = inWindowFromTop - panel->mapTo(window, QPointF(0.0, 0.0));
    if (invertY) {
        return fromTop;
    }
    // Measures y from the bottom of the panel's layout area: with a height of 500, 40 from the top
    // becomes 460.
    return {fromTop.x(), panelHelper.GetScreenSizeInPanelCoordinates().height() - fromTop.y()};
}

bool InputUtils::IsPointerOverElement(const QWidget& element, const PanelHelper& panelHelper) {
    // The y axis must run downwards here, as the test below expects top to be the smaller bound.
    const QPointF pointer = GetPointerPositionInPanelCoordinates(panelHelper, true);
    const QRectF bound = panelHelper.GetWorldBound(element);
    return pointer.x() >= bound.left() && pointer.x() <= bound.right() && pointer.y() >= bound.top() &&
           pointer.y() <= bound.bottom();
}

}  // namespace vocarix
