#pragma once

#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

// The game asks the app to stop recording. No members of its own.
struct StopRecordingMessageDto : CompanionAppMessageDto {
    VOCARIX_JSON_SERIALIZABLE(StopRecordingMessageDto, CompanionAppMessageDto)

    StopRecordingMessageDto() : CompanionAppMessageDto(CompanionAppMessageType::StopRecording) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        CompanionAppMessageDto::VisitJsonMembers(self, visit);
    }
};

}  // namespace vocarix
