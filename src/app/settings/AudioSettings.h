#pragma once

#include <string_view>

#include "core/audio/EPitchDetectionAlgorithm.h"

namespace vocarix {

// The settings file's group for the pitch detection.
struct AudioSettings {
    EPitchDetectionAlgorithm pitchDetectionAlgorithm = EPitchDetectionAlgorithm::Dywa;

    static constexpr std::string_view JsonTypeName = "AudioSettings";
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("pitchDetectionAlgorithm", self.pitchDetectionAlgorithm);
    }
};

}  // namespace vocarix
