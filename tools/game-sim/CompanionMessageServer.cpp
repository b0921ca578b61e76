/*
 * Accepts app connections, prints what they send and passes their lines to an optional observer.
 * AcceptNext arms itself again after each connection, and the shared list holds the open ones. A
 * connection leaves the list only through HandleClosed, which its own Close calls, so sending or
 * closing can change the list in the middle of a loop.
 */
#include "CompanionMessageServer.h"

#include <algorithm>

#include "ReceivedLineDescription.h"
#include "SimEventPrinter.h"

namespace vocarix::gamesim {

CompanionMessageServer::CompanionMessageServer(asio::io_context& ioContext, const asio::ip::tcp::endpoint& endPoint)
    : acceptor(ioContext, endPoint) {}

void CompanionMessageServer::Start() {
    AcceptNext();
}

void CompanionMessageServer::Stop() {
    asio::error_code ignored;
    acceptor.close(ignored);
    CloseAll("the game stops");
}

void CompanionMessageServer::AcceptNext() {
    acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        // Stop closes the acceptor, which ends the pending accept with an error; returning here
        // ends the accept loop.
        if (!acceptor.is_open()) {
            return;
        }
        if (error) {
            SimEventPrinter::Print("tcpError", {{"error", error.message()}});
        } else {
            auto connection = std::make_shared<ClientConnection>(
                std::move(socket),
                [this](ClientConnection& from, const MessageLineSplitter::Line& line) { HandleLine(from, line); },
                [this](ClientConnection& closed, const std::string& reason) { HandleClosed(closed, reason); });
            // Listed before the connected handler runs, so a SendLineToAll from there reaches the
            // new app too. The local reference keeps the connection alive even if that handler
            // closes it.
            connections.push_back(connection);
            SimEventPrinter::Print("clientConnected", {{"peer", connection->GetPeer()}});
            connection->Start();
            if (onConnected) {
                onConnected(*connection);
            }
        }
        AcceptNext();
    });
}

void CompanionMessageServer::HandleLine(ClientConnection& connection, const MessageLineSplitter::Line& line) {
    // Only the length of such a line is reported, and the observer does not see it.
    if (line.IsTooLong) {
        SimEventPrinter::Print("receivedTooLong", {{"peer", connection.GetPeer()}, {"length", line.LengthInBytes}});
        return;
    }
    nlohmann::ordered_json members = {{"peer", connection.GetPeer()}, {"text", line.Text}};
    const nlohmann::ordered_json description = ReceivedLineDescription::Describe(line.Text);
    // Merged after peer and text, so a described member with the same name would replace theirs.
    for (const auto& [key, value] : description.items()) {
        members[key] = value;
    }
    SimEventPrinter::Print("received", members);
    if (lineObserver) {
        lineObserver(connection, line.Text);
    }
}

void CompanionMessageServer::HandleClosed(ClientConnection& connection, const std::string& reason) {
    SimEventPrinter::Print("clientDisconnected", {{"peer", connection.GetPeer()}, {"reason", reason}});
    // Freed after this handler returns: the read handler keeps its own reference.
    std::erase_if(connections, [&](const auto& candidate) { return candidate.get() == &connection; });
}

int CompanionMessageServer::SendLineToAll(const std::string& text) {
    int sentCount = 0;
    // Copy: a failing write closes its connection and removes it from the list.
    const auto targets = connections;
    for (const auto& connection : targets) {
        if (connection->SendLine(text)) {
            ++sentCount;
            SimEventPrinter::Print("sent", {{"peer", connection->GetPeer()}, {"text", text}});
        }
    }
    return sentCount;
}

void CompanionMessageServer::CloseAll(const std::string& reason) {
    // The copy is needed because Close removes the connection from the list during the loop.
    const auto targets = connections;
    for (const auto& connection : targets) {
        connection->Close(reason);
    }
}

}  // namespace vocarix::gamesim
