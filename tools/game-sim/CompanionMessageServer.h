#pragma once

#include <asio.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientConnection.h"

namespace vocarix::gamesim {

// The game's message channel server: accepts the apps' TCP connections, prints every line they
// send and sends the game's messages to all of them. Runs on the simulator's I/O thread.
class CompanionMessageServer {
public:
    using ConnectedHandler = std::function<void(ClientConnection& connection)>;
    // Called for every line an app sends (after it was printed); the place to score pitches.
    using LineObserver = std::function<void(ClientConnection& connection, const std::string& line)>;

    CompanionMessageServer(asio::io_context& ioContext, const asio::ip::tcp::endpoint& endPoint);

    void Start();
    void Stop();

    // Sends the text as one line to every connected app; returns how many got it.
    int SendLineToAll(const std::string& text);
    void CloseAll(const std::string& reason);
    int GetLocalPort() const { return acceptor.local_endpoint().port(); }
    std::size_t ConnectionCount() const { return connections.size(); }

    void SetConnectedHandler(ConnectedHandler handler) { onConnected = std::move(handler); }
    void SetLineObserver(LineObserver observer) { lineObserver = std::move(observer); }

private:
    void AcceptNext();
    void HandleLine(ClientConnection& connection, const MessageLineSplitter::Line& line);
    void HandleClosed(ClientConnection& connection, const std::string& reason);

    asio::ip::tcp::acceptor acceptor;
    std::vector<std::shared_ptr<ClientConnection>> connections;
    ConnectedHandler onConnected;
    LineObserver lineObserver;
};

}  // namespace vocarix::gamesim
