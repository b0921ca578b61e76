#pragma once

// Names of the input actions of the input-action facility (InputManager); each constant is the
// action name with "/" replaced by "_". Part of the app's name tables (app/R/R.h); kept here so
// that the engine and the controls below the app name the same actions.

#include <array>
#include <string_view>

namespace vocarix::R::InputActions {

inline constexpr std::string_view ui_cancel = "ui/cancel";
inline constexpr std::string_view ui_click = "ui/click";
inline constexpr std::string_view ui_middleClick = "ui/middleClick";
inline constexpr std::string_view ui_navigate = "ui/navigate";
inline constexpr std::string_view ui_point = "ui/point";
inline constexpr std::string_view ui_rightClick = "ui/rightClick";
inline constexpr std::string_view ui_scrollWheel = "ui/scrollWheel";
inline constexpr std::string_view ui_submit = "ui/submit";
inline constexpr std::string_view ui_trackedDeviceOrientation = "ui/trackedDeviceOrientation";
inline constexpr std::string_view ui_trackedDevicePosition = "ui/trackedDevicePosition";
inline constexpr std::string_view vocarix_anyKeyboardModifier = "vocarix/anyKeyboardModifier";
inline constexpr std::string_view vocarix_anyKeyboardModifierPressedOrReleased =
    "vocarix/anyKeyboardModifierPressedOrReleased";
inline constexpr std::string_view vocarix_back = "vocarix/back";
inline constexpr std::string_view vocarix_closeContextMenu = "vocarix/closeContextMenu";
inline constexpr std::string_view vocarix_openContextMenu = "vocarix/openContextMenu";

// Every constant of this table, in table order.
inline constexpr std::array<std::string_view, 15> All = {
    ui_cancel,
    ui_click,
    ui_middleClick,
    ui_navigate,
    ui_point,
    ui_rightClick,
    ui_scrollWheel,
    ui_submit,
    ui_trackedDeviceOrientation,
    ui_trackedDevicePosition,
    vocarix_anyKeyboardModifier,
    vocarix_anyKeyboardModifierPressedOrReleased,
    vocarix_back,
    vocarix_closeContextMenu,
    vocarix_openContextMenu,
};

}  // namespace vocarix::R::InputActions
