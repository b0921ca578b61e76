#include "engine/input/InputUtils.h"

#include <QWidget>

#include "engine/input/InputDeviceState.h"
#include "engine/ui/PanelHelper.h"

namespace vocarix {

EKeyboardModifier InputUtils::GetCurrentKeyboardModifier() {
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

bool InputUtils::AnyKeyboardButtonPressed() {
    return InputDeviceState::HasKeyboard() && InputDeviceState::IsAnyKeyPressed();
}

bool InputUtils::AnyMouseButtonPressed() {
    return InputDeviceState::HasMouse() && InputDeviceState::IsAnyMouseButtonPressed();
}

bool InputUtils::AnyTouchscreenPressed() {
    return InputDeviceState::ActiveTouchCount() > 0;
}

bool InputUtils::IsKeyboardShiftPressed() {
    return InputDeviceState::HasKeyboard() && InputDeviceState::IsShiftPressed();
}

bool InputUtils::IsKeyboardControlPressed() {
    return InputDeviceState::HasKeyboard() && InputDeviceState::IsControlPressed();
}

bool InputUtils::IsKeyboardAltPressed() {
    return InputDeviceState::HasKeyboard() && InputDeviceState::IsAltPressed();
}

bool InputUtils::IsAnyKeyboardModifierPressed() {
    return IsKeyboardShiftPressed() || IsKeyboardControlPressed() || IsKeyboardAltPressed();
}

QPointF InputUtils::GetMousePosition(const PanelHelper& panelHelper) {
    QWidget* panel = panelHelper.GetPanel();
    if (!InputDeviceState::HasMouse() || panel == nullptr) {
        return {0.0, 0.0};
    }
    QWidget* window = panel->window();
    const QPointF inWindow = window->mapFromGlobal(InputDeviceState::GetPointerGlobalPosition());
    const double ratio = window->devicePixelRatioF();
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
    const QPointF inWindowFromTop(screen.x() / ratio, window->height() - screen.y() / ratio);
    const QPointF fromTop = inWindowFromTop - panel->mapTo(window, QPointF(0.0, 0.0));
    if (invertY) {
        return fromTop;
    }
    return {fromTop.x(), panelHelper.GetScreenSizeInPanelCoordinates().height() - fromTop.y()};
}

bool InputUtils::IsPointerOverElement(const QWidget& element, const PanelHelper& panelHelper) {
    const QPointF pointer = GetPointerPositionInPanelCoordinates(panelHelper, true);
    const QRectF bound = panelHelper.GetWorldBound(element);
    return pointer.x() >= bound.left() && pointer.x() <= bound.right() && pointer.y() >= bound.top() &&
           pointer.y() <= bound.bottom();
}

}  // namespace vocarix
