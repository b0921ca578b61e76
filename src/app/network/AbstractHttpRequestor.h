#pragma once

#include <optional>

#include "core/network/IpEndPoint.h"
#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class ClientSideConnectRequestManager;
struct ConnectEvent;

// A scene component that asks the game's HTTP server for something: it remembers the game's
// address and HTTP port from every successful connect event. Nothing forgets them when the
// connection is lost, so a later request still goes to the last known server.
class AbstractHttpRequestor : public Component, public INeedInjection {
public:
    void Inject(Injector& injector) override;
    void Start() override;

    const std::optional<IpEndPoint>& GetServerIpEndPoint() const { return serverIPEndPoint; }
    int GetHttpServerPort() const { return httpServerPort; }

protected:
    // "http://ADDRESS:PORT" of the game's HTTP server followed by the path; the address of the last
    // successful connect event, in brackets when it is an IPv6 address.
    std::string ServerUri(const std::string& path) const;

    ClientSideConnectRequestManager* clientSideConnectRequestManager = nullptr;
    std::optional<IpEndPoint> serverIPEndPoint;
    int httpServerPort = 0;

private:
    void OnConnectEvent(const ConnectEvent& connectEvent);

    Subscription connectEventSubscription;
};

}  // namespace vocarix
