#pragma once

#include <optional>
#include <string>

#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

class MicProfile;

// The game sets the phone's microphone profile. The app keeps its own device name and applies the
// numbers and the colour.
struct MicProfileMessageDto : CompanionAppMessageDto {
    VOCARIX_JSON_SERIALIZABLE(MicProfileMessageDto, CompanionAppMessageDto)

    std::optional<std::string> Name;
    // Six upper-case hex digits, red, green, blue; no "#" and no alpha.
    std::string HexColor;
    int Amplification = 0;
    int NoiseSuppression = 0;
    int DelayInMillis = 0;
    int SampleRate = 0;

    MicProfileMessageDto() : CompanionAppMessageDto(CompanionAppMessageType::MicProfile) {}
    explicit MicProfileMessageDto(const MicProfile& micProfile);

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Name", self.Name);
        visit("HexColor", self.HexColor);
        visit("Amplification", self.Amplification);
        visit("NoiseSuppression", self.NoiseSuppression);
        visit("DelayInMillis", self.DelayInMillis);
        visit("SampleRate", self.SampleRate);
        CompanionAppMessageDto::VisitJsonMembers(self, visit);
    }
};

}  // namespace vocarix
