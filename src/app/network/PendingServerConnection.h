#pragma once

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "core/network/dto/ConnectResponseDto.h"

namespace vocarix {

class ConnectedServerHandler;
class IClientSideConnectRequestManager;

// A connect to the game's message port under way on a thread of its own, so that the main thread
// never waits for it: a game whose port drops connection attempts would otherwise hold every frame
// for the whole connect timeout. The main thread looks at it once per frame and adopts the
// connected channel (whose threads start only then) or logs the error.
class PendingServerConnection {
public:
    PendingServerConnection(IClientSideConnectRequestManager& clientSideConnectRequestManager,
                            ConnectResponseDto connectResponseDto, const asio::ip::tcp::endpoint& serverIpEndPoint,
                            std::chrono::milliseconds connectTimeout);
    // Cancels the connect and waits for its thread (a few milliseconds at most).
    ~PendingServerConnection();
    PendingServerConnection(const PendingServerConnection&) = delete;
    PendingServerConnection& operator=(const PendingServerConnection&) = delete;

    // The connect has succeeded or failed.
    bool IsFinished() const { return isFinished; }
    // Once finished: the connected channel, not yet started; throws the connect's error instead when
    // it failed. Only once.
    std::shared_ptr<ConnectedServerHandler> TakeChannel();
    // Asks the connect to give up; a channel it still makes is disposed.
    void Cancel() { isCancelled = true; }

    // The response that named the port.
    const ConnectResponseDto& GetConnectResponse() const { return connectResponseDto; }
    const asio::ip::tcp::endpoint& GetServerIpEndPoint() const { return serverIpEndPoint; }

private:
    const ConnectResponseDto connectResponseDto;
    const asio::ip::tcp::endpoint serverIpEndPoint;
    std::atomic<bool> isCancelled{false};
    std::atomic<bool> isFinished{false};
    std::mutex resultMutex;
    std::shared_ptr<ConnectedServerHandler> channel;
    std::exception_ptr error;
    std::thread connectThread;
};

}  // namespace vocarix
