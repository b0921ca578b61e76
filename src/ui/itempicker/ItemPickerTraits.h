/*
 * Settles at compile time how a picker tests an item for emptiness and prints it. Plain values go
 * through the primary template and never count as empty, while strings, shared pointers and
 * optionals get their own specializations. The pointer and optional versions pass a held value on
 * to the traits of its inner type, so nested types resolve step by step.
 */
#pragma once

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/util/EnumNames.h"

namespace vocarix {

// What the pickers need to know of an item type: whether a value stands for "no item" (only
// texts, pointers and optionals can), and its usual text form.
template <class T>
struct ItemPickerTraits {
    static constexpr bool CanBeEmpty = false;
    static bool IsEmpty(const T&) { return false; }
    static std::string ToText(const T& value) {
        // Must come before the arithmetic branch: bool is arithmetic too, and std::to_chars does
        // not accept it.
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (HasEnumNames<T>) {
            // An enum value without a name falls back to its number, such as "7".
            auto name = GetEnumName(value);
            return name ? std::string(*name) : std::to_string(static_cast<long long>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
            return std::string(buffer, result.ptr);
        } else {
            return {};
        }
    }
};

template <>
struct ItemPickerTraits<std::string> {
    static constexpr bool CanBeEmpty = true;
    static bool IsEmpty(const std::string& value) { return value.empty(); }
    static std::string ToText(const std::string& value) { return value; }
};

template <class U>
struct ItemPickerTraits<std::shared_ptr<U>> {
    static constexpr bool CanBeEmpty = true;
    static bool IsEmpty(const std::shared_ptr<U>& value) { return value == nullptr; }
    static std::string ToText(const std::shared_ptr<U>& value) {
        return value != nullptr ? ItemPickerTraits<U>::ToText(*value) : std::string();
    }
};

template <class U>
struct ItemPickerTraits<std::optional<U>> {
    static constexpr bool CanBeEmpty = true;
    // An optional holding an empty string still counts as an item, although its text is empty.
    static bool IsEmpty(const std::optional<U>& value) { return !value.has_value(); }
    static std::string ToText(const std::optional<U>& value) {
        return value.has_value() ? ItemPickerTraits<U>::ToText(*value) : std::string();
    }
};

}  // namespace vocarix
