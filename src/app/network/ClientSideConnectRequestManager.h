#pragma once

#include <asio.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/common/AbstractSingletonBehaviour.h"
#include "app/network/ConcurrentQueue.h"
#include "app/network/ConnectEvent.h"
#include "app/network/GameAddressResolver.h"
#include "app/network/PendingServerConnection.h"
#include "core/logging/LogRateLimiter.h"
#include "core/network/IClientSideConnectRequestManager.h"
#include "core/network/dto/ConnectResponseDto.h"
#include "core/reactive/Subject.h"
#include "engine/inject/InjectionRoles.h"

namespace vocarix {

class ConnectedServerHandler;
class Settings;

// Finds the game in the local network and keeps the app connected to it: broadcasts a connect
// request once per second while no channel exists, receives and validates the game's connect
// responses on a listener thread, and opens the message channel to the port a valid response names.
// The connect runs on a thread of its own; a later frame adopts the connected channel. Every step
// others care about is published as a ConnectEvent. Lives below DontDestroyOnLoadManager and
// survives screen changes.
//
// With a game address in the settings, every request also goes straight to that address (the same
// datagram), for networks that drop broadcasts; responses are handled alike whichever way the
// request went.
//
// While a channel exists (or is being connected), only responses from the connected game's address
// affect it: a refusal or a new port from the game itself still count, responses from any other
// host are logged and ignored.
class ClientSideConnectRequestManager : public AbstractSingletonBehaviour,
                                        public INeedInjection,
                                        public IClientSideConnectRequestManager {
public:
    static constexpr double ConnectRequestPauseInSeconds = 1.0;

    static ClientSideConnectRequestManager* Instance();
    Component* GetInstance() override { return Instance(); }

    ClientSideConnectRequestManager() = default;
    ~ClientSideConnectRequestManager() override;

    void Inject(Injector& injector) override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Connect events, published on the main thread.
    Subject<ConnectEvent>& ConnectEventStream() { return connectEventStream; }
    // A message channel exists.
    bool IsConnected() const;
    // A connect to the game's message port is under way.
    bool IsConnecting() const { return pendingConnection != nullptr; }

    bool TryGetConnectedServerHandler(std::shared_ptr<IConnectedServerHandler>& connectedServerHandler) override;
    void RemoveConnectedServerHandler(IConnectedServerHandler* connectedServerHandler) override;
    // The current channel with its own class; nothing when there is none.
    std::shared_ptr<ConnectedServerHandler> GetConnectedServerHandler() const;

    // Drops the current channel and publishes a ConnectEvent without success; discovery resumes.
    void CloseConnectionAndReconnect();

    int GetConnectRequestCount() const { return connectRequestCount; }
    // Responses received but not yet handled by a frame update.
    std::size_t GetQueuedConnectResponseCount() const { return connectResponseQueue.Count(); }
    // The local end of the UDP socket; nothing when it is not open.
    std::optional<asio::ip::udp::endpoint> GetLocalEndPoint() const;

    // Why the settings' game address gets no direct requests (malformed, or a name that does not
    // resolve); nothing when it gets them or is not set.
    std::optional<std::string> GetGameAddressProblem() const;

    // Tests only: runs on the failing channel's thread right after the channel was taken out of the
    // current channel and before it is disposed, so a test can hold that thread there.
    void SetChannelRemovalTestHook(std::function<void()> hook);

protected:
    void StartSingleton() override;
    void OnDestroySingleton() override;

private:
    void OpenUdpSocket();
    void AcceptMessagesFromServerLoop();
    void ClientAcceptMessageFromServer();
    void HandleConnectResponse(const asio::ip::udp::endpoint& serverIpEndPoint, const std::string& message);
    void ValidateConnectResponse(const ConnectResponseDto& connectResponseDto);
    void HandleConnectResponseOnMainThread(const ConnectResponseDto& connectResponseDto);
    bool IsFromConnectedGame(const ConnectResponseDto& connectResponseDto);
    void StartConnecting(const ConnectResponseDto& connectResponseDto);
    void AdoptFinishedConnection();
    void CancelPendingConnection();
    void FreeCancelledConnections();
    int GetUdpPortOnServer();
    void ClientSendConnectRequest();
    void SendConnectRequestToGameAddress(const std::string& connectRequestJson);
    void DisposeCurrentChannel();
    void FreeRemovedChannels();
    void RefreshExpectedClientId();
    void StopAndClose();
    bool IsTheInstance() { return GetInstance() == this; }

    Settings* settings = nullptr;
    double nextConnectRequestTime = 0;
    Subject<ConnectEvent> connectEventStream;
    int connectRequestCount = 0;
    bool isApplicationPaused = false;

    asio::io_context udpIoContext;
    asio::ip::udp::socket clientUdpClient{udpIoContext};
    std::optional<asio::ip::udp::endpoint> udpLocalEndPoint;
    std::atomic<bool> hasBeenDestroyed{false};
    std::mutex listenerWakeMutex;
    std::condition_variable listenerWakeCondition;
    std::thread acceptMessageFromServerThread;
    ConcurrentQueue<ConnectResponseDto> connectResponseQueue;
    // The listener validates against this copy of Settings.ClientId, refreshed on the main thread,
    // so it never reads the settings while the main thread changes them.
    mutable std::mutex expectedClientIdMutex;
    std::string expectedClientId;

    // The connect under way, and those given up that have not ended yet (main thread only).
    std::unique_ptr<PendingServerConnection> pendingConnection;
    std::vector<std::unique_ptr<PendingServerConnection>> cancelledConnections;

    // Keeps a flood of datagrams from flooding the log.
    LogRateLimiter logRateLimiter;
    // An invalid UdpPortOnServer already warned about; a name too long for a request, when it was logged.
    std::optional<int> warnedUdpPortOnServer;
    std::string clientNameTooLong;
    // Looks up a game address given by name; made with the socket.
    std::unique_ptr<GameAddressResolver> gameAddressResolver;
    // A malformed game address already warned about, and the problem the address has now.
    std::string warnedGameAddress;
    std::optional<std::string> gameAddressProblem;
    double clientNameTooLongLogTime = 0;

    // Guards connectedServerHandler and removedServerHandlers: the channel's own threads remove a
    // failing channel while the main thread may replace it.
    mutable std::mutex connectedServerHandlerMutex;
    std::shared_ptr<ConnectedServerHandler> connectedServerHandler;
    // Channels removed from one of their own threads; freed (their threads joined) on the main thread.
    std::vector<std::shared_ptr<ConnectedServerHandler>> removedServerHandlers;
    std::function<void()> channelRemovalTestHook;
};

}  // namespace vocarix
