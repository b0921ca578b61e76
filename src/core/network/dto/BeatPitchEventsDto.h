/*
 * Bundles beat pitches into one message. The list constructors delegate to the default one, which
 * sets the message type, and VisitJsonMembers then passes the list and the base's member to the
 * visitor.
 */
#pragma once

#include <utility>
#include <vector>

#include "core/network/dto/BeatPitchEventDto.h"
#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

// The pitches of the beats completed since the last message, in beat order; sent by the app.
struct BeatPitchEventsDto : CompanionAppMessageDto {
    VOCARIX_JSON_SERIALIZABLE(BeatPitchEventsDto, CompanionAppMessageDto)

    std::vector<BeatPitchEventDto> BeatPitchEvents;

    BeatPitchEventsDto() : CompanionAppMessageDto(CompanionAppMessageType::BeatPitchEvents) {}
    explicit BeatPitchEventsDto(BeatPitchEventDto beatPitchEvent) : BeatPitchEventsDto() {
        BeatPitchEvents.push_back(std::move(beatPitchEvent));
    }
    explicit BeatPitchEventsDto(std::vector<BeatPitchEventDto> beatPitchEvents) : BeatPitchEventsDto() {
        BeatPitchEvents = std::move(beatPitchEvents);
    }

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        // The list goes before the base's MessageType, the member order the base lays down for
        // derived records.
        visit("BeatPitchEvents", self.BeatPitchEvents);
        CompanionAppMessageDto::VisitJsonMembers(self, visit);
    }
};

}  // namespace vocarix
