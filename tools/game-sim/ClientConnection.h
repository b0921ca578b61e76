#pragma once

#include <asio.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/network/MessageLineSplitter.h"

namespace vocarix::gamesim {

// One message channel of a connected app: reads its lines and writes the game's messages, one
// JSON text per line. Lives on the simulator's I/O thread.
class ClientConnection : public std::enable_shared_from_this<ClientConnection> {
public:
    using LineHandler = std::function<void(ClientConnection& connection, const MessageLineSplitter::Line& line)>;
    using ClosedHandler = std::function<void(ClientConnection& connection, const std::string& reason)>;

    ClientConnection(asio::ip::tcp::socket socket, LineHandler onLine, ClosedHandler onClosed);

    void Start();
    // Writes the text followed by "\n"; false (and the connection closed) when the write fails.
    bool SendLine(const std::string& text);
    void Close(const std::string& reason);

    const std::string& GetPeer() const { return peer; }
    bool IsOpen() const { return socket.is_open(); }

private:
    void ReadNext();

    asio::ip::tcp::socket socket;
    std::string peer;
    LineHandler onLine;
    ClosedHandler onClosed;
    MessageLineSplitter lineSplitter;
    std::vector<char> readBuffer;
};

}  // namespace vocarix::gamesim
