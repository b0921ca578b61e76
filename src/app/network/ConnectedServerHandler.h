#pragma once

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/network/CompanionAppMessageReadResult.h"
#include "core/network/IConnectedServerHandler.h"
#include "core/network/MessageLineSplitter.h"
#include "core/reactive/Subject.h"

namespace vocarix {

class IClientSideConnectRequestManager;

// The app's end of the TCP connection to the game. It sends the app's messages as single JSON lines
// (under a write lock, so lines of different threads never interleave), reads the game's lines on a
// reader thread and publishes the decoded messages, and writes a still-alive check every 1.5 s while
// nothing is waiting to be read, which is how a connection the game has closed is noticed. On a
// failure it asks its manager to remove it. Both threads sleep on a condition, so Dispose wakes
// them at once and joins them.
class ConnectedServerHandler : public IConnectedServerHandler {
public:
    static constexpr std::chrono::milliseconds ReadMessagesPause{250};
    static constexpr std::chrono::milliseconds StillAliveCheckPause{1500};
    static constexpr std::chrono::milliseconds ConnectTimeout{3000};
    static constexpr std::size_t MaxLineLengthInBytes = MessageLineSplitter::DefaultMaxLineLengthInBytes;

    // Connects to the game (waiting at most connectTimeout) and starts the reader and the
    // still-alive thread. Throws the connection error when the game cannot be reached in time.
    ConnectedServerHandler(IClientSideConnectRequestManager& clientSideConnectRequestManager,
                           const asio::ip::tcp::endpoint& serverIpEndPoint,
                           std::chrono::milliseconds connectTimeout = ConnectTimeout);
    ~ConnectedServerHandler() override;
    ConnectedServerHandler(const ConnectedServerHandler&) = delete;
    ConnectedServerHandler& operator=(const ConnectedServerHandler&) = delete;

    void SendMessageToServer(const JsonSerializable& jsonSerializable) override;
    void ReadMessagesFromServer() override;
    Subject<std::shared_ptr<const JsonSerializable>>& ReceivedMessageStream() override { return receivedMessageStream; }

    // Ends the channel: both threads wake and end, the connection is closed. Called from one of the
    // channel's own threads (through the manager's remove call), it leaves the joining of the
    // threads to the destructor or to a later Dispose on another thread.
    void Dispose();
    bool IsDisposed() const { return isDisposed; }

    const asio::ip::tcp::endpoint& GetServerIpEndPoint() const { return serverIpEndPoint; }
    // The local end of the connection (tests match it with the peer's view).
    asio::ip::tcp::endpoint GetLocalEndPoint() const { return localEndPoint; }

private:
    void ConnectWithTimeout(std::chrono::milliseconds connectTimeout);
    void ReceiveDataThreadLoop();
    void ServerStillAliveCheckThreadLoop();
    void CheckServerStillAlive();
    // Sleeps for the pause, or less when the channel is disposed meanwhile; true when disposed.
    bool WaitUntilDisposed(std::chrono::milliseconds pause);
    bool WaitForIncomingBytesOrDisposed(std::chrono::milliseconds pause);
    bool IsOwnThread() const;
    void JoinThreads();

    void HandleLine(const MessageLineSplitter::Line& line);
    void HandleJsonMessageFromServer(const std::string& line);
    static void LogReadError(const CompanionAppMessageReadResult& result);

    IClientSideConnectRequestManager& clientSideConnectRequestManager;
    const asio::ip::tcp::endpoint serverIpEndPoint;
    asio::ip::tcp::endpoint localEndPoint;

    asio::io_context ioContext;
    asio::ip::tcp::socket tcpClient;

    // Held while lines are read and handled.
    std::mutex streamReaderLock;
    MessageLineSplitter lineSplitter{MaxLineLengthInBytes};
    std::vector<char> readBuffer;

    // Held for the write of one whole line (and for closing the connection).
    std::mutex writeLock;

    Subject<std::shared_ptr<const JsonSerializable>> receivedMessageStream;

    std::atomic<bool> isDisposed{false};
    std::mutex wakeMutex;
    std::condition_variable wakeCondition;

    std::mutex joinMutex;
    std::thread receiveDataThread;
    std::thread serverStillAliveCheckThread;
};

}  // namespace vocarix
