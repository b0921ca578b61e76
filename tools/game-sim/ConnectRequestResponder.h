#pragma once

#include <asio.hpp>

#include <array>
#include <functional>

#include "GameSimOptions.h"

namespace vocarix::gamesim {

// The game's side of discovery: receives the app's connect requests on the UDP port and answers
// each with a connect response naming the message channel and HTTP ports, or with the fault the
// response mode asks for. Runs on the simulator's I/O thread.
class ConnectRequestResponder {
public:
    ConnectRequestResponder(asio::io_context& ioContext, int udpPort, bool answerAnyAddress);

    void Start(int messagingPort, int httpServerPort);
    void Stop();

    ConnectResponseMode& ResponseMode() { return responseMode; }
    int GetLocalPort() const { return socket.local_endpoint().port(); }

private:
    void ReceiveNext();
    void HandleRequest(const asio::ip::udp::endpoint& sender, const std::string& text);

    asio::ip::udp::socket socket;
    bool answerAnyAddress;
    ConnectResponseMode responseMode;
    int messagingPort = 0;
    int httpServerPort = 0;
    std::array<char, 64 * 1024> datagram{};
    asio::ip::udp::endpoint sender;
};

}  // namespace vocarix::gamesim
