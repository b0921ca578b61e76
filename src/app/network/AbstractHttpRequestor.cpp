/*
 * Subscribes to the connect events at the start and builds request addresses from the last
 * successful one.
 */
#include "app/network/AbstractHttpRequestor.h"

#include "app/network/ClientSideConnectRequestManager.h"
#include "engine/inject/Injector.h"

namespace vocarix {

void AbstractHttpRequestor::Inject(Injector& injector) {
    clientSideConnectRequestManager = &injector.Get<ClientSideConnectRequestManager>();
}

void AbstractHttpRequestor::Start() {
    connectEventSubscription = clientSideConnectRequestManager->ConnectEventStream().Subscribe(
        [this](const ConnectEvent& connectEvent) { OnConnectEvent(connectEvent); });
}

void AbstractHttpRequestor::OnConnectEvent(const ConnectEvent& connectEvent) {
    // Events without success also report repeated requests and a closed connection; they leave the
    // stored address and port as they are.
    if (!connectEvent.IsSuccess) {
        return;
    }
    serverIPEndPoint = connectEvent.ServerIpEndPoint;
    httpServerPort = connectEvent.HttpServerPort;
}

std::string AbstractHttpRequestor::ServerUri(const std::string& path) const {
    const std::string& address = serverIPEndPoint ? serverIPEndPoint->address : std::string();
    const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    return "http://" + host + ":" + std::to_string(httpServerPort) + path;
}

}  // namespace vocarix
