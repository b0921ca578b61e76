#pragma once

namespace vocarix {

// The rule every port of the app follows: a TCP or UDP port is a number from 1 to 65535. A value
// outside (from the settings, the network panel or the game's messages) is refused, never cut to
// 16 bits, which would turn 65536 + P into P.
class NetworkPortUtils {
public:
    static constexpr int MinPort = 1;
    static constexpr int MaxPort = 65535;

    static constexpr bool IsValidPort(int port) { return port >= MinPort && port <= MaxPort; }
};

}  // namespace vocarix
