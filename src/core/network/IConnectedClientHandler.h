#pragma once

#include <memory>
#include <string>

#include "core/reactive/Subject.h"

namespace vocarix {

class JsonSerializable;

// The game's end of the message channel to one connected phone. Implemented by the game; the app
// only shares the interface. Destroying the handler closes the channel.
class IConnectedClientHandler {
public:
    virtual ~IConnectedClientHandler() = default;

    virtual std::string GetClientId() const = 0;
    virtual std::string GetClientName() const = 0;
    // Sends one message as one line.
    virtual void SendMessageToClient(const JsonSerializable& jsonSerializable) = 0;
    // Reads and handles every line that is waiting.
    virtual void ReadMessagesFromClient() = 0;
    // The phone's decoded messages.
    virtual Subject<std::shared_ptr<const JsonSerializable>>& ReceivedMessageStream() = 0;
};

}  // namespace vocarix
