#include "app/network/ConnectedServerHandler.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "core/json/JsonException.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/logging/Console.h"
#include "core/logging/LogQuoteUtils.h"
#include "core/util/ThreadNames.h"
#include "core/util/UnixTimeClock.h"
#include "core/network/CompanionAppMessageReader.h"
#include "core/network/IClientSideConnectRequestManager.h"
#include "core/network/dto/StillAliveCheckDto.h"

namespace vocarix {

namespace {

// The channel whose thread this is; a channel's threads must not join themselves.
thread_local const ConnectedServerHandler* channelOfCurrentThread = nullptr;

constexpr std::size_t ReadChunkSizeInBytes = 64 * 1024;
// How often a connect under way asks whether it was cancelled.
constexpr std::chrono::milliseconds ConnectCancelCheckPause{20};
// How often the writer looks at the socket while bytes wait to be sent or acknowledged.
constexpr std::chrono::milliseconds SendProgressCheckPause{250};

// An error about what the game sent may quote all of it (a parser quotes the token it choked on):
// logged with the quote capped and control bytes escaped.
void LogExceptionAboutInput(const std::exception& exception) {
    Console::Write(EConsoleLogType::Exception, LogQuoteUtils::Quote(exception.what()),
                   std::string(typeid(exception).name()) + ": " + LogQuoteUtils::Quote(exception.what()));
}

std::string EndPointText(const asio::ip::tcp::endpoint& endPoint) {
    return endPoint.address().to_string() + ":" + std::to_string(endPoint.port());
}

// Bytes handed to the socket that the game has not acknowledged yet (sent or not); 0 when the
// socket cannot tell.
std::int64_t UnacknowledgedByteCount(int socket) {
    int count = 0;
    if (::ioctl(socket, SIOCOUTQ, &count) != 0 || count < 0) {
        return 0;
    }
    return count;
}

}  // namespace

ConnectedServerHandler::ConnectedServerHandler(IClientSideConnectRequestManager& clientSideConnectRequestManager,
                                               const asio::ip::tcp::endpoint& serverIpEndPoint,
                                               std::chrono::milliseconds connectTimeout)
    : ConnectedServerHandler(DeferredStart{}, clientSideConnectRequestManager, serverIpEndPoint, connectTimeout, {}) {
    Start();
}

ConnectedServerHandler::ConnectedServerHandler(DeferredStart,
                                               IClientSideConnectRequestManager& clientSideConnectRequestManager,
                                               const asio::ip::tcp::endpoint& serverIpEndPoint,
                                               std::chrono::milliseconds connectTimeout,
                                               const std::function<bool()>& isCancelled)
    : clientSideConnectRequestManager(clientSideConnectRequestManager),
      serverIpEndPoint(serverIpEndPoint),
      tcpClient(ioContext),
      readBuffer(ReadChunkSizeInBytes) {
    ConnectWithTimeout(connectTimeout, isCancelled);
    ConfigureSocket();
    localEndPoint = tcpClient.local_endpoint();
}

std::shared_ptr<ConnectedServerHandler> ConnectedServerHandler::ConnectWithoutStarting(
    IClientSideConnectRequestManager& clientSideConnectRequestManager, const asio::ip::tcp::endpoint& serverIpEndPoint,
    std::chrono::milliseconds connectTimeout, const std::function<bool()>& isCancelled) {
    return std::shared_ptr<ConnectedServerHandler>(new ConnectedServerHandler(
        DeferredStart{}, clientSideConnectRequestManager, serverIpEndPoint, connectTimeout, isCancelled));
}

ConnectedServerHandler::~ConnectedServerHandler() {
    Dispose();
    JoinThreads();
}

void ConnectedServerHandler::Start() {
    std::lock_guard joinLock(joinMutex);
    if (isStarted || isDisposed) {
        return;
    }
    isStarted = true;
    lastSendProgressTime = std::chrono::steady_clock::now();
    receiveDataThread = std::thread([this] {
        ThreadNames::SetCurrentThreadName("reader");
        ReceiveDataThreadLoop();
    });
    serverStillAliveCheckThread = std::thread([this] {
        ThreadNames::SetCurrentThreadName("still-alive");
        ServerStillAliveCheckThreadLoop();
    });
    writerThread = std::thread([this] {
        ThreadNames::SetCurrentThreadName("writer");
        WriterThreadLoop();
    });
}

void ConnectedServerHandler::ConnectWithTimeout(std::chrono::milliseconds connectTimeout,
                                                const std::function<bool()>& isCancelled) {
    // A blocking connect to an unreachable address can take minutes; the caller waits at most
    // connectTimeout, and less when it cancels.
    std::optional<asio::error_code> connectResult;
    tcpClient.async_connect(serverIpEndPoint,
                            [&connectResult](const asio::error_code& error) { connectResult = error; });
    const auto deadline = std::chrono::steady_clock::now() + connectTimeout;
    std::optional<asio::error_code> abortReason;
    while (!connectResult.has_value()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            abortReason = asio::error::timed_out;
        } else if (isCancelled && isCancelled()) {
            abortReason = asio::error::operation_aborted;
        }
        if (abortReason) {
            break;
        }
        ioContext.run_for(std::min<std::chrono::steady_clock::duration>(ConnectCancelCheckPause, deadline - now));
    }
    if (abortReason) {
        asio::error_code ignored;
        tcpClient.close(ignored);
        ioContext.run();  // completes the cancelled connect
        const std::string what = *abortReason == asio::error::timed_out
                                     ? " timed out after " + std::to_string(connectTimeout.count()) + " ms"
                                     : " was cancelled";
        throw asio::system_error(*abortReason, "Connecting to " + EndPointText(serverIpEndPoint) + what);
    }
    if (*connectResult) {
        asio::error_code ignored;
        tcpClient.close(ignored);
        throw asio::system_error(*connectResult, "Connecting to " + EndPointText(serverIpEndPoint) + " failed");
    }
}

void ConnectedServerHandler::ConfigureSocket() {
    tcpClient.set_option(asio::ip::tcp::no_delay(true));
    // Without this, data the game never acknowledges (its computer lost the network or its power)
    // is retransmitted for many minutes before a write fails. With it the connection fails once
    // sent data has gone unacknowledged this long; on current kernels that includes a receive
    // window the game keeps closed because it no longer reads.
    const unsigned int userTimeoutInMillis = static_cast<unsigned int>(UnacknowledgedDataTimeout.count());
    if (::setsockopt(tcpClient.native_handle(), IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutInMillis,
                     sizeof(userTimeoutInMillis)) != 0) {
        Console::LogWarning("Could not limit how long the connection to the game waits for acknowledgements: " +
                            std::system_category().message(errno));
    }
}

void ConnectedServerHandler::ReceiveDataThreadLoop() {
    channelOfCurrentThread = this;
    while (!isDisposed) {
        try {
            ReadMessagesFromServer();
        } catch (const std::exception& exception) {
            LogExceptionAboutInput(exception);
            clientSideConnectRequestManager.RemoveConnectedServerHandler(this);
        }
        logRateLimiter.Flush();
        if (WaitForIncomingBytesOrDisposed(ReadMessagesPause)) {
            break;
        }
    }
}

bool ConnectedServerHandler::WaitForIncomingBytesOrDisposed(std::chrono::milliseconds pause) {
    // The pitch sender bases its song estimate on the time each position message arrives, so a
    // message must be read when its bytes come in: sleeping the whole pause first would make the
    // song position up to a pause late. The wait ends as soon as bytes are waiting, and at the
    // latest after the pause.
    pollfd incoming{tcpClient.native_handle(), POLLIN, 0};
    const int ready = ::poll(&incoming, 1, static_cast<int>(pause.count()));
    if (isDisposed) {
        return true;
    }
    asio::error_code error;
    if (ready > 0 && tcpClient.available(error) == 0) {
        // Readable without bytes: the game closed its side or the connection failed. The next
        // reading pass or the still-alive check notices that; until then keep the usual pause
        // instead of spinning.
        return WaitUntilDisposed(pause);
    }
    return false;
}

void ConnectedServerHandler::ServerStillAliveCheckThreadLoop() {
    channelOfCurrentThread = this;
    while (!isDisposed) {
        CheckServerStillAlive();
        if (WaitUntilDisposed(StillAliveCheckPause)) {
            break;
        }
    }
}

bool ConnectedServerHandler::WaitUntilDisposed(std::chrono::milliseconds pause) {
    std::unique_lock lock(wakeMutex);
    return wakeCondition.wait_for(lock, pause, [this] { return isDisposed.load(); });
}

void ConnectedServerHandler::CheckServerStillAlive() {
    try {
        if (tcpClient.available() > 0) {
            // The game is evidently alive.
            return;
        }
        SendMessageToServer(StillAliveCheckDto());
    } catch (const std::exception& exception) {
        Console::LogException(exception);
        Console::LogError("Failed sending data to server. Closing connection.");
        clientSideConnectRequestManager.RemoveConnectedServerHandler(this);
    }
}

void ConnectedServerHandler::SendMessageToServer(const JsonSerializable& jsonSerializable) {
    std::optional<std::runtime_error> failure;
    try {
        std::string line = JsonSerializableExtensions::ToJson(jsonSerializable) + "\n";
        std::lock_guard lock(outgoingLock);
        if (isDisposed) {
            return;
        }
        if (queuedByteCount + line.size() > MaxQueuedBytes) {
            failure.emplace("The game does not take the data sent to it: " + std::to_string(queuedByteCount) +
                            " bytes wait to be sent (at most " + std::to_string(MaxQueuedBytes) +
                            " may wait). Closing the connection.");
        } else {
            queuedByteCount += line.size();
            outgoingLines.push_back(std::move(line));
        }
    } catch (const std::exception& exception) {
        failure.emplace(exception.what());
    }
    if (failure) {
        FailSending(*failure);
        return;
    }
    outgoingCondition.notify_one();
}

std::size_t ConnectedServerHandler::GetQueuedByteCount() const {
    std::lock_guard lock(outgoingLock);
    return queuedByteCount;
}

void ConnectedServerHandler::WriterThreadLoop() {
    channelOfCurrentThread = this;
    try {
        while (!isDisposed) {
            std::string bytes;
            {
                std::unique_lock lock(outgoingLock);
                const auto hasWork = [this] { return isDisposed || !outgoingLines.empty(); };
                if (bytesHandedToSocket > bytesAcknowledged) {
                    // Bytes still wait for the game: look again soon to notice a game that stopped taking them.
                    outgoingCondition.wait_for(lock, SendProgressCheckPause, hasWork);
                } else {
                    outgoingCondition.wait(lock, hasWork);
                }
                if (isDisposed) {
                    break;
                }
                for (std::string& line : outgoingLines) {
                    bytes += line;
                }
                outgoingLines.clear();
            }
            if (!bytes.empty() && !WriteToSocket(bytes)) {
                break;
            }
            ThrowIfGameStoppedTakingData(std::chrono::steady_clock::now());
        }
    } catch (const std::exception& exception) {
        if (!isDisposed) {
            FailSending(exception);
        }
    }
}

bool ConnectedServerHandler::WriteToSocket(const std::string& bytes) {
    const int socket = tcpClient.native_handle();
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        if (isDisposed) {
            return false;
        }
        const ssize_t sent = ::send(socket, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            offset += static_cast<std::size_t>(sent);
            bytesHandedToSocket += sent;
            std::lock_guard lock(outgoingLock);
            queuedByteCount -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's buffer is full: wait for room, but never longer than a check pause, so a
            // game that has stopped taking data is noticed.
            pollfd writable{socket, POLLOUT, 0};
            ::poll(&writable, 1, static_cast<int>(SendProgressCheckPause.count()));
            ThrowIfGameStoppedTakingData(std::chrono::steady_clock::now());
            continue;
        }
        throw std::system_error(sent < 0 ? errno : EPIPE, std::system_category(),
                                "Sending to " + EndPointText(serverIpEndPoint) + " failed");
    }
    return true;
}

void ConnectedServerHandler::ThrowIfGameStoppedTakingData(std::chrono::steady_clock::time_point now) {
    const std::int64_t unacknowledged = UnacknowledgedByteCount(tcpClient.native_handle());
    const std::int64_t acknowledged = bytesHandedToSocket - unacknowledged;
    const std::int64_t waiting = unacknowledged + static_cast<std::int64_t>(GetQueuedByteCount());
    if (waiting == 0 || acknowledged > bytesAcknowledged) {
        bytesAcknowledged = acknowledged;
        lastSendProgressTime = now;
        return;
    }
    if (now - lastSendProgressTime >= UnacknowledgedDataTimeout) {
        throw std::runtime_error("The game has taken none of the " + std::to_string(waiting) +
                                 " bytes waiting for it for " + std::to_string(UnacknowledgedDataTimeout.count()) +
                                 " ms. Closing the connection.");
    }
}

void ConnectedServerHandler::FailSending(const std::exception& exception) {
    Console::LogException(exception);
    Console::LogError("Failed to send pitch to server");
    clientSideConnectRequestManager.RemoveConnectedServerHandler(this);
}

void ConnectedServerHandler::ReadMessagesFromServer() {
    std::lock_guard lock(streamReaderLock);
    while (!isDisposed) {
        while (auto line = lineSplitter.TakeLine()) {
            HandleLine(*line, lastReadUnixTimeInMillis);
        }
        // Only the bytes that are waiting are taken, so an idle connection never blocks the reader; a
        // partly received line stays in the splitter until the rest arrives.
        const std::size_t waitingBytes = tcpClient.available();
        if (waitingBytes == 0) {
            // Nothing to read: a connection that failed (reset, or given up on unacknowledged data)
            // says so here rather than at the next write.
            int socketError = 0;
            socklen_t length = sizeof(socketError);
            if (::getsockopt(tcpClient.native_handle(), SOL_SOCKET, SO_ERROR, &socketError, &length) == 0 &&
                socketError != 0) {
                throw std::system_error(socketError, std::system_category(),
                                        "The connection to " + EndPointText(serverIpEndPoint) + " failed");
            }
            return;
        }
        const std::size_t readBytes =
            tcpClient.read_some(asio::buffer(readBuffer.data(), std::min(waitingBytes, readBuffer.size())));
        lastReadUnixTimeInMillis = UnixTimeClock::GetUnixTimeMilliseconds();
        lineSplitter.Append(std::string_view(readBuffer.data(), readBytes));
    }
}

void ConnectedServerHandler::HandleLine(const MessageLineSplitter::Line& line,
                                        std::int64_t receivedAtUnixTimeInMillis) {
    if (line.IsTooLong) {
        if (logRateLimiter.ShouldLog("Received too long message from server")) {
            Console::LogWarning("Received too long message from server (" + std::to_string(line.LengthInBytes) +
                                " bytes, at most " + std::to_string(MaxLineLengthInBytes) + " allowed). Dropped it.");
        }
        return;
    }
    HandleJsonMessageFromServer(line.Text, receivedAtUnixTimeInMillis);
}

void ConnectedServerHandler::HandleJsonMessageFromServer(const std::string& line,
                                                         std::int64_t receivedAtUnixTimeInMillis) {
    CompanionAppMessageReadResult result = CompanionAppMessageReader::ReadLine(line);
    // What the game sends is quoted capped and escaped, and each kind of complaint is rate-limited:
    // a game sending garbage as fast as it can must not fill the log file.
    switch (result.Kind) {
        case ECompanionAppMessageReadKind::Ignored:
            return;
        case ECompanionAppMessageReadKind::NotAMessage:
            if (logRateLimiter.ShouldLog("Received invalid message from server")) {
                Console::LogWarning("Received invalid message from server: " + LogQuoteUtils::Quote(result.Text));
            }
            return;
        case ECompanionAppMessageReadKind::EnvelopeReadError:
            if (logRateLimiter.ShouldLog("Exception while parsing message from server")) {
                Console::Log("Exception while parsing message from server: " + LogQuoteUtils::Quote(result.Text));
                LogReadError(result);
            }
            return;
        case ECompanionAppMessageReadKind::MessageReadError:
            // A known message that does not fit its record ends the channel (the reader thread
            // logs the error and removes the channel).
            if (result.Error) {
                std::rethrow_exception(result.Error);
            }
            throw JsonException(result.ErrorMessage);
        case ECompanionAppMessageReadKind::UnknownMessageType:
            if (logRateLimiter.ShouldLog("Unknown MessageType")) {
                Console::Log("Unknown MessageType " + LogQuoteUtils::Quote(result.MessageTypeText) +
                             " in JSON from server: " + LogQuoteUtils::Quote(result.Text));
            }
            return;
        case ECompanionAppMessageReadKind::Message:
            // Stamped here, on the reader thread, not when the main thread gets to it a frame later.
            result.Message->UnixTimeInMillisWhenReceived = receivedAtUnixTimeInMillis;
            receivedMessageStream.OnNext(std::shared_ptr<const JsonSerializable>(std::move(result.Message)));
            return;
    }
}

void ConnectedServerHandler::LogReadError(const CompanionAppMessageReadResult& result) {
    try {
        if (result.Error) {
            std::rethrow_exception(result.Error);
        }
        throw JsonException(result.ErrorMessage);
    } catch (const std::exception& exception) {
        LogExceptionAboutInput(exception);
    }
}

void ConnectedServerHandler::Dispose() {
    if (!isDisposed.exchange(true)) {
        // The locks are taken so that a thread between its check and its wait cannot miss the wake-up.
        { std::lock_guard lock(wakeMutex); }
        wakeCondition.notify_all();
        { std::lock_guard lock(outgoingLock); }
        outgoingCondition.notify_all();
        // Shutting down (not closing) ends a read, write or wait on the socket under way on another
        // thread; the socket is closed once no thread uses it any more.
        asio::error_code ignored;
        tcpClient.shutdown(asio::socket_base::shutdown_both, ignored);
    }
    if (!IsOwnThread()) {
        JoinThreads();
    }
}

bool ConnectedServerHandler::IsOwnThread() const {
    return channelOfCurrentThread == this;
}

void ConnectedServerHandler::JoinThreads() {
    std::lock_guard joinLock(joinMutex);
    for (std::thread* thread : {&receiveDataThread, &serverStillAliveCheckThread, &writerThread}) {
        if (thread->joinable() && thread->get_id() != std::this_thread::get_id()) {
            thread->join();
        }
    }
    if (receiveDataThread.joinable() || serverStillAliveCheckThread.joinable() || writerThread.joinable()) {
        return;
    }
    asio::error_code ignored;
    tcpClient.close(ignored);
}

}  // namespace vocarix
