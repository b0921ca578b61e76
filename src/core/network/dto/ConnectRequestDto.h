/*
 * Holds how the app introduces itself to a game, and names these members for the JSON visitor.
 */
#pragma once

#include <string>

#include "core/json/JsonSerializable.h"
#include "core/network/dto/ProtocolVersions.h"

namespace vocarix {

// The UDP connect request the app broadcasts.
struct ConnectRequestDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(ConnectRequestDto, JsonSerializable)

    int ProtocolVersion = ProtocolVersions::ProtocolVersion;
    std::string ClientName;
    // The game's answer must carry this same id, see ConnectResponseDto::ClientId.
    std::string ClientId;

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("ProtocolVersion", self.ProtocolVersion);
        visit("ClientName", self.ClientName);
        visit("ClientId", self.ClientId);
    }
};

}  // namespace vocarix
