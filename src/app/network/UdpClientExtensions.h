#pragma once

#include <asio.hpp>

#include <string_view>

namespace vocarix {

// Helpers for UDP sockets shared with the game.
class UdpClientExtensions {
public:
    // Sends the text (UTF-8) in one datagram to the end point.
    static void Send(asio::ip::udp::socket& udpClient, std::string_view message,
                     const asio::ip::udp::endpoint& ipEndPoint) {
        udpClient.send_to(asio::buffer(message.data(), message.size()), ipEndPoint);
    }

    // The socket's local port; -1 when there is no socket or it is not open.
    static int GetPort(const asio::ip::udp::socket* udpClient) {
        if (udpClient == nullptr || !udpClient->is_open()) {
            return -1;
        }
        asio::error_code error;
        const asio::ip::udp::endpoint localEndPoint = udpClient->local_endpoint(error);
        return error ? -1 : localEndPoint.port();
    }
};

}  // namespace vocarix
