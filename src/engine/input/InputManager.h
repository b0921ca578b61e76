#pragma once

#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

class QEvent;
class QObject;

namespace vocarix {

class InputEventFilter;

// The input-action facility: the named actions of R::InputActions fired from Qt's keyboard, mouse,
// wheel and touch events, and the state of those devices. One instance for the whole run
// (Instance()); it watches every input event of the application once a QApplication exists.
//
// The default bindings:
//   vocarix/back               Escape, the Android back key, the mouse's back button
//   ui/cancel                  Escape
//   ui/submit                  Return, Enter (Space is left to Qt's own buttons)
//   ui/navigate                arrow keys (auto-repeating)
//   ui/click / rightClick / middleClick   mouse buttons pressed and released; ui/click also the first finger
//   ui/point                   mouse and first-finger movement
//   ui/scrollWheel             mouse wheel
//   vocarix/openContextMenu    right mouse button, the Menu key, a long press (left button or one finger held still)
//   vocarix/closeContextMenu   any mouse button or finger pressed
//   vocarix/anyKeyboardModifier, vocarix/anyKeyboardModifierPressedOrReleased   Shift, Ctrl, Alt, Meta
//
// Actions fire while Qt delivers the event, before the widgets below see it. Each input event is
// taken once, however many widgets it passes through; events a program sends itself (not
// spontaneous) are not input. Main thread only.
class InputManager {
public:
    // A press that moves more than this is a drag, no long press.
    static constexpr double LongPressMoveToleranceInPx = 5.0;
    static constexpr double DefaultLongPressDurationInSeconds = 0.5;

    static InputManager& Instance();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;
    ~InputManager();

    // The action of that name; std::invalid_argument naming it for a name that is no action.
    InputAction& GetInputAction(std::string_view name);
    // Replaces the bindings of an action.
    void SetBindings(std::string_view actionName, std::vector<InputBinding> bindings);
    const std::vector<InputBinding>& GetBindings(std::string_view actionName) const;

    double GetLongPressDurationInSeconds() const { return longPressDurationInSeconds; }
    void SetLongPressDurationInSeconds(double seconds) { longPressDurationInSeconds = seconds; }

    // Device state, as the events so far left it.
    bool IsKeyHeld(int key) const { return heldKeys.contains(key); }
    bool IsAnyKeyHeld() const { return !heldKeys.empty(); }
    bool IsShiftHeld() const;
    bool IsControlHeld() const;
    bool IsAltHeld() const;
    bool IsAnyKeyboardModifierHeld() const { return IsShiftHeld() || IsControlHeld() || IsAltHeld() || IsMetaHeld(); }
    bool IsMouseButtonHeld(int button) const { return heldMouseButtons.contains(button); }
    bool IsAnyMouseButtonHeld() const { return !heldMouseButtons.empty(); }
    int GetActiveTouchCount() const { return static_cast<int>(activeTouches.size()); }
    // Whether a mouse or a finger has given a position yet, and the last one (global logical pixels).
    bool HasPointerPosition() const { return hasPointerPosition; }
    QPointF GetPointerPosition() const { return pointerPosition; }
    // Whether the key or mouse button went down or up in the current frame (FrameClock).
    bool WasKeyPressedOrReleasedInThisFrame(int key) const;
    bool WasMouseButtonPressedOrReleasedInThisFrame(int button) const;

    // Takes one event into account now (idempotent: each input event counts once). Other
    // application-wide filters that read the device state while handling an input event call it
    // first, since Qt runs the filter installed last first.
    void Observe(QObject* receiver, QEvent* event) { HandleEvent(receiver, event); }

    // Forgets the held keys, buttons and touches (the window lost the focus; tests start clean).
    void ReleaseAll();
    // Default bindings and a clean device state; subscriptions stay.
    void ResetForTests();

private:
    friend class InputEventFilter;
    InputManager();

    void EnsureEventFilter();
    // Handles one input event; false for events that are no input or were taken before.
    void HandleEvent(QObject* receiver, QEvent* event);
    void HandleKey(int key, bool pressed, bool autoRepeat);
    void HandleMouseButton(int button, bool pressed, QPointF position);
    void HandlePointerMove(QPointF position);
    void HandleTouch(QEvent* event);
    void HandleWheel(QPointF turnInNotches);
    void StartLongPress(QPointF position);
    void CancelLongPress();
    void OnLongPressTimeout();
    void SetPointerPosition(QPointF position);
    void FireModifierChange();
    bool IsMetaHeld() const;

    // Fires every action that has a binding of the kind and code.
    void Fire(EInputBindingKind kind, int code, InputActionContext context);

    std::map<std::string, std::unique_ptr<InputAction>, std::less<>> actions;
    std::map<std::string, std::vector<InputBinding>, std::less<>> bindings;
    QPointer<InputEventFilter> eventFilter;

    std::set<int> heldKeys;
    std::set<int> heldMouseButtons;
    std::map<int, QPointF> activeTouches;
    int primaryTouchId = -1;
    std::map<int, std::int64_t> keyChangeFrames;
    std::map<int, std::int64_t> mouseButtonChangeFrames;
    QPointF pointerPosition;
    bool hasPointerPosition = false;

    double longPressDurationInSeconds = DefaultLongPressDurationInSeconds;
    bool longPressArmed = false;
    QPointF longPressStart;
};

}  // namespace vocarix
