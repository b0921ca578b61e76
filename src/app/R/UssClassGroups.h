#pragma once

// Style classes whose elements are collected as a group and shown or hidden together.

#include <array>
#include <string_view>

namespace vocarix::R::UssClassGroups {

inline constexpr std::string_view onlyVisibleWhenConnected = "onlyVisibleWhenConnected";
inline constexpr std::string_view onlyVisibleWhenNotConnected = "onlyVisibleWhenNotConnected";
inline constexpr std::string_view smallerFont = "smallerFont";
inline constexpr std::string_view startButtonClass = "startButtonClass";
inline constexpr std::string_view titleText = "titleText";
inline constexpr std::string_view transparentBackgroundColor = "transparentBackgroundColor";

// Every constant of this table, in table order.
inline constexpr std::array<std::string_view, 6> All = {
    onlyVisibleWhenConnected,   onlyVisibleWhenNotConnected, smallerFont, startButtonClass, titleText,
    transparentBackgroundColor,
};

}  // namespace vocarix::R::UssClassGroups
