/*
 * Answers connect requests that arrive as UDP datagrams. Start stores the ports to announce and
 * arms the first receive; each datagram then passes the address check, the response mode and the
 * JSON parsing before a reply is sent. The steps that turn a request away print why. The response
 * mode is read anew for each request, so a change through ResponseMode applies from the next one
 * on.
 */
#include "ConnectRequestResponder.h"

#include <sstream>

#include "SimEventPrinter.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/network/dto/ConnectRequestDto.h"
#include "core/network/dto/ConnectResponseDto.h"

namespace vocarix::gamesim {

namespace {

std::string ToText(const asio::ip::udp::endpoint& endPoint) {
    std::ostringstream text;
    text << endPoint;
    return text.str();
}

}  // namespace

ConnectRequestResponder::ConnectRequestResponder(asio::io_context& ioContext, int udpPort, bool answerAnyAddress)
    : socket(ioContext, asio::ip::udp::endpoint(asio::ip::address_v4::any(), static_cast<unsigned short>(udpPort))),
      answerAnyAddress(answerAnyAddress) {}

void ConnectRequestResponder::Start(int newMessagingPort, int newHttpServerPort) {
    messagingPort = newMessagingPort;
    httpServerPort = newHttpServerPort;
    ReceiveNext();
}

void ConnectRequestResponder::Stop() {
    asio::error_code ignored;
    socket.close(ignored);
}

void ConnectRequestResponder::ReceiveNext() {
    socket.async_receive_from(asio::buffer(datagram), sender,
                              [this](const asio::error_code& error, std::size_t length) {
                                  // Stop closes the socket, which ends the pending receive;
                                  // without this return the loop would arm itself on a closed
                                  // socket.
                                  if (error == asio::error::operation_aborted || !socket.is_open()) {
                                      return;
                                  }
                                  if (error) {
                                      SimEventPrinter::Print("udpError", {{"error", error.message()}});
                                  } else {
                                      HandleRequest(sender, std::string(datagram.data(), length));
                                  }
                                  // Armed only after the request is handled, because datagram and
                                  // sender are shared by all receives and HandleRequest holds a
                                  // reference to sender.
                                  ReceiveNext();
                              });
}

void ConnectRequestResponder::HandleRequest(const asio::ip::udp::endpoint& from, const std::string& text) {
    SimEventPrinter::Print("connectRequest", {{"from", ToText(from)}, {"text", text}});
    if (!answerAnyAddress && !from.address().is_loopback() && !from.address().is_unspecified()) {
        // Replies go to this machine only (a broadcast over loopback comes from 0.0.0.0), so the
        // simulator never talks to another machine.
        SimEventPrinter::Print("connectRequestIgnored", {{"from", ToText(from)}, {"reason", "not a loopback address"}});
        return;
    }
    if (!responseMode.IsAnswering) {
        SimEventPrinter::Print("connectRequestIgnored", {{"from", ToText(from)}, {"reason", "not answering"}});
        return;
    }
    ConnectRequestDto request;
    try {
        request = JsonConverter::FromJson<ConnectRequestDto>(text);
    } catch (const std::exception& exception) {
        SimEventPrinter::Print("connectRequestInvalid", {{"from", ToText(from)}, {"error", exception.what()}});
        return;
    }
    ConnectResponseDto response;
    // An override wins, otherwise the app gets its own name and id back. The messaging port works
    // alike: with 5000 passed to Start and an override of 6000, the reply names 6000.
    response.ClientName = responseMode.ClientNameOverride.value_or(request.ClientName);
    response.ClientId = responseMode.ClientIdOverride.value_or(request.ClientId);
    response.ErrorMessage = responseMode.ErrorMessage;
    response.MessagingPort = responseMode.MessagingPortOverride.value_or(messagingPort);
    response.HttpServerPort = httpServerPort;
    const std::string responseText = JsonSerializableExtensions::ToJson(response);
    asio::error_code error;
    // This send blocks until it is done, so the local responseText lives long enough as its
    // buffer.
    socket.send_to(asio::buffer(responseText), from, 0, error);
    if (error) {
        SimEventPrinter::Print("udpError", {{"to", ToText(from)}, {"error", error.message()}});
        return;
    }
    SimEventPrinter::Print("connectResponse", {{"to", ToText(from)}, {"text", responseText}});
}

}  // namespace vocarix::gamesim
