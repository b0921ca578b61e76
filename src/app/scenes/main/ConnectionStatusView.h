#pragma once

#include <optional>
#include <string>

namespace vocarix {

struct ConnectEvent;

// What the connection part of the main screen shows, as a function of the connect events so far.
// The troubleshooting hint and the game's error text, once shown, stay through later failures and
// go only with a successful connection.
struct ConnectionStatusView {
    // The hint appears when a failed connect event reports more requests than this (4 or more).
    static constexpr int ConnectRequestCountShowTroubleshootingHintThreshold = 3;

    enum class EStatusText {
        Connecting,
        ConnectingWithFailedAttempts,
        ConnectedTo,
    };

    EStatusText StatusText = EStatusText::Connecting;
    // The connect requests sent without success (ConnectingWithFailedAttempts).
    int FailedAttemptCount = 0;
    // The game's IP address (ConnectedTo).
    std::string RemoteAddress;
    // Shows the elements only visible when connected and hides those only visible when not, or the
    // other way round.
    bool IsConnected = false;
    bool IsTroubleshootingHintVisible = false;
    bool IsServerErrorTextVisible = false;
    // The game's error text, as it came (not translated).
    std::string ServerErrorText;
    // The technical line; nothing before the first connect event (the layout's text stays).
    std::optional<std::string> ConnectionInfoText;

    // The view after the event.
    ConnectionStatusView Next(const ConnectEvent& connectEvent) const;

    bool operator==(const ConnectionStatusView&) const = default;
};

}  // namespace vocarix
