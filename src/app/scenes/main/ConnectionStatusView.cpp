/*
 * Computes the next view from the current one and a connect event without changing either. Success
 * resets the failure state; a failure rewrites the status but can only switch the hint and the
 * error text on.
 */
#include "app/scenes/main/ConnectionStatusView.h"

#include "app/network/ConnectEvent.h"

namespace vocarix {

ConnectionStatusView ConnectionStatusView::Next(const ConnectEvent& connectEvent) const {
    ConnectionStatusView next = *this;
    if (connectEvent.IsSuccess) {
        // A success without an end point falls back to a default one instead of throwing.
        const IpEndPoint endPoint = connectEvent.ServerIpEndPoint.value_or(IpEndPoint{});
        next.StatusText = EStatusText::ConnectedTo;
        next.RemoteAddress = endPoint.address;
        next.FailedAttemptCount = 0;
        next.IsConnected = true;
        next.IsTroubleshootingHintVisible = false;
        next.IsServerErrorTextVisible = false;
        next.ConnectionInfoText = "Connected to " + endPoint.address + ":" + std::to_string(endPoint.port);
        return next;
    }
    next.ConnectionInfoText = "Not connected";
    next.FailedAttemptCount = connectEvent.ConnectRequestCount;
    // A count of 0 gives the plain connecting text, 1 or more the text with the count.
    next.StatusText =
        connectEvent.ConnectRequestCount <= 0 ? EStatusText::Connecting : EStatusText::ConnectingWithFailedAttempts;
    next.RemoteAddress.clear();
    next.IsConnected = false;
    // There is no else branch: after 4 requests showed the hint, a later event reporting 1 keeps
    // it.
    if (connectEvent.ConnectRequestCount > ConnectRequestCountShowTroubleshootingHintThreshold) {
        next.IsTroubleshootingHintVisible = true;
    }
    // An empty message leaves an earlier error text standing.
    if (!connectEvent.ErrorMessage.empty()) {
        next.IsServerErrorTextVisible = true;
        next.ServerErrorText = connectEvent.ErrorMessage;
    }
    return next;
}

}  // namespace vocarix
