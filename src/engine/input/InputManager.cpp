/*
 * Turns the application's input events into firings of named actions. The event filter passes each
 * event to HandleEvent, which drops repeats of the same event and calls the handler for its
 * device. That handler updates the held keys, buttons or touches and then calls Fire, which
 * performs the actions whose bindings match. Long presses take a second path: a press arms a
 * timer, and movement, a release or another press disarms it.
 */
#include "engine/input/InputManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QLineF>
#include <stdexcept>

#include "core/util/FrameClock.h"
#include "engine/input/InputActions.h"

namespace vocarix {

namespace {

namespace Names = R::InputActions;

// Gives each action name an entry, even an empty one, because SetBindings and Fire rely on the
// bindings and the actions having the same keys. The std::less<> comparison allows lookups by
// string_view without building a string.
std::map<std::string, std::vector<InputBinding>, std::less<>> DefaultBindings() {
    using K = EInputBindingKind;
    std::map<std::string, std::vector<InputBinding>, std::less<>> defaults;
    for (std::string_view name : Names::All) {
        defaults[std::string(name)] = {};
    }
    // Escape is bound here and to ui/cancel, so one press fires both actions, ui/cancel first
    // because Fire walks the map in name order.
    defaults[std::string(Names::vocarix_back)] = {
        {K::KeyPress, Qt::Key_Escape}, {K::KeyPress, Qt::Key_Back}, {K::MouseButtonPress, Qt::BackButton}};
    defaults[std::string(Names::ui_cancel)] = {{K::KeyPress, Qt::Key_Escape}};
    defaults[std::string(Names::ui_submit)] = {{K::KeyPress, Qt::Key_Return}, {K::KeyPress, Qt::Key_Enter}};
    defaults[std::string(Names::ui_navigate)] = {{K::Navigate}};
    // Kinds without a key or button keep Code 0, which is also the code their handlers pass to
    // Fire.
    defaults[std::string(Names::ui_click)] = {{K::MouseButton, Qt::LeftButton}, {K::PrimaryTouch}};
    defaults[std::string(Names::ui_rightClick)] = {{K::MouseButton, Qt::RightButton}};
    defaults[std::string(Names::ui_middleClick)] = {{K::MouseButton, Qt::MiddleButton}};
    defaults[std::string(Names::ui_point)] = {{K::PointerPosition}};
    defaults[std::string(Names::ui_scrollWheel)] = {{K::ScrollWheel}};
    defaults[std::string(Names::vocarix_openContextMenu)] = {
        {K::MouseButtonPress, Qt::RightButton}, {K::KeyPress, Qt::Key_Menu}, {K::LongPress}};
    defaults[std::string(Names::vocarix_closeContextMenu)] = {{K::AnyPointerPress}};
    defaults[std::string(Names::vocarix_anyKeyboardModifier)] = {{K::AnyKeyboardModifier}};
    defaults[std::string(Names::vocarix_anyKeyboardModifierPressedOrReleased)] = {{K::AnyKeyboardModifier}};
    return defaults;
}

// The action name stays empty here; InputAction::Perform fills it in for each action.
InputActionContext Context(float value, QPointF vector = {}) {
    InputActionContext context;
    context.Value = value;
    context.X = static_cast<float>(vector.x());
    context.Y = static_cast<float>(vector.y());
    return context;
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta;
}

// What identifies one input event while Qt hands it from the window to the widget and on to the
// widget's parents: copies made on the way keep type, timestamp, button or key, and position.
struct EventSignature {
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    // Together with count this tells events of one type apart: key and auto-repeat flag, button
    // and held buttons, first touch id and number of points, or vertical and horizontal wheel
    // angle.
    int code = 0;
    QPointF position;
    int count = 0;
    const void* event = nullptr;  // keys are handed on as the same object

    bool operator==(const EventSignature&) const = default;
};

}  // namespace

// Watches every event of the application for the input manager; owned by the application object.
class InputEventFilter : public QObject {
public:
    // Being a child of the application object, the filter is deleted with it; the manager
    // therefore refers to it through a pointer that can turn null.
    InputEventFilter(InputManager& manager, QObject* application) : QObject(application), manager(manager) {
        longPressTimer.setSingleShot(true);
        connect(&longPressTimer, &QTimer::timeout, this, [this] { this->manager.OnLongPressTimeout(); });
        application->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        manager.HandleEvent(receiver, event);
        return false;
    }

    // Compares with the latest signature only and remembers a new one. A press delivered to the
    // window and then to a widget gives the same signature twice, so the second delivery returns
    // false.
    bool IsNew(const EventSignature& signature, EventSignature& last) {
        if (signature == last) {
            return false;
        }
        last = signature;
        return true;
    }

    InputManager& manager;
    QTimer longPressTimer;
    // One signature per device, so that a mouse event arriving between two deliveries of a key
    // event does not make the second look new.
    EventSignature lastKey;
    EventSignature lastPointer;
    EventSignature lastTouch;
    EventSignature lastWheel;
};

InputManager& InputManager::Instance() {
    static InputManager instance;
    // Checked on each call, so a manager first used before the application object exists gets its
    // filter on a later call.
    instance.EnsureEventFilter();
    return instance;
}

InputManager::InputManager() {
    for (std::string_view name : Names::All) {
        actions.emplace(std::string(name), std::make_unique<InputAction>(std::string(name)));
    }
    bindings = DefaultBindings();
}

InputManager::~InputManager() {
    // If the application has already deleted the filter, the pointer is null and the delete does
    // nothing.
    delete eventFilter.data();
}

void InputManager::EnsureEventFilter() {
    if (eventFilter.isNull() && QCoreApplication::instance() != nullptr) {
        eventFilter = new InputEventFilter(*this, QCoreApplication::instance());
    }
}

InputAction& InputManager::GetInputAction(std::string_view name) {
    const auto found = actions.find(name);
    if (found == actions.end()) {
        throw std::invalid_argument("No input action named '" + std::string(name) + "'");
    }
    return *found->second;
}

void InputManager::SetBindings(std::string_view actionName, std::vector<InputBinding> newBindings) {
    // Called for its exception: an unknown name throws here, before the result of find is
    // dereferenced.
    GetInputAction(actionName);
    bindings.find(actionName)->second = std::move(newBindings);
}

// The reference is to the live list, so a later SetBindings for the same action changes what it
// shows.
const std::vector<InputBinding>& InputManager::GetBindings(std::string_view actionName) const {
    const auto found = bindings.find(actionName);
    if (found == bindings.end()) {
        throw std::invalid_argument("No input action named '" + std::string(actionName) + "'");
    }
    return found->second;
}

bool InputManager::IsShiftHeld() const {
    return heldKeys.contains(Qt::Key_Shift);
}
bool InputManager::IsControlHeld() const {
    return heldKeys.contains(Qt::Key_Control);
}
bool InputManager::IsAltHeld() const {
    return heldKeys.contains(Qt::Key_Alt) || heldKeys.contains(Qt::Key_AltGr);
}
bool InputManager::IsMetaHeld() const {
    return heldKeys.contains(Qt::Key_Meta);
}

// Holds only for the frame of the latest change: a key pressed in frame 100 gives true in frame
// 100 and false in 101. Auto-repeats are not recorded as changes.
bool InputManager::WasKeyPressedOrReleasedInThisFrame(int key) const {
    const auto found = keyChangeFrames.find(key);
    return found != keyChangeFrames.end() && found->second == FrameClock::GetFrameCount();
}

bool InputManager::WasMouseButtonPressedOrReleasedInThisFrame(int button) const {
    const auto found = mouseButtonChangeFrames.find(button);
    return found != mouseButtonChangeFrames.end() && found->second == FrameClock::GetFrameCount();
}

// Forgets everything held, since releases that happen while another window has the focus do not
// arrive here. The modifier state must be read before the keys are cleared and the change fired
// after, so that subscribers receive Value 0. No release is fired for buttons or touches.
void InputManager::ReleaseAll() {
    const bool modifierWasHeld = IsAnyKeyboardModifierHeld();
    heldKeys.clear();
    heldMouseButtons.clear();
    activeTouches.clear();
    primaryTouchId = -1;
    CancelLongPress();
    if (modifierWasHeld) {
        FireModifierChange();
    }
}

void InputManager::ResetForTests() {
    // Runs before the default bindings return, so a modifier release still reaches the actions the
    // test had bound.
    ReleaseAll();
    bindings = DefaultBindings();
    keyChangeFrames.clear();
    mouseButtonChangeFrames.clear();
    hasPointerPosition = false;
    pointerPosition = {};
    longPressDurationInSeconds = DefaultLongPressDurationInSeconds;
    if (eventFilter) {
        // Otherwise an event equal to the last one of the previous test would be dropped as a
        // repeat.
        eventFilter->lastKey = eventFilter->lastPointer = eventFilter->lastTouch = eventFilter->lastWheel = {};
    }
}

void InputManager::HandleEvent(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Handled ahead of the spontaneous check, so a deactivation counts whoever sent it. For a
    // window's deactivation only the window object is heeded, not the widgets in it.
    if (type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate) {
        if (receiver->isWindowType() || type == QEvent::ApplicationDeactivate) {
            ReleaseAll();
        }
        return;
    }
    // Events that the program sends itself with sendEvent or postEvent are not spontaneous and
    // fire no action.
    if (!event->spontaneous()) {
        return;
    }
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            if (eventFilter->IsNew({type, keyEvent->timestamp(), keyEvent->key(), {}, keyEvent->isAutoRepeat(), event},
                                   eventFilter->lastKey)) {
                HandleKey(keyEvent->key(), type == QEvent::KeyPress, keyEvent->isAutoRepeat());
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* mouseEvent = static_cast<QMouseEvent*>(event);
            // Fingers are followed through their touch events, not the mouse events Qt makes of them.
            if (mouseEvent->source() != Qt::MouseEventNotSynthesized ||
                mouseEvent->deviceType() == QInputDevice::DeviceType::TouchScreen) {
                break;
            }
            if (!eventFilter->IsNew({type, mouseEvent->timestamp(), static_cast<int>(mouseEvent->button()),
                                     mouseEvent->globalPosition(), static_cast<int>(mouseEvent->buttons())},
                                    eventFilter->lastPointer)) {
                break;
            }
            if (type == QEvent::MouseMove) {
                HandlePointerMove(mouseEvent->globalPosition());
            } else {
                HandleMouseButton(static_cast<int>(mouseEvent->button()), type == QEvent::MouseButtonPress,
                                  mouseEvent->globalPosition());
            }
            break;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touchEvent = static_cast<QTouchEvent*>(event);
            const auto& points = touchEvent->points();
            // An event without points gets the id -1 and an empty position, so first() is not
            // called on an empty list.
            EventSignature signature{type, touchEvent->timestamp(), points.isEmpty() ? -1 : points.first().id(),
                                     points.isEmpty() ? QPointF() : points.first().globalPosition(),
                                     static_cast<int>(points.size())};
            if (eventFilter->IsNew(signature, eventFilter->lastTouch)) {
                HandleTouch(event);
            }
            break;
        }
        case QEvent::Wheel: {
            auto* wheelEvent = static_cast<QWheelEvent*>(event);
            const QPoint angle = wheelEvent->angleDelta();
            if (eventFilter->IsNew({type, wheelEvent->timestamp(), angle.y(), wheelEvent->globalPosition(), angle.x()},
                                   eventFilter->lastWheel)) {
                // Qt reports one notch of a usual wheel as 120. An angle of -240 becomes -2
                // notches, and a finer step of 30 becomes 0.25.
                HandleWheel(QPointF(angle) / 120.0);
            }
            break;
        }
        default:
            break;
    }
}

// The frame and the held keys are updated before anything fires, so a handler that asks the
// manager sees the state after this event. Holding an arrow key fires KeyPress once but Navigate
// again for each auto-repeat.
void InputManager::HandleKey(int key, bool pressed, bool autoRepeat) {
    if (!autoRepeat) {
        keyChangeFrames[key] = FrameClock::GetFrameCount();
    }
    if (!pressed) {
        heldKeys.erase(key);
        if (IsModifierKey(key)) {
            FireModifierChange();
        }
        return;
    }
    if (!autoRepeat) {
        // A second press of a modifier already recorded as held is no change and must not fire
        // one.
        const bool wasHeld = heldKeys.contains(key);
        heldKeys.insert(key);
        if (IsModifierKey(key) && !wasHeld) {
            FireModifierChange();
        }
        Fire(EInputBindingKind::KeyPress, key, Context(1.0f));
    }
    // Starts with Value 1 and a zero direction; a key other than the four arrows returns without
    // firing Navigate.
    InputActionContext direction = Context(1.0f);
    switch (key) {
        case Qt::Key_Left:
            direction.X = -1.0f;
            break;
        case Qt::Key_Right:
            direction.X = 1.0f;
            break;
        case Qt::Key_Up:
            direction.Y = 1.0f;
            break;
        case Qt::Key_Down:
            direction.Y = -1.0f;
            break;
        default:
            return;
    }
    Fire(EInputBindingKind::Navigate, 0, direction);
}

// The general press is fired before the specific button. With the default bindings a right press
// fires vocarix/closeContextMenu, then ui/rightClick, then vocarix/openContextMenu, so the menu it
// opens is not closed by the same press.
void InputManager::HandleMouseButton(int button, bool pressed, QPointF position) {
    SetPointerPosition(position);
    mouseButtonChangeFrames[button] = FrameClock::GetFrameCount();
    const float value = pressed ? 1.0f : 0.0f;
    const InputActionContext context = Context(value, position);
    if (pressed) {
        heldMouseButtons.insert(button);
        Fire(EInputBindingKind::AnyPointerPress, 0, context);
        // The button is already in the set, so a size of 1 means it is the only one down. Pressing
        // the right button while the left is held makes it 2 and ends the long press.
        if (button == Qt::LeftButton && heldMouseButtons.size() == 1) {
            StartLongPress(position);
        } else {
            CancelLongPress();
        }
    } else {
        heldMouseButtons.erase(button);
        CancelLongPress();
    }
    Fire(EInputBindingKind::MouseButton, button, context);
    if (pressed) {
        Fire(EInputBindingKind::MouseButtonPress, button, context);
    }
}

void InputManager::HandlePointerMove(QPointF position) {
    SetPointerPosition(position);
    // Measured from where the press began, not from the previous move, so slow drifting adds up. A
    // distance equal to the tolerance still counts as holding still.
    if (longPressArmed && QLineF(longPressStart, position).length() > LongPressMoveToleranceInPx) {
        CancelLongPress();
    }
    Fire(EInputBindingKind::PointerPosition, 0, Context(0.0f, position));
}

// Follows several fingers but lets one, the primary, act as the pointer. The finger that goes down
// while there is no primary takes that part. When it lifts, a finger still down does not take
// over; the next new one does.
void InputManager::HandleTouch(QEvent* event) {
    auto* touchEvent = static_cast<QTouchEvent*>(event);
    if (event->type() == QEvent::TouchCancel) {
        // Read before the reset. Each press of the primary is thus followed by a Value 0 on cancel
        // as well, at the last known pointer position.
        const bool hadPrimary = primaryTouchId >= 0;
        activeTouches.clear();
        primaryTouchId = -1;
        CancelLongPress();
        if (hadPrimary) {
            Fire(EInputBindingKind::PrimaryTouch, 0, Context(0.0f, pointerPosition));
        }
        return;
    }
    for (const QEventPoint& point : touchEvent->points()) {
        const QPointF position = point.globalPosition();
        const InputActionContext context = Context(1.0f, position);
        switch (point.state()) {
            case QEventPoint::Pressed: {
                activeTouches[point.id()] = position;
                Fire(EInputBindingKind::AnyPointerPress, 0, context);
                if (primaryTouchId < 0) {
                    primaryTouchId = point.id();
                    SetPointerPosition(position);
                    Fire(EInputBindingKind::PrimaryTouch, 0, context);
                }
                // A long press needs a single finger, so a second one ends it.
                if (activeTouches.size() == 1) {
                    StartLongPress(position);
                } else {
                    CancelLongPress();
                }
                break;
            }
            case QEventPoint::Updated:
            case QEventPoint::Stationary:
                activeTouches[point.id()] = position;
                // An update also lists fingers that did not move. Comparing with the recorded
                // position keeps a resting primary finger from firing a move when another finger
                // caused the event.
                if (point.id() == primaryTouchId && position != pointerPosition) {
                    HandlePointerMove(position);
                }
                break;
            case QEventPoint::Released:
                activeTouches.erase(point.id());
                // Lifting any finger ends the long press, not just the primary.
                CancelLongPress();
                if (point.id() == primaryTouchId) {
                    primaryTouchId = -1;
                    SetPointerPosition(position);
                    Fire(EInputBindingKind::PrimaryTouch, 0, Context(0.0f, position));
                }
                break;
            default:
                break;
        }
    }
}

// X and Y carry the turn here, so the recorded pointer position is left alone.
void InputManager::HandleWheel(QPointF turnInNotches) {
    Fire(EInputBindingKind::ScrollWheel, 0, Context(0.0f, turnInNotches));
}

void InputManager::StartLongPress(QPointF position) {
    longPressArmed = true;
    longPressStart = position;
    if (eventFilter) {
        // Starting a running timer restarts it, so the full time counts from this press. Seconds
        // become whole milliseconds: 0.5 gives 500.
        eventFilter->longPressTimer.start(static_cast<int>(longPressDurationInSeconds * 1000.0));
    }
}

void InputManager::CancelLongPress() {
    longPressArmed = false;
    if (eventFilter) {
        eventFilter->longPressTimer.stop();
    }
}

void InputManager::OnLongPressTimeout() {
    if (!longPressArmed) {
        return;
    }
    // Disarmed before firing, so one hold fires once. The position passed on is the current one,
    // which may differ from the start by up to the tolerance.
    longPressArmed = false;
    Fire(EInputBindingKind::LongPress, 0, Context(1.0f, pointerPosition));
}

void InputManager::SetPointerPosition(QPointF position) {
    pointerPosition = position;
    hasPointerPosition = true;
}

// Reads the held keys, so callers update them first. Releasing Shift while Control is still down
// fires Value 1, not 0.
void InputManager::FireModifierChange() {
    Fire(EInputBindingKind::AnyKeyboardModifier, 0, Context(IsAnyKeyboardModifierHeld() ? 1.0f : 0.0f));
}

// Performs the matching actions in the order of their names. The lookup is not checked, because
// each name in the bindings is also an action.
void InputManager::Fire(EInputBindingKind kind, int code, InputActionContext context) {
    for (const auto& [name, actionBindings] : bindings) {
        for (const InputBinding& binding : actionBindings) {
            if (binding.Kind == kind && binding.Code == code) {
                actions.find(name)->second->Perform(context);
                // An action fires at most once per call, even if its list holds the same binding
                // twice. Leaving the loop here also means the list is not read again after
                // Perform, so a handler may replace it through SetBindings.
                break;
            }
        }
    }
}

}  // namespace vocarix
