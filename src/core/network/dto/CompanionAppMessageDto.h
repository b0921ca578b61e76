#pragma once

#include <cstdint>
#include <optional>

#include "core/json/JsonSerializable.h"
#include "core/network/dto/CompanionAppMessageType.h"

namespace vocarix {

// Base of every message of the TCP channel. Derived records write their own members first and
// MessageType after them; each sets MessageType to its own type when it is created.
struct CompanionAppMessageDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(CompanionAppMessageDto, JsonSerializable)

    CompanionAppMessageType MessageType = CompanionAppMessageType::StillAliveCheck;
    // Milliseconds since 1970-01-01 UTC when the line of this message was read from the connection;
    // unset for a message made here. Not part of the wire form.
    std::optional<std::int64_t> UnixTimeInMillisWhenReceived;

    CompanionAppMessageDto() = default;
    explicit CompanionAppMessageDto(CompanionAppMessageType messageType) : MessageType(messageType) {}

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("MessageType", self.MessageType);
    }
};

}  // namespace vocarix
