#pragma once

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/logging/LogRateLimiter.h"
#include "core/network/CompanionAppMessageReadResult.h"
#include "core/network/IConnectedServerHandler.h"
#include "core/network/MessageLineSplitter.h"
#include "core/reactive/Subject.h"

namespace vocarix {

class IClientSideConnectRequestManager;

// The app's end of the TCP connection to the game.
//
// Sending never blocks the caller: SendMessageToServer puts the message's line into a bounded
// outgoing queue, and the channel's writer thread hands the queue to the socket (whole lines, in
// order, so lines of different threads never interleave). A reader thread reads the game's lines
// as they arrive, stamps them with the time of receipt and publishes the decoded messages. A
// still-alive thread queues a still-alive check every 1.5 s while nothing is waiting to be read,
// which is how a connection the game has closed is noticed.
//
// A game that is gone or no longer takes what is sent to it is noticed within a few seconds: the
// socket gives up on data the game does not acknowledge for UnacknowledgedDataTimeout, and the
// writer ends the channel when the game has taken none of the waiting bytes for that long or when
// the queue outgrows MaxQueuedBytes. On every failure the channel asks its manager to remove it.
// The threads sleep on conditions (or on the socket), so Dispose wakes and joins them at once.
class ConnectedServerHandler : public IConnectedServerHandler {
public:
    static constexpr std::chrono::milliseconds ReadMessagesPause{250};
    static constexpr std::chrono::milliseconds StillAliveCheckPause{1500};
    static constexpr std::chrono::milliseconds ConnectTimeout{3000};
    static constexpr std::size_t MaxLineLengthInBytes = MessageLineSplitter::DefaultMaxLineLengthInBytes;
    // Lines waiting for the socket beyond this end the channel: the game does not take them.
    static constexpr std::size_t MaxQueuedBytes = 1024 * 1024;
    // Data the game has not acknowledged (or taken into its receive window) for this long ends the
    // channel; the game sends nothing in reply to still-alive checks, so no reply is required.
    static constexpr std::chrono::milliseconds UnacknowledgedDataTimeout{5000};

    // Connects to the game (waiting at most connectTimeout) and starts the reader, still-alive and
    // writer threads. Throws the connection error when the game cannot be reached in time.
    ConnectedServerHandler(IClientSideConnectRequestManager& clientSideConnectRequestManager,
                           const asio::ip::tcp::endpoint& serverIpEndPoint,
                           std::chrono::milliseconds connectTimeout = ConnectTimeout);

    // Connects as the constructor does, on the calling thread, but starts no thread: Start() does
    // that, once the owner has adopted the channel. The connect gives up early (operation_aborted)
    // as soon as isCancelled returns true; it is asked every few milliseconds.
    static std::shared_ptr<ConnectedServerHandler> ConnectWithoutStarting(
        IClientSideConnectRequestManager& clientSideConnectRequestManager,
        const asio::ip::tcp::endpoint& serverIpEndPoint, std::chrono::milliseconds connectTimeout,
        const std::function<bool()>& isCancelled);

    ~ConnectedServerHandler() override;
    ConnectedServerHandler(const ConnectedServerHandler&) = delete;
    ConnectedServerHandler& operator=(const ConnectedServerHandler&) = delete;

    // Starts the threads of a channel made by ConnectWithoutStarting; does nothing a second time.
    void Start();

    // Queues the message's line for the writer thread and returns at once; callable from any
    // thread. A queue that would outgrow MaxQueuedBytes ends the channel as failed.
    void SendMessageToServer(const JsonSerializable& jsonSerializable) override;
    void ReadMessagesFromServer() override;
    // Every published message is a CompanionAppMessageDto whose UnixTimeInMillisWhenReceived holds
    // the moment its bytes were read from the connection.
    Subject<std::shared_ptr<const JsonSerializable>>& ReceivedMessageStream() override { return receivedMessageStream; }

    // Ends the channel: the threads wake and end, the connection is closed. Called from one of the
    // channel's own threads (through the manager's remove call), it leaves the joining of the
    // threads to the destructor or to a later Dispose on another thread.
    void Dispose();
    bool IsDisposed() const { return isDisposed; }

    const asio::ip::tcp::endpoint& GetServerIpEndPoint() const { return serverIpEndPoint; }
    // The local end of the connection (tests match it with the peer's view).
    asio::ip::tcp::endpoint GetLocalEndPoint() const { return localEndPoint; }
    // Bytes of queued lines not yet handed to the socket.
    std::size_t GetQueuedByteCount() const;

private:
    struct DeferredStart {};
    ConnectedServerHandler(DeferredStart, IClientSideConnectRequestManager& clientSideConnectRequestManager,
                           const asio::ip::tcp::endpoint& serverIpEndPoint, std::chrono::milliseconds connectTimeout,
                           const std::function<bool()>& isCancelled);

    void ConnectWithTimeout(std::chrono::milliseconds connectTimeout, const std::function<bool()>& isCancelled);
    void ConfigureSocket();
    void ReceiveDataThreadLoop();
    void ServerStillAliveCheckThreadLoop();
    void WriterThreadLoop();
    void CheckServerStillAlive();
    // Sleeps for the pause, or less when the channel is disposed meanwhile; true when disposed.
    bool WaitUntilDisposed(std::chrono::milliseconds pause);
    bool WaitForIncomingBytesOrDisposed(std::chrono::milliseconds pause);
    bool IsOwnThread() const;
    void JoinThreads();

    // Writes the taken lines to the socket without blocking on it for long; throws when the socket
    // fails or the game has stopped taking data. False when the channel was disposed meanwhile.
    bool WriteToSocket(const std::string& bytes);
    void ThrowIfGameStoppedTakingData(std::chrono::steady_clock::time_point now);
    // Logs a failed send and asks the manager to remove the channel.
    void FailSending(const std::exception& exception);

    void HandleLine(const MessageLineSplitter::Line& line, std::int64_t receivedAtUnixTimeInMillis);
    void HandleJsonMessageFromServer(const std::string& line, std::int64_t receivedAtUnixTimeInMillis);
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
    // When the bytes of the lines in the splitter were read.
    std::int64_t lastReadUnixTimeInMillis = 0;

    // The outgoing queue: whole lines in sending order. queuedByteCount counts every byte not yet
    // handed to the socket, also those the writer has taken out of the queue.
    mutable std::mutex outgoingLock;
    std::condition_variable outgoingCondition;
    std::deque<std::string> outgoingLines;
    std::size_t queuedByteCount = 0;

    // The writer's account of what the game has taken: bytes handed to the socket, of them those
    // the game has acknowledged, and when that last grew (or nothing was waiting).
    std::int64_t bytesHandedToSocket = 0;
    std::int64_t bytesAcknowledged = 0;
    std::chrono::steady_clock::time_point lastSendProgressTime;

    Subject<std::shared_ptr<const JsonSerializable>> receivedMessageStream;
    // The reader's complaints about what the game sends, at most so many per second.
    LogRateLimiter logRateLimiter;

    std::atomic<bool> isDisposed{false};
    std::mutex wakeMutex;
    std::condition_variable wakeCondition;

    std::mutex joinMutex;
    bool isStarted = false;
    std::thread receiveDataThread;
    std::thread serverStillAliveCheckThread;
    std::thread writerThread;
};

}  // namespace vocarix
