/*
 * Runs one blocking connect on its own thread and hands the outcome, a channel or an exception,
 * back through two members under a mutex. The atomic finished flag lets another thread poll
 * without blocking, while taking the channel joins the thread first and so waits if called early.
 * The destructor cancels, joins and then disposes a channel nobody took.
 */
#include "app/network/PendingServerConnection.h"

#include <utility>

#include "app/network/ConnectedServerHandler.h"
#include "core/util/ThreadNames.h"

namespace vocarix {

PendingServerConnection::PendingServerConnection(IClientSideConnectRequestManager& clientSideConnectRequestManager,
                                                 ConnectResponseDto connectResponseDto,
                                                 const asio::ip::tcp::endpoint& serverIpEndPoint,
                                                 std::chrono::milliseconds connectTimeout)
    : connectResponseDto(std::move(connectResponseDto)), serverIpEndPoint(serverIpEndPoint) {
    // Started in the body, when the members the lambda reaches through this are initialised. The
    // manager is captured by reference, so it must outlive the thread.
    connectThread = std::thread([this, &clientSideConnectRequestManager, connectTimeout] {
        ThreadNames::SetCurrentThreadName("connect");
        std::shared_ptr<ConnectedServerHandler> connected;
        std::exception_ptr connectError;
        try {
            connected =
                ConnectedServerHandler::ConnectWithoutStarting(clientSideConnectRequestManager, this->serverIpEndPoint,
                                                               connectTimeout, [this] { return isCancelled.load(); });
        } catch (...) {
            // An exception leaving a thread function would end the process, so it is carried over
            // to TakeChannel.
            connectError = std::current_exception();
        }
        {
            std::lock_guard lock(resultMutex);
            channel = std::move(connected);
            error = connectError;
        }
        // Raised after the result is stored, so whoever sees true finds the channel or the error
        // in place.
        isFinished = true;
    });
}

PendingServerConnection::~PendingServerConnection() {
    Cancel();
    if (connectThread.joinable()) {
        connectThread.join();
    }
    if (channel != nullptr) {
        channel->Dispose();
    }
}

std::shared_ptr<ConnectedServerHandler> PendingServerConnection::TakeChannel() {
    if (connectThread.joinable()) {
        connectThread.join();
    }
    std::lock_guard lock(resultMutex);
    if (error) {
        // Emptying the member first means the error is thrown once; a later call returns null.
        std::exception_ptr failure = std::exchange(error, nullptr);
        std::rethrow_exception(failure);
    }
    return std::exchange(channel, nullptr);
}

}  // namespace vocarix
