/*
 * Lists the selectable pitch detectors and ties each value to its text through EnumNames, so a new
 * enumerator needs its own row in Entries.
 */
#pragma once

#include <string_view>

#include "core/util/EnumNames.h"

namespace vocarix {

enum class EPitchDetectionAlgorithm { Dywa = 0, Camd = 1 };

template <>
struct EnumNames<EPitchDetectionAlgorithm> {
    static constexpr std::string_view TypeName = "EPitchDetectionAlgorithm";
    static constexpr EnumNameEntry<EPitchDetectionAlgorithm> Entries[] = {
        {EPitchDetectionAlgorithm::Dywa, "Dywa"},
        {EPitchDetectionAlgorithm::Camd, "Camd"},
    };
};

}  // namespace vocarix
