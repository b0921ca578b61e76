#pragma once

#include <optional>
#include <string>

#include "core/network/IpEndPoint.h"

namespace vocarix {

// An outcome of discovery, published by ClientSideConnectRequestManager on the main thread. Members
// the publisher does not set keep false, 0 or nothing.
struct ConnectEvent {
    // True only for a new connection.
    bool IsSuccess = false;
    // Connect requests sent since the last success.
    int ConnectRequestCount = 0;
    // Ports of the game's message channel and HTTP server (success only).
    int MessagingPort = 0;
    int HttpServerPort = 0;
    // Why a connect response was refused or rejected (error events only).
    std::string ErrorMessage;
    // Address and UDP port from which the game's valid response came (success only).
    std::optional<IpEndPoint> ServerIpEndPoint;

    bool operator==(const ConnectEvent& other) const = default;
};

}  // namespace vocarix
