#pragma once

#include <memory>
#include <string>

namespace vocarix {

class IConnectedClientHandler;

// The game's side of discovery: the channels of the connected phones, by client id. Implemented by
// the game; shared code uses it to ask whether a remote microphone is connected.
class IServerSideConnectRequestManager {
public:
    virtual ~IServerSideConnectRequestManager() = default;

    // Hands out the channel of the client with that id; false (and nothing) when there is none.
    virtual bool TryGetConnectedClientHandler(const std::string& clientId,
                                              std::shared_ptr<IConnectedClientHandler>& connectedClientHandler) = 0;
    virtual void RemoveConnectedClientHandler(IConnectedClientHandler* connectedClientHandler) = 0;
};

}  // namespace vocarix
