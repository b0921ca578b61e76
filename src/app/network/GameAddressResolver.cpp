#include "app/network/GameAddressResolver.h"

#include "core/logging/Console.h"
#include "core/logging/LogQuoteUtils.h"
#include "core/util/ThreadNames.h"

namespace vocarix {

GameAddressResolver::GameAddressResolver(asio::ip::udp protocol) : protocol(protocol) {}

GameAddressResolver::~GameAddressResolver() {
    {
        std::lock_guard lock(mutex);
        isStopping = true;
    }
    wakeCondition.notify_all();
    // A look-up under way cannot be cut short; the thread ends as soon as it returns.
    if (resolveThread.joinable()) {
        resolveThread.join();
    }
}

std::optional<asio::ip::address> GameAddressResolver::GetAddress(const std::string& host, double timeInSeconds) {
    asio::error_code error;
    const asio::ip::address literal = asio::ip::make_address(host, error);
    if (!error) {
        return literal;
    }
    std::lock_guard lock(mutex);
    const bool isKnown = resolvedHost == host && resolvedAddress.has_value();
    const bool isNewHost = wantedHost != host;
    // A known name is looked up again now and then too: the game's computer may get a new address.
    const double pause = isKnown ? RefreshPauseInSeconds : RetryPauseInSeconds;
    const bool isRetryDue =
        resolvedHost == host && !isLookupRunning && !isLookupRequested && timeInSeconds >= lastLookupTime + pause;
    if (isNewHost || isRetryDue) {
        wantedHost = host;
        isLookupRequested = true;
        lastLookupTime = timeInSeconds;
        if (!resolveThread.joinable()) {
            resolveThread = std::thread([this] {
                ThreadNames::SetCurrentThreadName("resolve");
                ResolveLoop();
            });
        }
        wakeCondition.notify_all();
    }
    return isKnown ? resolvedAddress : std::nullopt;
}

std::optional<std::string> GameAddressResolver::GetProblem(const std::string& host) const {
    std::lock_guard lock(mutex);
    return resolvedHost == host ? problem : std::nullopt;
}

void GameAddressResolver::ResolveLoop() {
    asio::io_context ioContext;
    asio::ip::udp::resolver resolver(ioContext);
    std::unique_lock lock(mutex);
    while (true) {
        wakeCondition.wait(lock, [this] { return isStopping || isLookupRequested; });
        if (isStopping) {
            return;
        }
        const std::string host = wantedHost;
        isLookupRequested = false;
        isLookupRunning = true;
        lock.unlock();

        // Only the name is handed over, as a name (no service, no shell); no flags, so a namespace or
        // device with only a loopback address still resolves names of its own.
        asio::error_code error;
        const auto results = resolver.resolve(protocol, host, "", asio::ip::resolver_base::flags(), error);
        std::optional<asio::ip::address> address;
        if (!error && !results.empty()) {
            address = results.begin()->endpoint().address();
        }
        const std::string reason = error ? error.message() : "no address of the socket's kind";

        lock.lock();
        isLookupRunning = false;
        const bool outcomeChanged = resolvedHost != host || resolvedAddress != address ||
                                    (address.has_value() ? problem.has_value() : problem != reason);
        resolvedHost = host;
        resolvedAddress = address;
        problem = address.has_value() ? std::nullopt : std::optional<std::string>(reason);
        lock.unlock();
        // Logged once per outcome, not at every retry.
        if (outcomeChanged) {
            if (address.has_value()) {
                Console::Log("The game address '" + LogQuoteUtils::Quote(host) + "' resolves to " +
                             address->to_string());
            } else {
                Console::LogWarning("The game address '" + LogQuoteUtils::Quote(host) + "' does not resolve (" +
                                    reason +
                                    "). Connect requests go out by broadcast only; the name is looked up "
                                    "again every " +
                                    std::to_string(static_cast<int>(RetryPauseInSeconds)) + " s.");
            }
        }
        lock.lock();
    }
}

}  // namespace vocarix
