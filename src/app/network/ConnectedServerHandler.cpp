#include "app/network/ConnectedServerHandler.h"

#include <poll.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/json/JsonException.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/logging/Console.h"
#include "core/util/ThreadNames.h"
#include "core/network/CompanionAppMessageReader.h"
#include "core/network/IClientSideConnectRequestManager.h"
#include "core/network/dto/StillAliveCheckDto.h"

namespace vocarix {

namespace {

// The channel whose thread this is; a channel's threads must not join themselves.
thread_local const ConnectedServerHandler* channelOfCurrentThread = nullptr;

constexpr std::size_t ReadChunkSizeInBytes = 64 * 1024;

}  // namespace

ConnectedServerHandler::ConnectedServerHandler(IClientSideConnectRequestManager& clientSideConnectRequestManager,
                                               const asio::ip::tcp::endpoint& serverIpEndPoint,
                                               std::chrono::milliseconds connectTimeout)
    : clientSideConnectRequestManager(clientSideConnectRequestManager),
      serverIpEndPoint(serverIpEndPoint),
      tcpClient(ioContext),
      readBuffer(ReadChunkSizeInBytes) {
    ConnectWithTimeout(connectTimeout);
    tcpClient.set_option(asio::ip::tcp::no_delay(true));
    localEndPoint = tcpClient.local_endpoint();
    receiveDataThread = std::thread([this] {
        ThreadNames::SetCurrentThreadName("reader");
        ReceiveDataThreadLoop();
    });
    serverStillAliveCheckThread = std::thread([this] {
        ThreadNames::SetCurrentThreadName("still-alive");
        ServerStillAliveCheckThreadLoop();
    });
}

ConnectedServerHandler::~ConnectedServerHandler() {
    Dispose();
    JoinThreads();
}

void ConnectedServerHandler::ConnectWithTimeout(std::chrono::milliseconds connectTimeout) {
    // A blocking connect to an unreachable address can take minutes; the caller (the main thread)
    // waits at most connectTimeout.
    std::optional<asio::error_code> connectResult;
    tcpClient.async_connect(serverIpEndPoint,
                            [&connectResult](const asio::error_code& error) { connectResult = error; });
    ioContext.run_for(connectTimeout);
    if (!connectResult.has_value()) {
        asio::error_code ignored;
        tcpClient.close(ignored);
        ioContext.run();  // completes the cancelled connect
        throw asio::system_error(asio::error::timed_out, "Connecting to " + serverIpEndPoint.address().to_string() +
                                                             ":" + std::to_string(serverIpEndPoint.port()) +
                                                             " timed out after " +
                                                             std::to_string(connectTimeout.count()) + " ms");
    }
    if (*connectResult) {
        asio::error_code ignored;
        tcpClient.close(ignored);
        throw asio::system_error(*connectResult, "Connecting to " + serverIpEndPoint.address().to_string() + ":" +
                                                     std::to_string(serverIpEndPoint.port()) + " failed");
    }
}

void ConnectedServerHandler::ReceiveDataThreadLoop() {
    channelOfCurrentThread = this;
    while (!isDisposed) {
        try {
            ReadMessagesFromServer();
        } catch (const std::exception& exception) {
            Console::LogException(exception);
            clientSideConnectRequestManager.RemoveConnectedServerHandler(this);
        }
        if (WaitForIncomingBytesOrDisposed(ReadMessagesPause)) {
            break;
        }
    }
}

bool ConnectedServerHandler::WaitForIncomingBytesOrDisposed(std::chrono::milliseconds pause) {
    // The pitch sender stamps each position message with the time it arrives, so a message must be
    // read when its bytes come in: sleeping the whole pause first would make the song position up to
    // a pause late. The wait ends as soon as bytes are waiting, and at the latest after the pause.
    pollfd incoming{tcpClient.native_handle(), POLLIN, 0};
    const int ready = ::poll(&incoming, 1, static_cast<int>(pause.count()));
    if (isDisposed) {
        return true;
    }
    asio::error_code error;
    if (ready > 0 && tcpClient.available(error) == 0) {
        // Readable without bytes: the game closed its side or the socket failed. The still-alive check
        // notices that; until then keep the usual pause instead of spinning.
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
    bool failed = false;
    try {
        const std::string line = JsonSerializableExtensions::ToJson(jsonSerializable) + "\n";
        std::lock_guard lock(writeLock);
        if (isDisposed) {
            return;
        }
        asio::write(tcpClient, asio::buffer(line));
    } catch (const std::exception& exception) {
        Console::LogException(exception);
        Console::LogError("Failed to send pitch to server");
        failed = true;
    }
    // Outside the write lock: the manager disposes this channel, which waits for the other writers.
    if (failed) {
        clientSideConnectRequestManager.RemoveConnectedServerHandler(this);
    }
}

void ConnectedServerHandler::ReadMessagesFromServer() {
    std::lock_guard lock(streamReaderLock);
    while (!isDisposed) {
        while (auto line = lineSplitter.TakeLine()) {
            HandleLine(*line);
        }
        // Only the bytes that are waiting are taken, so an idle connection never blocks the reader; a
        // partly received line stays in the splitter until the rest arrives.
        const std::size_t waitingBytes = tcpClient.available();
        if (waitingBytes == 0) {
            return;
        }
        const std::size_t readBytes =
            tcpClient.read_some(asio::buffer(readBuffer.data(), std::min(waitingBytes, readBuffer.size())));
        lineSplitter.Append(std::string_view(readBuffer.data(), readBytes));
    }
}

void ConnectedServerHandler::HandleLine(const MessageLineSplitter::Line& line) {
    if (line.IsTooLong) {
        Console::LogWarning("Received too long message from server (" + std::to_string(line.LengthInBytes) +
                            " bytes, at most " + std::to_string(MaxLineLengthInBytes) + " allowed). Dropped it.");
        return;
    }
    HandleJsonMessageFromServer(line.Text);
}

void ConnectedServerHandler::HandleJsonMessageFromServer(const std::string& line) {
    CompanionAppMessageReadResult result = CompanionAppMessageReader::ReadLine(line);
    switch (result.Kind) {
        case ECompanionAppMessageReadKind::Ignored:
            return;
        case ECompanionAppMessageReadKind::NotAMessage:
            Console::LogWarning("Received invalid message from server: " + result.Text);
            return;
        case ECompanionAppMessageReadKind::EnvelopeReadError:
            Console::Log("Exception while parsing message from server: " + result.Text);
            LogReadError(result);
            return;
        case ECompanionAppMessageReadKind::MessageReadError:
            // A known message that does not fit its record ends the channel (the reader thread
            // logs the error and removes the channel).
            if (result.Error) {
                std::rethrow_exception(result.Error);
            }
            throw JsonException(result.ErrorMessage);
        case ECompanionAppMessageReadKind::UnknownMessageType:
            Console::Log("Unknown MessageType " + result.MessageTypeText + " in JSON from server: " + result.Text);
            return;
        case ECompanionAppMessageReadKind::Message:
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
        Console::LogException(exception);
    }
}

void ConnectedServerHandler::Dispose() {
    if (!isDisposed.exchange(true)) {
        {
            // Taken so that a thread between its check and its wait cannot miss the wake-up.
            std::lock_guard lock(wakeMutex);
        }
        wakeCondition.notify_all();
        // Shutting down (not closing) ends a read or write under way on another thread; the socket
        // is closed once no thread uses it any more.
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
    for (std::thread* thread : {&receiveDataThread, &serverStillAliveCheckThread}) {
        if (thread->joinable() && thread->get_id() != std::this_thread::get_id()) {
            thread->join();
        }
    }
    if (receiveDataThread.joinable() || serverStillAliveCheckThread.joinable()) {
        return;
    }
    std::lock_guard lock(writeLock);
    asio::error_code ignored;
    tcpClient.close(ignored);
}

}  // namespace vocarix
