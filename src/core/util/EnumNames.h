#pragma once

#include <optional>
#include <string_view>
#include <type_traits>

namespace vocarix {

template <class E>
struct EnumNameEntry {
    E value;
    std::string_view name;
};

// The member names of an enumeration, for texts such as JSON. An enumeration gets them by a
// specialization that lists every member with its name:
//
//     template <>
//     struct EnumNames<EPitchDetectionAlgorithm> {
//         static constexpr std::string_view TypeName = "EPitchDetectionAlgorithm";
//         static constexpr EnumNameEntry<EPitchDetectionAlgorithm> Entries[] = {
//             {EPitchDetectionAlgorithm::Dywa, "Dywa"},
//             {EPitchDetectionAlgorithm::Camd, "Camd"},
//         };
//     };
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires {
    { EnumNames<E>::TypeName } -> std::convertible_to<std::string_view>;
    EnumNames<E>::Entries[0].name;
};

// The member's name, or nothing for a value that names no member.
template <HasEnumNames E>
constexpr std::optional<std::string_view> GetEnumName(E value) {
    for (const auto& entry : EnumNames<E>::Entries) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::nullopt;
}

// The member of that exact (case-sensitive) name, or nothing.
template <HasEnumNames E>
constexpr std::optional<E> ParseEnumName(std::string_view name) {
    for (const auto& entry : EnumNames<E>::Entries) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

}  // namespace vocarix
