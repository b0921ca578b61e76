#pragma once

#include <memory>

namespace vocarix {

class IConnectedServerHandler;

// The client's side of discovery: owns at most one message channel to the game.
class IClientSideConnectRequestManager {
public:
    virtual ~IClientSideConnectRequestManager() = default;

    // Hands out the current channel; false (and nothing) when there is none.
    virtual bool TryGetConnectedServerHandler(std::shared_ptr<IConnectedServerHandler>& connectedServerHandler) = 0;
    // Disposes and forgets the given channel if it is the current one; otherwise does nothing.
    // Called by a failing channel from its own threads.
    virtual void RemoveConnectedServerHandler(IConnectedServerHandler* connectedServerHandler) = 0;
};

}  // namespace vocarix
