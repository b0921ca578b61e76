#pragma once

#include <asio.hpp>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vocarix {

// Turns the typed game address into an IP address without ever blocking the main thread: an IP
// address is taken as it stands, a host name is looked up on a thread of its own (started with the
// first name). A name that does not resolve is logged and looked up again after a pause, since names
// often start resolving once the network is up; a resolved name is looked up again now and then. Only the outcome of
// the newest name is kept.
class GameAddressResolver {
public:
    static constexpr double RetryPauseInSeconds = 5.0;
    static constexpr double RefreshPauseInSeconds = 60.0;

    // Addresses of this protocol's family only (that of the socket the requests go out on).
    explicit GameAddressResolver(asio::ip::udp protocol);
    ~GameAddressResolver();
    GameAddressResolver(const GameAddressResolver&) = delete;
    GameAddressResolver& operator=(const GameAddressResolver&) = delete;

    // Main thread. The address the well-formed host stands for, when it is known; otherwise starts a
    // look-up (or a new one, RetryPauseInSeconds after a failed one) and gives nothing for now.
    std::optional<asio::ip::address> GetAddress(const std::string& host, double timeInSeconds);
    // Why the host did not resolve the last time; nothing when it did or has not been tried yet.
    std::optional<std::string> GetProblem(const std::string& host) const;

private:
    void ResolveLoop();

    const asio::ip::udp protocol;
    mutable std::mutex mutex;
    std::condition_variable wakeCondition;
    bool isStopping = false;
    // The name asked for and the one the thread is looking up or has looked up last.
    std::string wantedHost;
    bool isLookupRequested = false;
    bool isLookupRunning = false;
    double lastLookupTime = 0;
    std::string resolvedHost;
    std::optional<asio::ip::address> resolvedAddress;
    std::optional<std::string> problem;
    std::thread resolveThread;
};

}  // namespace vocarix
