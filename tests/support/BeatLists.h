#pragma once

#include <vector>

#include "core/network/dto/BeatPitchEventsDto.h"

namespace vocarix::testing {

// The beats of a pitch message, in message order.
inline std::vector<int> BeatsOf(const BeatPitchEventsDto& dto) {
    std::vector<int> beats;
    for (const BeatPitchEventDto& event : dto.BeatPitchEvents) {
        beats.push_back(event.Beat);
    }
    return beats;
}

// first, first + 1, ..., last.
inline std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int value = first; value <= last; ++value) {
        values.push_back(value);
    }
    return values;
}

}  // namespace vocarix::testing
