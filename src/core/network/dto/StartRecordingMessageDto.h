#pragma once

#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

// The game asks the app to start recording. No members of its own.
struct StartRecordingMessageDto : CompanionAppMessageDto {
    VOCARIX_JSON_SERIALIZABLE(StartRecordingMessageDto, CompanionAppMessageDto)

    StartRecordingMessageDto() : CompanionAppMessageDto(CompanionAppMessageType::StartRecording) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        CompanionAppMessageDto::VisitJsonMembers(self, visit);
    }
};

}  // namespace vocarix
