#pragma once

namespace vocarix {

// What fires an input action. Key and button codes are Qt's (Qt::Key, Qt::MouseButton).
enum class EInputBindingKind {
    KeyPress,             // the key (Code) is pressed, auto-repeats excluded: Value 1
    MouseButton,          // the mouse button (Code) is pressed (Value 1) and released (Value 0)
    MouseButtonPress,     // the mouse button (Code) is pressed: Value 1
    PrimaryTouch,         // the first finger touches the screen (Value 1) and leaves it (Value 0)
    AnyPointerPress,      // any mouse button or any finger goes down: Value 1
    LongPress,            // the left mouse button or one single finger is held still for the long-press time: Value 1
    Navigate,             // an arrow key is pressed, auto-repeats included: the direction in X and Y
    PointerPosition,      // the mouse or the first finger moves: the position in X and Y
    ScrollWheel,          // the mouse wheel turns: the turn in X and Y
    AnyKeyboardModifier,  // Shift, Ctrl, Alt or Meta is pressed or released: Value 1 while any is held
};

struct InputBinding {
    EInputBindingKind Kind;
    int Code = 0;

    bool operator==(const InputBinding&) const = default;
};

}  // namespace vocarix
