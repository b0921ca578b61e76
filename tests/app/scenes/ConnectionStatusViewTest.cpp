/*
 * Feeds a series of connection events through the status view and compares what would be seen
 * after each one. Failed and Connected build the events, SeenOf flattens a view into a Seen, and
 * the equality and stream operators of Seen let a single EXPECT_EQ compare and print a whole row.
 * The table's rows build on each other: each event is applied to the view the row before it left,
 * so their order matters.
 */
#include "app/scenes/main/ConnectionStatusView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/network/ConnectEvent.h"

using namespace vocarix;
using EStatusText = ConnectionStatusView::EStatusText;

namespace {

// Sets neither IsSuccess nor an endpoint, so the event is a failure through the defaults of
// ConnectEvent. An empty message stands for a failure without a text from the game.
ConnectEvent Failed(int count, std::string errorMessage = {}) {
    ConnectEvent event;
    event.ConnectRequestCount = count;
    event.ErrorMessage = std::move(errorMessage);
    return event;
}

ConnectEvent Connected(std::string address, int port) {
    ConnectEvent event;
    event.IsSuccess = true;
    event.ServerIpEndPoint = IpEndPoint{std::move(address), port};
    event.MessagingPort = 40000;
    event.HttpServerPort = 8080;
    return event;
}

// The view a person sees after each event, in a compact form for the table below.
struct Seen {
    EStatusText status;
    int count;
    bool connected;
    bool hint;
    std::string error;  // empty: the error text is hidden
    std::string info;

    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints both rows with it when
// they differ. The status is cast because a scoped enum has no stream output of its own.
std::ostream& operator<<(std::ostream& stream, const Seen& seen) {
    return stream << "status " << static_cast<int>(seen.status) << " count " << seen.count << " connected "
                  << seen.connected << " hint " << seen.hint << " error '" << seen.error << "' info '" << seen.info
                  << "'";
}

// The error text counts only while its flag is set, so a message still stored behind a hidden
// field compares as empty. "(layout)" marks an info text without a value, which keeps it apart
// from one set to an empty text.
Seen SeenOf(const ConnectionStatusView& view) {
    return Seen{view.StatusText,
                view.FailedAttemptCount,
                view.IsConnected,
                view.IsTroubleshootingHintVisible,
                view.IsServerErrorTextVisible ? view.ServerErrorText : "",
                view.ConnectionInfoText.value_or("(layout)")};
}

}  // namespace

TEST(ConnectionStatusViewTest, BeforeAnyEventItShowsConnectingAndNothingElse) {
    const ConnectionStatusView initial;
    EXPECT_EQ(SeenOf(initial), (Seen{EStatusText::Connecting, 0, false, false, "", "(layout)"}));
}

TEST(ConnectionStatusViewTest, EveryRowOfTheConnectionTable) {
    struct Step {
        const char* what;
        ConnectEvent event;
        Seen expected;
    };
    const std::vector<Step> steps = {
        {"first failed request",
         Failed(1),
         {EStatusText::ConnectingWithFailedAttempts, 1, false, false, "", "Not connected"}},
        {"third", Failed(3), {EStatusText::ConnectingWithFailedAttempts, 3, false, false, "", "Not connected"}},
        {"fourth shows the hint",
         Failed(4),
         {EStatusText::ConnectingWithFailedAttempts, 4, false, true, "", "Not connected"}},
        {"a reconnect keeps the hint", Failed(0), {EStatusText::Connecting, 0, false, true, "", "Not connected"}},
        {"the game refuses",
         Failed(2, "Game is full"),
         {EStatusText::ConnectingWithFailedAttempts, 2, false, true, "Game is full", "Not connected"}},
        {"no message keeps the last one",
         Failed(3),
         {EStatusText::ConnectingWithFailedAttempts, 3, false, true, "Game is full", "Not connected"}},
        {"another message replaces it",
         Failed(5, "Wrong protocol"),
         {EStatusText::ConnectingWithFailedAttempts, 5, false, true, "Wrong protocol", "Not connected"}},
        {"a negative count reads as connecting",
         Failed(-1),
         {EStatusText::Connecting, -1, false, true, "Wrong protocol", "Not connected"}},
        {"connected hides hint and error",
         Connected("192.168.1.20", 34567),
         {EStatusText::ConnectedTo, 0, true, false, "", "Connected to 192.168.1.20:34567"}},
        {"the connection is lost", Failed(0), {EStatusText::Connecting, 0, false, false, "", "Not connected"}},
    };
    ConnectionStatusView view;
    for (const Step& step : steps) {
        // Next returns the following view, and assigning it back carries the hint and the last
        // error into the next row.
        view = view.Next(step.event);
        EXPECT_EQ(SeenOf(view), step.expected) << step.what;
    }
    // Seen has no field for the remote address, so it is checked apart, on a view that goes
    // straight from its initial state to connected.
    const ConnectionStatusView connected = ConnectionStatusView().Next(Connected("10.0.0.7", 34567));
    EXPECT_EQ(connected.RemoteAddress, "10.0.0.7");
}
