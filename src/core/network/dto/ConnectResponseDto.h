#pragma once

#include <optional>
#include <string>

#include "core/json/JsonSerializable.h"
#include "core/network/IpEndPoint.h"

namespace vocarix {

// The game's UDP answer to a connect request.
struct ConnectResponseDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(ConnectResponseDto, JsonSerializable)

    // The client name as the game registered it; must not be empty.
    std::string ClientName;
    // Must equal the app's client id.
    std::string ClientId;
    // Set when the game refuses the client; the other members then do not matter.
    std::optional<std::string> ErrorMessage;
    // TCP port of the game's message channel; must be greater than 0.
    int MessagingPort = 0;
    // Port of the game's HTTP server; 0 when absent.
    int HttpServerPort = 0;
    // Not part of the text (neither read nor written): set by the receiver to the address and port
    // the datagram came from.
    IpEndPoint ServerIpEndPoint;

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("ClientName", self.ClientName);
        visit("ClientId", self.ClientId);
        visit("ErrorMessage", self.ErrorMessage);
        visit("MessagingPort", self.MessagingPort);
        visit("HttpServerPort", self.HttpServerPort);
    }
};

}  // namespace vocarix
