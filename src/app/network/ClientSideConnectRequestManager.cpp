/*
 * Finds the game over UDP and keeps one message channel to it. A listener thread blocks on the
 * socket, checks responses and queues them. Update empties the queue on the main thread, opens a
 * channel through a pending connection, adopts it once finished, and sends connect requests while
 * there is neither. The current channel and the list of removed ones are shared with the channels'
 * threads under connectedServerHandlerMutex; the expected client id is shared with the listener
 * under its own mutex. Settings must be injected before StartSingleton.
 */
#include "app/network/ClientSideConnectRequestManager.h"

#include <array>
#include <sstream>
#include <utility>

#include "app/common/DontDestroyOnLoadManager.h"
#include "app/common/VocarixException.h"
#include "app/network/ConnectRequestException.h"
#include "app/network/ConnectedServerHandler.h"
#include "app/settings/Settings.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/logging/Console.h"
#include "core/logging/LogQuoteUtils.h"
#include "core/network/ConnectRequestUtils.h"
#include "core/network/GameAddressUtils.h"
#include "core/network/NetworkPortUtils.h"
#include "core/util/ThreadNames.h"
#include "core/util/FrameClock.h"
#include "engine/inject/Injector.h"

namespace vocarix {

namespace {

// On a Windows desktop build a pause keeps the connection; everywhere else (the phone) it drops it.
#if defined(_WIN32)
constexpr bool CloseConnectionOnPause = false;
#else
constexpr bool CloseConnectionOnPause = true;
#endif

// A UDP header gives the length in 16 bits, at most 65535, so a buffer of 65536 bytes does not cut
// a datagram short.
constexpr std::size_t MaxDatagramSizeInBytes = 64 * 1024;
constexpr std::chrono::milliseconds PauseAfterReceiveError{100};
// How often a client name too long for a connect request is logged again while it stays so.
constexpr double ClientNameTooLongLogPauseInSeconds = 10.0;

template <class EndPoint>
std::string EndPointToString(const EndPoint& endPoint) {
    std::ostringstream text;
    text << endPoint;
    return text.str();
}

// Absent and empty text count as the same; the overload for plain strings lets the checks treat
// optional and required fields alike.
bool IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text.has_value() || text->empty();
}
bool IsNullOrEmpty(const std::string& text) {
    return text.empty();
}

}  // namespace

// Does not return null: a missing kept object raises the exception here, and a missing component
// is left to FindComponentOrThrow.
ClientSideConnectRequestManager* ClientSideConnectRequestManager::Instance() {
    DontDestroyOnLoadManager* dontDestroyOnLoadManager = DontDestroyOnLoadManager::Instance();
    if (dontDestroyOnLoadManager == nullptr) {
        throw VocarixException("Did not find Component 'ClientSideConnectRequestManager' in DontDestroyOnLoadManager");
    }
    return &dontDestroyOnLoadManager->FindComponentOrThrow<ClientSideConnectRequestManager>();
}

// Repeats the work of OnDestroySingleton for an object destroyed without that call. A thread
// member that is still joinable at its destruction would end the process.
ClientSideConnectRequestManager::~ClientSideConnectRequestManager() {
    StopAndClose();
}

void ClientSideConnectRequestManager::Inject(Injector& injector) {
    settings = &injector.Get<Settings>();
}

// The order matters: the listener compares responses with the expected client id and reads from
// the socket, so both must be ready before its thread starts. An exception from opening the socket
// leaves no thread behind.
void ClientSideConnectRequestManager::StartSingleton() {
    if (settings == nullptr) {
        throw VocarixException("ClientSideConnectRequestManager was started without settings (not wired)");
    }
    RefreshExpectedClientId();
    OpenUdpSocket();
    acceptMessageFromServerThread = std::thread([this] {
        ThreadNames::SetCurrentThreadName("udp");
        AcceptMessagesFromServerLoop();
    });
}

void ClientSideConnectRequestManager::OpenUdpSocket() {
    // OwnHost must be a literal IP address, since make_address throws on a host name. Without one,
    // the socket binds to all IPv4 interfaces.
    const bool hasOwnHost = !IsNullOrEmpty(settings->OwnHost);
    const asio::ip::address address = hasOwnHost ? asio::ip::make_address(std::string(*settings->OwnHost))
                                                 : asio::ip::address(asio::ip::address_v4::any());
    int port = settings->UdpPortOnClient;
    if (!NetworkPortUtils::IsValidPort(port)) {
        Console::LogWarning("UdpPortOnClient " + std::to_string(port) + " of the settings is not a port (" +
                            std::to_string(NetworkPortUtils::MinPort) + "-" +
                            std::to_string(NetworkPortUtils::MaxPort) + "). Using " +
                            std::to_string(Settings::DefaultUdpPortOnClient) + " instead.");
        port = Settings::DefaultUdpPortOnClient;
    }
    const asio::ip::udp::endpoint localEndPoint(address, static_cast<unsigned short>(port));
    // Set up as a local and moved into the member only after binding, so a failure on the way
    // leaves the member unopened. The protocol follows the address: an IPv6 OwnHost gives an IPv6
    // socket.
    asio::ip::udp::socket socket(udpIoContext);
    socket.open(localEndPoint.protocol());
    socket.set_option(asio::socket_base::broadcast(true));
    socket.bind(localEndPoint);
    // Asked from the socket after binding. The log lines and the address family check for the game
    // address use this stored copy.
    udpLocalEndPoint = socket.local_endpoint();
    clientUdpClient = std::move(socket);
    gameAddressResolver = std::make_unique<GameAddressResolver>(localEndPoint.protocol());
}

std::optional<asio::ip::udp::endpoint> ClientSideConnectRequestManager::GetLocalEndPoint() const {
    return udpLocalEndPoint;
}

void ClientSideConnectRequestManager::AcceptMessagesFromServerLoop() {
    while (!hasBeenDestroyed) {
        try {
            ClientAcceptMessageFromServer();
        } catch (const std::exception& exception) {
            // An error during shutdown is the expected end of the blocking receive, so it is not
            // logged.
            if (hasBeenDestroyed) {
                break;
            }
            Console::LogException(exception);
            // A lasting socket error must not make the thread spin.
            std::unique_lock lock(listenerWakeMutex);
            // The wait can be cut short: StopAndClose sets the flag and notifies, so shutting down
            // does not have to sit out the pause.
            listenerWakeCondition.wait_for(lock, PauseAfterReceiveError, [this] { return hasBeenDestroyed.load(); });
        }
    }
}

void ClientSideConnectRequestManager::ClientAcceptMessageFromServer() {
    if (logRateLimiter.ShouldLog("Client listening for connect response")) {
        Console::Log("Client listening for connect response on " + EndPointToString(*udpLocalEndPoint));
    }
    std::array<char, MaxDatagramSizeInBytes> datagram;
    asio::ip::udp::endpoint serverIpEndPoint;
    // Blocks without a timeout until a datagram arrives or StopAndClose shuts the socket down.
    const std::size_t length = clientUdpClient.receive_from(asio::buffer(datagram), serverIpEndPoint);
    if (hasBeenDestroyed) {
        // Woken by the destruction step.
        return;
    }
    HandleConnectResponse(serverIpEndPoint, std::string(datagram.data(), length));
}

// Runs on the listener thread and only queues its result, so connect events and channel changes
// stay on the main thread. A parsing or validation failure becomes a response with an error
// message instead of ending the listener.
void ClientSideConnectRequestManager::HandleConnectResponse(const asio::ip::udp::endpoint& serverIpEndPoint,
                                                            const std::string& message) {
    if (logRateLimiter.ShouldLog("Received connect response from server")) {
        Console::Log("Received connect response from server " + EndPointToString(serverIpEndPoint) + " (" +
                     serverIpEndPoint.address().to_string() + "): '" + LogQuoteUtils::Quote(message) + "'");
    }
    // The sender goes with every response, also a rejected one: while connected, only the connected
    // game's responses count.
    const IpEndPoint sender{serverIpEndPoint.address().to_string(), serverIpEndPoint.port()};
    try {
        ConnectResponseDto connectResponseDto = JsonConverter::FromJson<ConnectResponseDto>(message);
        ValidateConnectResponse(connectResponseDto);
        // Set after parsing, so the address the datagram really came from replaces whatever the
        // message may have said about it.
        connectResponseDto.ServerIpEndPoint = sender;
        connectResponseQueue.Enqueue(std::move(connectResponseDto));
    } catch (const std::exception& exception) {
        ConnectResponseDto errorResponseDto;
        errorResponseDto.ErrorMessage = exception.what();
        errorResponseDto.ServerIpEndPoint = sender;
        connectResponseQueue.Enqueue(std::move(errorResponseDto));
    }
}

// Throws on the first failed check. The error message is looked at first because a refusal from
// the game need not carry the other fields.
void ClientSideConnectRequestManager::ValidateConnectResponse(const ConnectResponseDto& connectResponseDto) {
    if (!IsNullOrEmpty(connectResponseDto.ErrorMessage)) {
        throw ConnectRequestException("Server returned error message: " +
                                      std::string(*connectResponseDto.ErrorMessage));
    }
    if (IsNullOrEmpty(connectResponseDto.ClientName)) {
        throw ConnectRequestException("Malformed ConnectResponse: missing ClientName.");
    }
    if (IsNullOrEmpty(connectResponseDto.ClientId)) {
        throw ConnectRequestException("Malformed ConnectResponse: missing ClientId.");
    }
    std::string ownClientId;
    {
        // Copied under the lock, so comparing and building the error text happen without holding
        // up the main thread's refresh.
        std::lock_guard lock(expectedClientIdMutex);
        ownClientId = expectedClientId;
    }
    if (connectResponseDto.ClientId != ownClientId) {
        throw ConnectRequestException("Malformed ConnectResponse: wrong ClientId. Is " + connectResponseDto.ClientId +
                                      ", expected " + ownClientId);
    }
    // A port beyond 65535 is as invalid as one below 1: cut to 16 bits, 65536 + P would name port P.
    if (!NetworkPortUtils::IsValidPort(connectResponseDto.MessagingPort)) {
        throw ConnectRequestException("Malformed ConnectResponse: invalid MessagingPort.");
    }
}

// Copies the client id out of the settings on the main thread, so the listener never reads the
// settings object itself. Update repeats this each frame, which brings a changed id to the
// listener without a restart.
void ClientSideConnectRequestManager::RefreshExpectedClientId() {
    const std::string clientId = IsNullOrEmpty(settings->ClientId) ? std::string() : std::string(*settings->ClientId);
    std::lock_guard lock(expectedClientIdMutex);
    if (expectedClientId != clientId) {
        expectedClientId = clientId;
    }
}

// Runs once per frame. Channels and cancelled connects are freed even without settings. A finished
// connect is adopted before the queue is read: a success makes its game the one whose responses
// count, and a failure clears the way for another game.
void ClientSideConnectRequestManager::Update() {
    FreeRemovedChannels();
    FreeCancelledConnections();
    logRateLimiter.Flush();
    if (settings == nullptr) {
        return;
    }
    RefreshExpectedClientId();
    AdoptFinishedConnection();
    while (std::optional<ConnectResponseDto> connectResponseDto = connectResponseQueue.TryDequeue()) {
        HandleConnectResponseOnMainThread(*connectResponseDto);
    }
    // No requests while connected, nor while connecting (the game has answered already).
    if (IsConnected() || IsConnecting()) {
        return;
    }
    const double time = FrameClock::GetFrameTimeInSeconds();
    if (time > nextConnectRequestTime && !isApplicationPaused) {
        // Moved on before sending, so a request that fails or is too long also waits for the full
        // pause instead of being retried every frame.
        nextConnectRequestTime = time + ConnectRequestPauseInSeconds;
        ClientSendConnectRequest();
    }
}

void ClientSideConnectRequestManager::HandleConnectResponseOnMainThread(const ConnectResponseDto& connectResponseDto) {
    // A response with neither an error message nor a usable port is dropped without an event or a
    // change to the connection.
    const bool isValid = IsNullOrEmpty(connectResponseDto.ErrorMessage) && connectResponseDto.MessagingPort > 0;
    if (!isValid && IsNullOrEmpty(connectResponseDto.ErrorMessage)) {
        return;
    }
    if (!IsFromConnectedGame(connectResponseDto)) {
        return;
    }
    // Reached only for the game in use, or when there is none. A further valid response from that
    // game therefore replaces the channel or the connect under way, and an error from it ends
    // them.
    DisposeCurrentChannel();
    CancelPendingConnection();
    if (isValid) {
        StartConnecting(connectResponseDto);
        return;
    }
    ConnectEvent connectEvent;
    connectEvent.ConnectRequestCount = connectRequestCount;
    connectEvent.ErrorMessage = std::string(*connectResponseDto.ErrorMessage);
    connectEventStream.OnNext(connectEvent);
}

// The game in use is that of the pending connection, or else that of the current channel; with
// neither, any sender is accepted. Only addresses are compared, because the response comes from a
// UDP port while the channel goes to the messaging port.
bool ClientSideConnectRequestManager::IsFromConnectedGame(const ConnectResponseDto& connectResponseDto) {
    std::optional<asio::ip::address> gameAddress;
    if (pendingConnection != nullptr) {
        gameAddress = pendingConnection->GetServerIpEndPoint().address();
    } else if (std::shared_ptr<ConnectedServerHandler> channel = GetConnectedServerHandler()) {
        gameAddress = channel->GetServerIpEndPoint().address();
    }
    asio::error_code error;
    // The overload with an error code does not throw. An address that cannot be parsed counts as a
    // stranger's while a game is in use.
    const asio::ip::address senderAddress = asio::ip::make_address(connectResponseDto.ServerIpEndPoint.address, error);
    if (!gameAddress || (!error && senderAddress == *gameAddress)) {
        return true;
    }
    if (logRateLimiter.ShouldLog("Ignored connect response")) {
        const std::string what =
            IsNullOrEmpty(connectResponseDto.ErrorMessage)
                ? "a connect response"
                : "a rejected connect response (" + LogQuoteUtils::Quote(*connectResponseDto.ErrorMessage) + ")";
        Console::LogWarning("Ignored " + what + " from " + connectResponseDto.ServerIpEndPoint.address +
                            ": connected to the game at " + gameAddress->to_string() +
                            ", whose responses alone count while connected");
    }
    return false;
}

// The cast to 16 bits loses nothing, because ValidateConnectResponse has already refused ports
// outside the valid range. The connect is only begun here; AdoptFinishedConnection polls for its
// end.
void ClientSideConnectRequestManager::StartConnecting(const ConnectResponseDto& connectResponseDto) {
    const asio::ip::tcp::endpoint serverEndPoint(asio::ip::make_address(connectResponseDto.ServerIpEndPoint.address),
                                                 static_cast<unsigned short>(connectResponseDto.MessagingPort));
    pendingConnection = std::make_unique<PendingServerConnection>(*this, connectResponseDto, serverEndPoint,
                                                                  ConnectedServerHandler::ConnectTimeout);
}

void ClientSideConnectRequestManager::AdoptFinishedConnection() {
    if (pendingConnection == nullptr || !pendingConnection->IsFinished()) {
        return;
    }
    // Taken out of the member first, so IsConnecting no longer sees it on either path. The local
    // keeps the connect response alive for the event below.
    const std::unique_ptr<PendingServerConnection> finished = std::move(pendingConnection);
    std::shared_ptr<ConnectedServerHandler> newServerHandler;
    try {
        // Throws if the connect did not succeed. No event is sent then, and the request count
        // stays, so the next request reports it.
        newServerHandler = finished->TakeChannel();
    } catch (const std::exception& exception) {
        // The game answered but its message port cannot be reached: logged, and discovery goes on.
        Console::LogError("Could not open the message channel to the game");
        Console::LogException(exception);
        return;
    }
    {
        std::lock_guard lock(connectedServerHandlerMutex);
        // Published before the event, so a subscriber that asks for the channel while handling the
        // success already gets it.
        connectedServerHandler = newServerHandler;
    }
    const ConnectResponseDto& connectResponseDto = finished->GetConnectResponse();
    ConnectEvent connectEvent;
    connectEvent.IsSuccess = true;
    connectEvent.ConnectRequestCount = connectRequestCount;
    connectEvent.MessagingPort = connectResponseDto.MessagingPort;
    connectEvent.HttpServerPort = connectResponseDto.HttpServerPort;
    connectEvent.ServerIpEndPoint = connectResponseDto.ServerIpEndPoint;
    connectEventStream.OnNext(connectEvent);
    // Reset after the event, which thus still carries the number of requests made until this
    // success.
    connectRequestCount = 0;
    // Started only now, so the subscribers of the success event see every message of the game.
    newServerHandler->Start();
}

// Does not wait for the connect to end: the object moves to a list that Update clears of finished
// entries, so the main thread is not held up.
void ClientSideConnectRequestManager::CancelPendingConnection() {
    if (pendingConnection != nullptr) {
        pendingConnection->Cancel();
        cancelledConnections.push_back(std::move(pendingConnection));
    }
}

void ClientSideConnectRequestManager::FreeCancelledConnections() {
    std::erase_if(cancelledConnections,
                  [](const std::unique_ptr<PendingServerConnection>& connection) { return connection->IsFinished(); });
}

// Falls back to the default port and warns once per bad value. With 70000 in the settings the
// first call warns and later ones stay quiet; 70001 warns again, and so does 70000 once a valid
// port has been seen in between.
int ClientSideConnectRequestManager::GetUdpPortOnServer() {
    const int port = settings->UdpPortOnServer;
    if (NetworkPortUtils::IsValidPort(port)) {
        warnedUdpPortOnServer.reset();
        return port;
    }
    if (warnedUdpPortOnServer != port) {
        warnedUdpPortOnServer = port;
        Console::LogWarning("UdpPortOnServer " + std::to_string(port) + " of the settings is not a port (" +
                            std::to_string(NetworkPortUtils::MinPort) + "-" +
                            std::to_string(NetworkPortUtils::MaxPort) + "). Sending connect requests to " +
                            std::to_string(Settings::DefaultUdpPortOnServer) + " instead.");
    }
    return Settings::DefaultUdpPortOnServer;
}

void ClientSideConnectRequestManager::ClientSendConnectRequest() {
    // Tells subscribers that earlier requests are still unanswered. The first call sends no event;
    // the third sends one with count 2 and then raises the count to 3. Requests that could not be
    // sent count too.
    if (connectRequestCount > 0) {
        ConnectEvent connectEvent;
        connectEvent.ConnectRequestCount = connectRequestCount;
        connectEventStream.OnNext(connectEvent);
    }
    ++connectRequestCount;
    try {
        const std::string connectRequestJson =
            ConnectRequestUtils::GetConnectRequestJson(settings->ClientName, settings->ClientId.value_or(""));
        if (connectRequestJson.size() > ConnectRequestUtils::MaxDatagramSizeInBytes) {
            // Said clearly and again now and then, instead of a request that silently never arrives.
            const double time = FrameClock::GetFrameTimeInSeconds();
            // Logs at once for a new name and otherwise after the pause: a name reported at second
            // 100 is reported again from second 110, but a different long name at second 103 is
            // reported right away.
            if (clientNameTooLong != settings->ClientName ||
                time >= clientNameTooLongLogTime + ClientNameTooLongLogPauseInSeconds) {
                clientNameTooLong = settings->ClientName;
                clientNameTooLongLogTime = time;
                Console::LogError("No connect request sent: the client name is too long. The request would take " +
                                  std::to_string(connectRequestJson.size()) + " bytes, one datagram holds at most " +
                                  std::to_string(ConnectRequestUtils::MaxDatagramSizeInBytes) +
                                  ". Choose a shorter name.");
            }
            return;
        }
        // Forgotten once a request fits, so returning to the same long name is logged at once.
        clientNameTooLong.clear();
        // Sent directly first: where broadcasts are dropped, sending one may fail outright.
        SendConnectRequestToGameAddress(connectRequestJson);
        const asio::ip::udp::endpoint broadcastEndPoint(asio::ip::address_v4::broadcast(),
                                                        static_cast<unsigned short>(GetUdpPortOnServer()));
        clientUdpClient.send_to(asio::buffer(connectRequestJson), broadcastEndPoint);
        Console::Log("Client has sent ConnectRequest as broadcast. Request: " +
                     LogQuoteUtils::Quote(connectRequestJson));
    } catch (const std::exception& exception) {
        Console::LogException(exception);
    }
}

// Sends the request straight to the address from the settings, in addition to the broadcast.
// Problems end up in gameAddressProblem, and a failed send is caught here, so the caller still
// goes on to broadcast.
void ClientSideConnectRequestManager::SendConnectRequestToGameAddress(const std::string& connectRequestJson) {
    // Read anew for every request, as the port is: an edit in the menu takes effect at once.
    const std::string gameAddress = GameAddressUtils::Normalize(settings->GameAddress);
    // Cleared for each request, so the text shown describes the latest attempt and vanishes when
    // the address is corrected or removed.
    gameAddressProblem.reset();
    if (gameAddress.empty()) {
        warnedGameAddress.clear();
        return;
    }
    const EGameAddressProblem problem = GameAddressUtils::Validate(gameAddress);
    if (problem != EGameAddressProblem::None) {
        gameAddressProblem = GameAddressUtils::GetProblemText(problem);
        // The warning appears once per address, while the problem text is set again on every
        // request.
        if (warnedGameAddress != gameAddress) {
            warnedGameAddress = gameAddress;
            Console::LogWarning("GameAddress '" + LogQuoteUtils::Quote(gameAddress) +
                                "' of the settings is not used: " + *gameAddressProblem +
                                " Connect requests go out by broadcast only.");
        }
        return;
    }
    warnedGameAddress.clear();
    if (gameAddressResolver == nullptr) {
        return;
    }
    // The frame time goes to the resolver with each call. Without an address, this request goes
    // out by broadcast only, and the resolver supplies the problem text, if it has one.
    const std::optional<asio::ip::address> address =
        gameAddressResolver->GetAddress(gameAddress, FrameClock::GetFrameTimeInSeconds());
    if (!address.has_value()) {
        gameAddressProblem = gameAddressResolver->GetProblem(gameAddress);
        return;
    }
    // A socket of one address family cannot send to the other in this setup. With no OwnHost the
    // socket is IPv4, so a game address of "::1" ends here with the IPv6 text.
    if (udpLocalEndPoint.has_value() && address->is_v6() != udpLocalEndPoint->address().is_v6()) {
        gameAddressProblem = "The game address is an " + std::string(address->is_v6() ? "IPv6" : "IPv4") +
                             " address; the app's socket (OwnHost) is " + (address->is_v6() ? "IPv4" : "IPv6") + ".";
        if (warnedGameAddress != gameAddress) {
            warnedGameAddress = gameAddress;
            Console::LogWarning("GameAddress '" + LogQuoteUtils::Quote(gameAddress) +
                                "' of the settings is not used: " + *gameAddressProblem);
        }
        return;
    }
    try {
        const asio::ip::udp::endpoint gameEndPoint(*address, static_cast<unsigned short>(GetUdpPortOnServer()));
        clientUdpClient.send_to(asio::buffer(connectRequestJson), gameEndPoint);
        Console::Log("Client has sent ConnectRequest to the game address " + LogQuoteUtils::Quote(gameAddress) + " (" +
                     EndPointToString(gameEndPoint) + "). Request: " + LogQuoteUtils::Quote(connectRequestJson));
    } catch (const std::exception& exception) {
        gameAddressProblem = exception.what();
        Console::LogException(exception);
    }
}

// Read without a lock, just as it is written, so it belongs on the thread that runs Update.
std::optional<std::string> ClientSideConnectRequestManager::GetGameAddressProblem() const {
    return gameAddressProblem;
}

void ClientSideConnectRequestManager::OnApplicationPause(bool paused) {
    if (!IsTheInstance()) {
        return;
    }
    // Stored on every platform: even where the connection survives a pause, Update sends no new
    // requests until the app resumes.
    isApplicationPaused = paused;
    if (paused && CloseConnectionOnPause) {
        CloseConnectionAndReconnect();
    }
}

bool ClientSideConnectRequestManager::IsConnected() const {
    std::lock_guard lock(connectedServerHandlerMutex);
    return connectedServerHandler != nullptr;
}

// The caller gets a shared pointer, so the channel object stays alive after the lock is released,
// even if it is removed meanwhile. When not connected, the output is set to null.
bool ClientSideConnectRequestManager::TryGetConnectedServerHandler(
    std::shared_ptr<IConnectedServerHandler>& localConnectedServerHandler) {
    std::lock_guard lock(connectedServerHandlerMutex);
    localConnectedServerHandler = connectedServerHandler;
    return localConnectedServerHandler != nullptr;
}

std::shared_ptr<ConnectedServerHandler> ClientSideConnectRequestManager::GetConnectedServerHandler() const {
    std::lock_guard lock(connectedServerHandlerMutex);
    return connectedServerHandler;
}

// May be called from a channel's own threads. The pointer must match the current channel, so a
// late call from an old channel cannot remove its successor, and a second call for the same
// channel returns early.
void ClientSideConnectRequestManager::RemoveConnectedServerHandler(
    IConnectedServerHandler* localConnectedServerHandler) {
    std::shared_ptr<ConnectedServerHandler> removedServerHandler;
    std::function<void()> testHook;
    {
        std::lock_guard lock(connectedServerHandlerMutex);
        if (connectedServerHandler == nullptr ||
            static_cast<IConnectedServerHandler*>(connectedServerHandler.get()) != localConnectedServerHandler) {
            return;
        }
        removedServerHandler = std::move(connectedServerHandler);
        connectedServerHandler.reset();
        // Queued for joining in the same step that takes it out: the end of the run joins every queued
        // channel, so from here on this thread never touches the manager again, and the manager is not
        // freed before this thread has ended.
        removedServerHandlers.push_back(removedServerHandler);
        // Copied under the lock and called after it, so the hook may itself use methods that take
        // this mutex.
        testHook = channelRemovalTestHook;
    }
    if (testHook) {
        testHook();
    }
    // Outside the lock: disposing waits for the channel's other threads, which may be in this call too.
    removedServerHandler->Dispose();
}

void ClientSideConnectRequestManager::SetChannelRemovalTestHook(std::function<void()> hook) {
    std::lock_guard lock(connectedServerHandlerMutex);
    channelRemovalTestHook = std::move(hook);
}

// The event is sent after both are gone, so subscribers already see the manager as disconnected.
// Update can then send requests again, unless the app is paused.
void ClientSideConnectRequestManager::CloseConnectionAndReconnect() {
    DisposeCurrentChannel();
    CancelPendingConnection();
    connectEventStream.OnNext(ConnectEvent{});
}

void ClientSideConnectRequestManager::DisposeCurrentChannel() {
    std::shared_ptr<ConnectedServerHandler> oldServerHandler;
    {
        std::lock_guard lock(connectedServerHandlerMutex);
        // Taken out under the lock but disposed outside it. A channel thread that calls
        // RemoveConnectedServerHandler meanwhile can get the mutex, finds another channel or none,
        // and returns instead of blocking the disposal.
        oldServerHandler = std::move(connectedServerHandler);
        connectedServerHandler.reset();
    }
    if (oldServerHandler != nullptr) {
        oldServerHandler->Dispose();
    }
}

void ClientSideConnectRequestManager::FreeRemovedChannels() {
    std::vector<std::shared_ptr<ConnectedServerHandler>> freed;
    {
        std::lock_guard lock(connectedServerHandlerMutex);
        // The swap keeps the lock short: joining under it would deadlock with a channel thread
        // waiting for the same mutex.
        freed.swap(removedServerHandlers);
    }
    // Joins their threads here on the main thread, even when someone else still holds a channel.
    for (const auto& serverHandler : freed) {
        serverHandler->Dispose();
    }
    freed.clear();
}

void ClientSideConnectRequestManager::OnDestroySingleton() {
    StopAndClose();
}

// Can run twice, from OnDestroySingleton and from the destructor: the second time the thread is no
// longer joinable, the lists are empty and socket errors are ignored.
void ClientSideConnectRequestManager::StopAndClose() {
    // Set before the mutex is briefly taken. A listener that has just read the flag as unset holds
    // that mutex until it sleeps, so the notification cannot fall between its check and its sleep
    // and get lost.
    hasBeenDestroyed = true;
    { std::lock_guard lock(listenerWakeMutex); }
    listenerWakeCondition.notify_all();
    CancelPendingConnection();
    // Each given-up connect ends within a few milliseconds of its cancellation.
    cancelledConnections.clear();
    DisposeCurrentChannel();
    // Shutting the socket down ends the listener's blocking receive; it is closed once the listener
    // has ended.
    asio::error_code ignored;
    clientUdpClient.shutdown(asio::socket_base::shutdown_both, ignored);
    if (acceptMessageFromServerThread.joinable()) {
        acceptMessageFromServerThread.join();
    }
    clientUdpClient.close(ignored);
    gameAddressResolver.reset();
    // Comes last to join channels that removed themselves, including one that did so while the
    // steps above were running.
    FreeRemovedChannels();
}

}  // namespace vocarix
