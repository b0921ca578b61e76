#pragma once

#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

// The app's (and possibly the game's) sign that the connection still stands. No members of its own.
struct StillAliveCheckDto : CompanionAppMessageDto {
    VOCARIX_JSON_SERIALIZABLE(StillAliveCheckDto, CompanionAppMessageDto)

    StillAliveCheckDto() : CompanionAppMessageDto(CompanionAppMessageType::StillAliveCheck) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        CompanionAppMessageDto::VisitJsonMembers(self, visit);
    }
};

}  // namespace vocarix
