#pragma once

#include <QPointer>
#include <vector>

#include "app/scenes/main/ConnectionStatusView.h"

class QLabel;
class QWidget;

namespace vocarix {

class Injector;
struct ConnectEvent;

// The connection part of the main screen: the status line, the technical line, the troubleshooting
// hint, the game's error text and the two element groups that are shown only while connected or
// only while not. Every change goes through the view (ConnectionStatusView), so no element keeps
// a state of an earlier event by accident. Texts from the game are shown as plain text. The
// searching picture makes room while the hint or the game's error text shows: on a phone the texts
// need the height, and they say more than the picture.
class ConnectionStatusControl {
public:
    void Inject(Injector& injector);

    // The state before any connect event: connecting, the connected-only group hidden, no hint, no
    // error text.
    void ShowInitialState();
    void ApplyConnectEvent(const ConnectEvent& connectEvent);
    // Writes the translated texts of the current state.
    void UpdateTranslation();

    const ConnectionStatusView& GetView() const { return view; }
    // The translated status line of a view.
    static std::string StatusText(const ConnectionStatusView& view);

private:
    void Apply();

    ConnectionStatusView view;
    QPointer<QLabel> connectionStatusText;
    QPointer<QLabel> connectionInfoText;
    QPointer<QLabel> connectionThroubleshootingText;
    QPointer<QLabel> serverErrorResponseText;
    QPointer<QWidget> connectingPlaceholder;
    std::vector<QPointer<QWidget>> onlyVisibleWhenConnected;
    std::vector<QPointer<QWidget>> onlyVisibleWhenNotConnected;
};

}  // namespace vocarix
