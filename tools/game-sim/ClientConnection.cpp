/*
 * Runs one app's TCP connection: received bytes go through a line splitter to onLine, and outgoing
 * text gets a newline. After Start, each finished read arms the next until the socket closes. Read
 * errors and failed writes end in Close, as do calls from the owner.
 */
#include "ClientConnection.h"

#include <sstream>

namespace vocarix::gamesim {

ClientConnection::ClientConnection(asio::ip::tcp::socket socket, LineHandler onLine, ClosedHandler onClosed)
    : socket(std::move(socket)), onLine(std::move(onLine)), onClosed(std::move(onClosed)), readBuffer(64 * 1024) {
    std::ostringstream text;
    asio::error_code error;
    text << this->socket.remote_endpoint(error);
    peer = text.str();
    this->socket.set_option(asio::ip::tcp::no_delay(true), error);
}

void ClientConnection::Start() {
    ReadNext();
}

void ClientConnection::ReadNext() {
    // The pending read holds this reference, so the connection outlives its removal from the
    // owner's list. It must belong to a shared_ptr before Start.
    auto self = shared_from_this();
    socket.async_read_some(asio::buffer(readBuffer), [self](const asio::error_code& error, std::size_t length) {
        if (!self->socket.is_open()) {
            return;
        }
        if (error) {
            self->Close(error == asio::error::eof ? "closed by the app" : error.message());
            return;
        }
        self->lineSplitter.Append(std::string_view(self->readBuffer.data(), length));
        while (auto line = self->lineSplitter.TakeLine()) {
            self->onLine(*self, *line);
        }
        self->ReadNext();
    });
}

bool ClientConnection::SendLine(const std::string& text) {
    if (!socket.is_open()) {
        return false;
    }
    asio::error_code error;
    asio::write(socket, asio::buffer(text + "\n"), error);
    if (error) {
        Close(error.message());
        return false;
    }
    return true;
}

void ClientConnection::Close(const std::string& reason) {
    // This check makes onClosed run only once, however many paths lead here.
    if (!socket.is_open()) {
        return;
    }
    asio::error_code ignored;
    socket.shutdown(asio::socket_base::shutdown_both, ignored);
    socket.close(ignored);
    onClosed(*this, reason);
}

}  // namespace vocarix::gamesim
