#pragma once

#include <memory>

#include "core/reactive/Subject.h"

namespace vocarix {

class JsonSerializable;

// The client's end of the message channel to the game.
class IConnectedServerHandler {
public:
    virtual ~IConnectedServerHandler() = default;

    // Sends one message as one line; callable from any thread. A failure is handled by the channel.
    virtual void SendMessageToServer(const JsonSerializable& jsonSerializable) = 0;
    // Reads and handles every line that is waiting.
    virtual void ReadMessagesFromServer() = 0;
    // The game's decoded messages, published on the channel's reader thread.
    virtual Subject<std::shared_ptr<const JsonSerializable>>& ReceivedMessageStream() = 0;
};

}  // namespace vocarix
