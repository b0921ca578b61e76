#pragma once

#include <string_view>

namespace vocarix {

// One firing of an input action, as its subscribers receive it.
//   - buttons (back, submit, cancel, clicks, context menu): Value 1 when pressed, 0 when released;
//   - ui/navigate: X and Y hold the direction (-1, 0 or 1; Y grows upwards);
//   - ui/point: X and Y hold the pointer position in global logical pixels (Y grows downwards);
//   - ui/scrollWheel: X and Y hold the wheel turn in notches (Y positive away from the user);
//   - vocarix/anyKeyboardModifier...: Value 1 while Shift, Ctrl, Alt or Meta is held, else 0.
struct InputActionContext {
    std::string_view ActionName;
    float Value = 0.0f;
    float X = 0.0f;
    float Y = 0.0f;

    // The value read as a button: pressed when above one half.
    bool IsPressedButton() const { return Value > 0.5f; }
};

}  // namespace vocarix
