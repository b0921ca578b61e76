/*
 * Runs the connect manager in a scene against fake game peers on the loopback network and checks
 * the events, logs, sockets and threads that result. Time is simulated: Frame sets the clock and
 * updates the scene, so the pause between requests costs no real waiting, while datagrams and
 * connects take real time and are awaited by polling. A typical run sets the settings, starts the
 * manager, steps frames until a request is out, answers from the discovery fake, accepts the
 * channel on a server fake and reads the recorded events. Settings that shape the socket must be
 * set before the manager is started, those that shape a request can change between frames.
 */
#include "app/network/ClientSideConnectRequestManager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeGamePeer.h"
#include "support/ConsoleLogRecorder.h"
#include "app/common/DontDestroyOnLoadManager.h"
#include "app/network/ConnectedServerHandler.h"
#include "core/network/ConnectRequestUtils.h"
#include "core/network/GameAddressUtils.h"
#include "app/settings/Settings.h"
#include "core/util/FrameClock.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneManager.h"
#include "support/AppRunFixture.h"

using namespace vocarix;
using namespace vocarix::networktest;
using vocarix::test::ConsoleLogRecorder;

namespace {

// Shared set-up for the tests. The settings object belongs to the fixture and the manager works on
// that same object, so a test can change a value in the middle of a run. The manager itself
// belongs to the scene.
class ClientSideConnectRequestManagerTest : public test::AppRunFixture {
protected:
    void SetUp() override {
        AppRunFixture::SetUp();
        // The ports must be in the settings before the discovery fake is built, because the fake
        // opens its socket on UdpPortOnServer at once.
        UseTestSingerWithFreePorts(settings);
        discovery.emplace(settings.UdpPortOnServer);
    }
    void TearDown() override {
        // Ended before the base class tears down, so that an event published during that tear-down
        // no longer reaches the events vector through the captured this.
        subscription.Dispose();
        AppRunFixture::TearDown();
    }

    // The manager below a kept object, wired with the test's settings and started.
    void StartManager() {
        // The root object carries the tag and the component that keep it across screens; the
        // manager sits on a child and lives as long as this root.
        auto kept = std::make_unique<SceneObject>("kept", DontDestroyOnLoadManager::Tag);
        kept->AddComponent<DontDestroyOnLoadManager>();
        SceneObject& child = kept->AddChild("network");
        manager = &child.AddComponent<ClientSideConnectRequestManager>();
        auto injector = Injector::Create();
        // Binds the address of the fixture's settings, not a copy.
        // ChangingTheServerPortRedirectsTheNextRequest relies on this when it writes a new port
        // after the start.
        injector->Bind(&settings);
        manager->Inject(*injector);
        // Subscribed before the screen is loaded, so nothing published during or after the start
        // is missed.
        subscription =
            manager->ConnectEventStream().Subscribe([this](const ConnectEvent& event) { events.push_back(event); });
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(kept));
        // Ownership of the tree passes to the scene manager here, and the manager's start runs
        // within this call: tests read its end point or its start error straight afterwards,
        // without a frame. The raw manager pointer stays usable until the run is shut down.
        SceneManager::Instance().LoadScreen(std::move(roots));
    }

    // Keeps the time so that later steps can be relative to it. The frame length stays 0.033
    // however far the time jumps, so requests are spaced by the absolute time and not by summed
    // frame lengths.
    void Frame(double timeInSeconds) {
        frameTime = timeInSeconds;
        FrameClock::BeginFrame(timeInSeconds, 0.033);
        SceneManager::Instance().Update();
    }
    // Frame updates a millisecond apart (no new request falls due) until the condition holds.
    bool FramesUntil(const std::function<bool()>& condition) {
        // The condition is checked after a frame, so at least one frame runs even if it held
        // before. The clock advances with each poll and stays advanced, which is why later steps
        // often build on frameTime.
        return WaitUntil([&] {
            Frame(frameTime + 0.001);
            return condition();
        });
    }

    // Compared as whole text, so the order of the keys, the missing blanks and the null-free form
    // are part of the expectation as well as the values.
    std::string ExpectedRequestText() const {
        return R"({"ProtocolVersion":4,"ClientName":"Test Singer","ClientId":"test-client-id","$type":"ConnectRequestDto"})";
    }
    // Name and id repeat those of the request, since a response with another id is rejected. The
    // null ErrorMessage counts as no error.
    std::string ValidResponse(int messagingPort, int httpServerPort = 8080) const {
        return R"({"ClientName":"Test Singer","ClientId":"test-client-id","ErrorMessage":null,"MessagingPort":)" +
               std::to_string(messagingPort) + R"(,"HttpServerPort":)" + std::to_string(httpServerPort) +
               R"(,"$type":"ConnectResponseDto"})";
    }
    void SendResponse(const std::string& text) { discovery->SendTo(text, settings.UdpPortOnClient); }

    // Sends a valid response for the server, handles it and accepts the channel.
    FakeGameConnection ConnectTo(FakeGameServer& server) {
        // The number of events is taken first because earlier request counts may already be
        // recorded. Call this soon after a request: a count event falling due in the wait would
        // end it too, and the success check below would then fail.
        const std::size_t eventsBefore = events.size();
        SendResponse(ValidResponse(server.GetPort()));
        EXPECT_TRUE(FramesUntil([&] { return events.size() > eventsBefore; }));
        EXPECT_TRUE(events.back().IsSuccess);
        auto connection = server.Accept();
        EXPECT_TRUE(connection.has_value());
        return std::move(*connection);
    }

    ConsoleLogRecorder logs;
    Settings settings;
    std::optional<FakeGameDiscovery> discovery;
    // Not owned. It dangles once the scene is shut down, so a test that ends the run itself must
    // not use it afterwards.
    ClientSideConnectRequestManager* manager = nullptr;
    std::vector<ConnectEvent> events;
    Subscription subscription;
    // Time of the latest frame in simulated seconds. It must not run backwards, or requests would
    // seem not yet due.
    double frameTime = 0;
};

// A frame step after which the next request is due.
constexpr double ConnectRequestPauseSeconds = ClientSideConnectRequestManager::ConnectRequestPauseInSeconds + 0.1;

// The event a further request publishes while unanswered. Everything but the count keeps its
// default, so comparing with it also proves that there is no success, error, port or address.
ConnectEvent RequestCountEvent(int connectRequestCount) {
    ConnectEvent event;
    event.ConnectRequestCount = connectRequestCount;
    return event;
}

}  // namespace

// Follows one full discovery: unanswered requests, the answer, the connected state and the silence
// after it.
TEST_F(ClientSideConnectRequestManagerTest, RequestsOncePerSecondCountsThemAndConnectsOnAValidResponse) {
    StartManager();
    ASSERT_TRUE(manager->GetLocalEndPoint().has_value());
    EXPECT_EQ(manager->GetLocalEndPoint()->port(), settings.UdpPortOnClient);
    EXPECT_TRUE(WaitUntil([&] {
        return logs.Contains(EConsoleLogType::Log, "Client listening for connect response on 0.0.0.0:" +
                                                       std::to_string(settings.UdpPortOnClient));
    }));

    // WHEN three seconds pass without an answer
    Frame(0.5);
    // Only 0.5 s after the first request, so nothing is sent here. The frames at 1.6 and 2.7 each
    // come 1.1 s after the previous request and each send one, which makes three requests from
    // four frames.
    Frame(1.0);
    Frame(1.6);
    Frame(2.7);
    // THEN three identical requests were broadcast; the first published nothing, the others the count so far
    for (int i = 0; i < 3; ++i) {
        const auto request = discovery->Receive();
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->text, ExpectedRequestText());
    }
    // Waits a moment for a fourth datagram, which the frame at 1.0 would have caused if the pause
    // were ignored.
    EXPECT_FALSE(discovery->Receive(100ms).has_value());
    // A request publishes the count of those before it and is counted itself afterwards: the
    // second publishes 1, the third 2.
    EXPECT_EQ(events, (std::vector<ConnectEvent>{RequestCountEvent(1), RequestCountEvent(2)}));
    EXPECT_EQ(logs.WithPrefix("Client has sent ConnectRequest as broadcast. Request: ").size(), 3u);
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Log,
                              "Client has sent ConnectRequest as broadcast. Request: " + ExpectedRequestText()));

    // WHEN the game answers
    FakeGameServer server;
    const std::string response = ValidResponse(server.GetPort(), 8080);
    // The response arrives on the listener's thread and is queued; a later frame handles it and
    // the connect runs in the background, so the success needs an unknown number of frames.
    SendResponse(response);
    ASSERT_TRUE(FramesUntil([&] { return events.size() == 3; }));

    // THEN a success with the count of unanswered requests, the ports and the game's address
    ConnectEvent expected;
    expected.IsSuccess = true;
    // All three requests went unanswered until now, so the success carries 3, one more than the
    // last count published. The manager's own counter is back at 0 afterwards.
    expected.ConnectRequestCount = 3;
    expected.MessagingPort = server.GetPort();
    expected.HttpServerPort = 8080;
    // The address is where the datagram came from, so its port is the discovery port. The port of
    // the channel is the separate MessagingPort.
    expected.ServerIpEndPoint = IpEndPoint{"127.0.0.1", settings.UdpPortOnServer};
    EXPECT_EQ(events.back(), expected);
    EXPECT_EQ(manager->GetConnectRequestCount(), 0);
    EXPECT_TRUE(manager->IsConnected());
    std::shared_ptr<IConnectedServerHandler> channel;
    EXPECT_TRUE(manager->TryGetConnectedServerHandler(channel));
    EXPECT_NE(channel, nullptr);
    EXPECT_TRUE(server.Accept().has_value());
    const std::string sender = "127.0.0.1:" + std::to_string(settings.UdpPortOnServer);
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Log,
                              "Received connect response from server " + sender + " (127.0.0.1): '" + response + "'"));

    // AND no requests while connected
    Frame(10);
    // Both steps are far longer than the pause, so a manager still in discovery would have sent
    // two requests.
    Frame(20);
    EXPECT_FALSE(discovery->Receive(100ms).has_value());
    EXPECT_EQ(events.size(), 3u);
}

// One response the manager must reject. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct ResponseCase {
    const char* name;
    std::string response;
    // Empty: the JSON reader's own message (any non-empty text).
    std::string expectedErrorMessage;
};

class ClientSideConnectRequestManagerResponseTest : public ClientSideConnectRequestManagerTest,
                                                    public ::testing::WithParamInterface<ResponseCase> {};

// Each row is answered after exactly one request. A rejection must publish one error event and
// leave both the request count and the schedule as they were.
TEST_P(ClientSideConnectRequestManagerResponseTest, ARejectedResponsePublishesItsErrorAndDiscoveryGoesOn) {
    const ResponseCase& row = GetParam();
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());

    SendResponse(row.response);
    ASSERT_TRUE(FramesUntil([&] { return !events.empty(); }));

    ASSERT_EQ(events.size(), 1u);
    const ConnectEvent& event = events.front();
    EXPECT_FALSE(event.IsSuccess);
    // The rejection reports the count but does not reset it: the request at 1.6 below publishes 1
    // again, where a reset would make it publish nothing.
    EXPECT_EQ(event.ConnectRequestCount, 1);
    if (row.expectedErrorMessage.empty()) {
        EXPECT_FALSE(event.ErrorMessage.empty());
    } else {
        EXPECT_EQ(event.ErrorMessage, row.expectedErrorMessage);
    }
    // Holds for the refusal too, although that response names port 5000: an error event carries no
    // details of the rejected response.
    EXPECT_EQ(event.MessagingPort, 0);
    EXPECT_EQ(event.HttpServerPort, 0);
    EXPECT_FALSE(event.ServerIpEndPoint.has_value());
    EXPECT_FALSE(manager->IsConnected());

    // Discovery goes on: the next request follows a second after the first.
    Frame(1.6);
    EXPECT_TRUE(discovery->Receive().has_value());
    EXPECT_EQ(events.back(), RequestCountEvent(1));
}

// Each row breaks a single thing in an otherwise usable response, so its message can come from one
// check only. The wrong id differs just in upper and lower case, which makes the comparison
// case-sensitive. A missing, a negative and a too large port (70000 is above 65535) give the same
// message. The last two rows fail in the JSON reader: one is no JSON, the other has its port as a
// string.
INSTANTIATE_TEST_SUITE_P(
    Responses, ClientSideConnectRequestManagerResponseTest,
    ::testing::Values(
        ResponseCase{
            "GameRefuses",
            R"({"ClientName":"Test Singer","ClientId":"test-client-id","ErrorMessage":"No more microphones","MessagingPort":5000})",
            "Server returned error message: No more microphones"},
        ResponseCase{"EmptyClientName", R"({"ClientName":"","ClientId":"test-client-id","MessagingPort":5000})",
                     "Malformed ConnectResponse: missing ClientName."},
        ResponseCase{"NoClientName", R"({"ClientId":"test-client-id","MessagingPort":5000})",
                     "Malformed ConnectResponse: missing ClientName."},
        ResponseCase{"NoClientId", R"({"ClientName":"Test Singer","ClientId":null,"MessagingPort":5000})",
                     "Malformed ConnectResponse: missing ClientId."},
        ResponseCase{"WrongClientId",
                     R"({"ClientName":"Test Singer","ClientId":"Test-Client-Id","MessagingPort":5000})",
                     "Malformed ConnectResponse: wrong ClientId. Is Test-Client-Id, expected test-client-id"},
        ResponseCase{"NoMessagingPort",
                     R"({"ClientName":"Test Singer","ClientId":"test-client-id","HttpServerPort":80})",
                     "Malformed ConnectResponse: invalid MessagingPort."},
        ResponseCase{"NegativeMessagingPort",
                     R"({"ClientName":"Test Singer","ClientId":"test-client-id","MessagingPort":-5})",
                     "Malformed ConnectResponse: invalid MessagingPort."},
        ResponseCase{"MessagingPortBeyond16Bits",
                     R"({"ClientName":"Test Singer","ClientId":"test-client-id","MessagingPort":70000})",
                     "Malformed ConnectResponse: invalid MessagingPort."},
        ResponseCase{"NotJson", "hello game", ""},
        ResponseCase{"PortAsText", R"({"ClientName":"Test Singer","ClientId":"test-client-id","MessagingPort":"5000"})",
                     ""}),
    [](const ::testing::TestParamInfo<ResponseCase>& info) { return std::string(info.param.name); });

// A refusal must also be obeyed after the connect. The response has no port and another client
// name, yet it is reported by its own message, so the error text is looked at before those fields.
TEST_F(ClientSideConnectRequestManagerTest, AnErrorResponseWhileConnectedClosesTheChannel) {
    StartManager();
    Frame(0.5);
    FakeGameServer server;
    FakeGameConnection connection = ConnectTo(server);

    SendResponse(R"({"ClientName":"x","ClientId":"test-client-id","ErrorMessage":"Kicked"})");
    ASSERT_TRUE(FramesUntil([&] { return events.size() == 2; }));

    EXPECT_EQ(events.back().ErrorMessage, "Server returned error message: Kicked");
    // The success set the count to 0 and no request was sent while connected, so there is nothing
    // left to count.
    EXPECT_EQ(events.back().ConnectRequestCount, 0);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_TRUE(connection.WaitClosedByApp());
}

// Checks that a newer answer replaces a connect still under way and that the abandoned one never
// publishes a success.
TEST_F(ClientSideConnectRequestManagerTest, OfTwoValidResponsesInOneFrameTheLaterOneIsConnected) {
    StartManager();
    Frame(0.5);
    Frame(1.6);
    FakeGameServer first;
    FakeGameServer second;
    SendResponse(ValidResponse(first.GetPort()));
    SendResponse(ValidResponse(second.GetPort()));
    // Waits without running frames, because a frame would take the first response from the queue
    // before the second is there.
    ASSERT_TRUE(WaitUntil([&] { return manager->GetQueuedConnectResponseCount() == 2; }));

    // The connect to the first is given up for the second before a channel stands: one success.
    ASSERT_TRUE(FramesUntil([&] { return events.size() == 2; }));
    EXPECT_TRUE(events[1].IsSuccess);
    // Two requests went out, at 0.5 and 1.6. The second of them published the first event, so the
    // success is events[1].
    EXPECT_EQ(events[1].ConnectRequestCount, 2);
    EXPECT_EQ(events[1].MessagingPort, second.GetPort());
    // The channel's end point holds the messaging port, unlike the event's ServerIpEndPoint, which
    // holds the discovery port.
    EXPECT_EQ(manager->GetConnectedServerHandler()->GetServerIpEndPoint().port(), second.GetPort());
    auto secondConnection = second.Accept();
    ASSERT_TRUE(secondConnection.has_value());
    EXPECT_TRUE(secondConnection->ReadLine().has_value());
    // Gives a late success of the first connect a frame in which to show up.
    Frame(frameTime + 0.5);
    EXPECT_EQ(events.size(), 2u);
}

// Checks that an asked-for disconnect is announced, unlike a channel that fails by itself, and
// that requests then start from a fresh count.
TEST_F(ClientSideConnectRequestManagerTest, CloseConnectionAndReconnectPublishesAnEmptyEventAndDiscoveryResumes) {
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());
    FakeGameServer server;
    FakeGameConnection connection = ConnectTo(server);

    manager->CloseConnectionAndReconnect();

    // Checked without a frame in between, so the event is published within the call. A default
    // event means neither success nor error, with a count of 0.
    EXPECT_EQ(events.back(), ConnectEvent{});
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_TRUE(connection.WaitClosedByApp());
    // The count started again at the success: the first request publishes nothing, the next counts 1.
    const std::size_t eventsBefore = events.size();
    Frame(5);
    EXPECT_TRUE(discovery->Receive().has_value());
    EXPECT_EQ(events.size(), eventsBefore);
    // 1.1 s after the request at 5, so the second one is due and publishes the count of 1.
    Frame(6.1);
    EXPECT_TRUE(discovery->Receive().has_value());
    EXPECT_EQ(events.back(), RequestCountEvent(1));
}

// A paused app must let go of the connection and stay quiet, then look for the game again by
// itself.
TEST_F(ClientSideConnectRequestManagerTest, APauseDropsTheConnectionAndNoRequestIsSentUntilTheResume) {
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());
    FakeGameServer server;
    FakeGameConnection connection = ConnectTo(server);

    SceneManager::Instance().SetPaused(true);
    // The pause acts within the call, before any frame runs.
    EXPECT_EQ(events.back(), ConnectEvent{});
    EXPECT_TRUE(connection.WaitClosedByApp());
    Frame(10);
    Frame(20);
    EXPECT_FALSE(discovery->Receive(100ms).has_value());

    SceneManager::Instance().SetPaused(false);
    // Only 0.1 s after the last paused frame, but long after the request at 0.5. The request goes
    // out at once, so paused frames do not push the schedule back.
    Frame(20.1);
    EXPECT_TRUE(discovery->Receive().has_value());
}

// Covers removal by a channel itself: it may take out only itself, and it does so silently.
TEST_F(ClientSideConnectRequestManagerTest, AFailingChannelRemovesOnlyItselfAndDiscoveryResumesWithoutAnEvent) {
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());
    FakeGameServer firstServer;
    FakeGameConnection firstConnection = ConnectTo(firstServer);
    // Holding the shared pointer keeps the replaced channel alive, so its address is still valid
    // below and cannot be reused by the second channel, which would spoil the comparison by
    // pointer.
    const std::shared_ptr<ConnectedServerHandler> firstChannel = manager->GetConnectedServerHandler();
    FakeGameServer secondServer;
    FakeGameConnection secondConnection = ConnectTo(secondServer);
    const std::shared_ptr<ConnectedServerHandler> secondChannel = manager->GetConnectedServerHandler();
    ASSERT_NE(firstChannel, secondChannel);

    // A late removal by the replaced channel leaves its successor alone.
    manager->RemoveConnectedServerHandler(firstChannel.get());
    EXPECT_EQ(manager->GetConnectedServerHandler(), secondChannel);

    // WHEN the game closes the current channel
    const std::size_t eventsBefore = events.size();
    secondConnection.Close();
    // THEN the channel removes itself, nothing is published, and requests start again
    ASSERT_TRUE(FramesUntil([&] { return !manager->IsConnected(); }));
    // The test's own reference makes this readable after the manager has let go of the channel.
    EXPECT_TRUE(secondChannel->IsDisposed());
    EXPECT_EQ(events.size(), eventsBefore);
    // The last request was at 0.5 and time has moved on since, so a step of exactly the pause is
    // enough.
    Frame(frameTime + ClientSideConnectRequestManager::ConnectRequestPauseInSeconds);
    EXPECT_TRUE(discovery->Receive().has_value());
}

// The response is valid but nobody listens on its port. Such a failure goes to the log only, while
// a rejected response publishes an error event.
TEST_F(ClientSideConnectRequestManagerTest, AChannelThatCannotConnectIsLoggedAndDiscoveryGoesOn) {
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());
    int closedPort = 0;
    {
        // Opened and closed again just to obtain a port number on which nothing listens.
        FakeGameServer closedServer;
        closedPort = closedServer.GetPort();
    }
    SendResponse(ValidResponse(closedPort));
    ASSERT_TRUE(FramesUntil(
        [&] { return logs.Contains(EConsoleLogType::Error, "Could not open the message channel to the game"); }));
    EXPECT_EQ(
        logs.WithPrefix(EConsoleLogType::Exception, "Connecting to 127.0.0.1:" + std::to_string(closedPort) + " failed")
            .size(),
        1u);

    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(manager->IsConnected());
    Frame(1.6);
    EXPECT_TRUE(discovery->Receive().has_value());
    // The valid response did not reset the count, since no channel came to stand: the second
    // request still publishes 1.
    EXPECT_EQ(events.back(), RequestCountEvent(1));
}

// The target port is read for each request, the local port only when the socket is opened.
TEST_F(ClientSideConnectRequestManagerTest, ChangingTheServerPortRedirectsTheNextRequest) {
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());
    const int otherPort = FindFreeUdpPort();
    // Listens on the new port before the settings point there, so the next request cannot be
    // missed.
    FakeGameDiscovery otherDiscovery(otherPort);
    settings.UdpPortOnServer = otherPort;
    settings.UdpPortOnClient = FindFreeUdpPort();

    Frame(1.6);

    EXPECT_TRUE(otherDiscovery.Receive().has_value());
    EXPECT_FALSE(discovery->Receive(100ms).has_value());
    // The socket stays where it was opened.
    EXPECT_NE(manager->GetLocalEndPoint()->port(), settings.UdpPortOnClient);
}

TEST_F(ClientSideConnectRequestManagerTest, AnOwnHostBindsTheSocketToThatAddress) {
    settings.OwnHost = "127.0.0.1";
    StartManager();
    ASSERT_TRUE(manager->GetLocalEndPoint().has_value());
    EXPECT_EQ(manager->GetLocalEndPoint()->address().to_string(), "127.0.0.1");
    Frame(0.5);
    EXPECT_TRUE(discovery->Receive().has_value());
    FakeGameServer server;
    ConnectTo(server);
    EXPECT_TRUE(manager->IsConnected());
}

// A start that fails must leave no listener thread behind, and the frames after it must survive
// the missing socket.
TEST_F(ClientSideConnectRequestManagerTest, AnOwnHostThatIsNoAddressFailsTheStartAndEveryRequestIsLogged) {
    settings.OwnHost = "my-phone";
    const int threadsBefore = CountProcessThreads();
    StartManager();
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Error, "Exception in Start"));
    if (OwnThreadsCanBeCounted) {
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
    // Taken after the start, which may have logged an exception of its own. Only the two requests
    // below may add to it.
    const int exceptionsBefore = logs.Count(EConsoleLogType::Exception);
    Frame(0.5);
    Frame(1.6);
    EXPECT_EQ(logs.Count(EConsoleLogType::Exception), exceptionsBefore + 2);
    // A request that could not be sent is counted all the same, so the second one publishes 1.
    EXPECT_EQ(events, (std::vector<ConnectEvent>{RequestCountEvent(1)}));
}

// Checks that shutting down joins the threads and closes the sockets before it returns.
TEST_F(ClientSideConnectRequestManagerTest, TheEndOfTheRunEndsTheListenerAndTheChannelAndFreesThePort) {
    // Thread counts are compared with this starting value, because the test process has threads of
    // its own.
    const int threadsBefore = CountProcessThreads();
    StartManager();
    Frame(0.5);
    FakeGameServer server;
    FakeGameConnection connection = ConnectTo(server);
    if (OwnThreadsCanBeCounted) {
        // the listener and the channel's reader, still-alive and writer threads
        EXPECT_EQ(CountProcessThreads(), threadsBefore + 4);
    }

    SceneManager::Instance().Shutdown();

    if (OwnThreadsCanBeCounted) {
        // Counted directly after the shutdown without waiting, so a thread that is merely told to
        // stop would still show.
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
    EXPECT_TRUE(connection.WaitClosedByApp());
    // Binding the client port again fails while the manager's socket is open, which makes it a
    // test of the release. The error code overload turns a failure into a readable message instead
    // of an exception.
    asio::io_context ioContext;
    asio::ip::udp::socket rebound(ioContext);
    rebound.open(asio::ip::udp::v4());
    asio::error_code error;
    rebound.bind(
        asio::ip::udp::endpoint(asio::ip::address_v4::any(), static_cast<unsigned short>(settings.UdpPortOnClient)),
        error);
    EXPECT_FALSE(error) << error.message();
}

// Forces an awkward order of two threads: the channel has already left the manager, so the manager
// no longer finds it there, but its thread is still running when the app ends. The manager must
// join that thread all the same.
TEST_F(ClientSideConnectRequestManagerTest, AChannelFailingWhileTheAppEndsIsJoinedBeforeTheManagerIsGone) {
    const int threadsBefore = CountProcessThreads();
    StartManager();
    Frame(0.5);
    FakeGameServer server;
    FakeGameConnection connection = ConnectTo(server);

    // GIVEN the channel's own thread holds just after it took the failing channel out of the manager
    std::mutex hookMutex;
    std::condition_variable hookCondition;
    bool channelTakenOut = false;
    bool runEnded = false;
    // Runs on the channel's thread and uses locals of this test by reference, so that thread must
    // be over before the test returns. When the shutdown joins the channel, runEnded cannot be set
    // in time and the wait ends by its 2 s limit.
    manager->SetChannelRemovalTestHook([&] {
        std::unique_lock lock(hookMutex);
        channelTakenOut = true;
        hookCondition.notify_all();
        // Holds until the run has ended; a manager that joins the channel first waits out this limit.
        hookCondition.wait_for(lock, 2s, [&] { return runEnded; });
    });
    // Closing the game's end makes the channel fail and so leads its thread into the hook.
    connection.Close();
    {
        // Waiting releases the mutex, so the hook can take it to report. The flag covers a hook
        // that ran before this wait began.
        std::unique_lock lock(hookMutex);
        ASSERT_TRUE(hookCondition.wait_for(lock, 10s, [&] { return channelTakenOut; }));
    }

    // WHEN the app ends and frees the manager while that thread still holds there
    SceneManager::Instance().Shutdown();
    // The manager was freed with the scene, so the pointer is cleared before anything can use it.
    manager = nullptr;
    {
        std::lock_guard lock(hookMutex);
        // Set only after the shutdown has returned. A thread that was not joined is still held in
        // the hook until this point.
        runEnded = true;
    }
    hookCondition.notify_all();

    // THEN the channel's threads were joined by the end of the run (none runs against the freed manager)
    if (OwnThreadsCanBeCounted) {
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
}

// While connected, a response counts only if it comes from the address of the connected game.
TEST_F(ClientSideConnectRequestManagerTest, WhileConnectedOnlyTheConnectedGamesResponsesCount) {
    StartManager();
    Frame(0.5);
    FakeGameServer server;
    FakeGameConnection connection = ConnectTo(server);
    const std::size_t eventsBefore = events.size();

    // WHEN another host sends garbage, a refusal and a valid-looking response to the app's port
    FakeGameServer strangersServer;
    asio::io_context ioContext;
    asio::ip::udp::socket stranger(ioContext, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.2"), 0));
    const asio::ip::udp::endpoint app(asio::ip::address_v4::loopback(),
                                      static_cast<unsigned short>(settings.UdpPortOnClient));
    // The third text has the right client id and a port with a real listener, so the sender's
    // address is the only ground for ignoring it. The garbage must also be ignored by its sender,
    // or it would publish a reader error.
    for (const std::string& text :
         {std::string("\x01garbage"), std::string(R"({"ClientName":"x","ClientId":"x","ErrorMessage":"Go away"})"),
          ValidResponse(strangersServer.GetPort())}) {
        stranger.send_to(asio::buffer(text), app);
    }
    // THEN each is logged and ignored: the channel stays, nothing is published
    ASSERT_TRUE(FramesUntil([&] { return logs.WithPrefix(EConsoleLogType::Warning, "Ignored ").size() == 3; }));
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Warning,
                              "Ignored a connect response from 127.0.0.2: connected to the game at 127.0.0.1, whose "
                              "responses alone count while connected"));
    EXPECT_EQ(events.size(), eventsBefore);
    EXPECT_TRUE(manager->IsConnected());
    // A connect to the stranger's port would arrive here even if it were dropped again later.
    EXPECT_FALSE(strangersServer.Accept(300ms).has_value());
    EXPECT_TRUE(connection.ReadLine().has_value());

    // AND a new port from the game itself still moves the channel there
    FakeGameServer movedServer;
    FakeGameConnection moved = ConnectTo(movedServer);
    EXPECT_TRUE(connection.WaitClosedByApp());
    EXPECT_TRUE(moved.ReadLine().has_value());
}

// A connect that gets no reply must wait in the background: frames go on, and requests stop until
// it has failed.
TEST_F(ClientSideConnectRequestManagerTest, AConnectToAPortThatNeverAnswersHoldsNoFrame) {
    StartManager();
    Frame(0.5);
    ASSERT_TRUE(discovery->Receive().has_value());
    UnansweringListener fullListener;

    SendResponse(ValidResponse(fullListener.GetEndPoint().port()));
    ASSERT_TRUE(FramesUntil([&] { return manager->IsConnecting(); }));
    // Frames go on while the connect waits; no request is sent meanwhile (the game has answered)
    for (int frame = 0; frame < 20; ++frame) {
        // Twenty steps of 0.05 s add 1 s to a time already past 0.5, so a request would be due by
        // the end if connecting did not hold it back.
        Frame(frameTime + 0.05);
    }
    // The frames take almost no real time, so the connect has not reached its timeout yet.
    EXPECT_TRUE(manager->IsConnecting());
    EXPECT_FALSE(discovery->Receive(50ms).has_value());
    // When the connect times out it is logged and discovery goes on
    ASSERT_TRUE(FramesUntil(
        [&] { return logs.Contains(EConsoleLogType::Error, "Could not open the message channel to the game"); }));
    EXPECT_FALSE(manager->IsConnecting());
    EXPECT_FALSE(manager->IsConnected());
    // The time has to move past the pause again, since a request may have gone out in a frame
    // after the failure.
    Frame(frameTime + 1.1);
    EXPECT_TRUE(discovery->Receive().has_value());
    EXPECT_TRUE(events.empty() || !events.back().IsSuccess);
}

TEST_F(ClientSideConnectRequestManagerTest, AServerPortOutsideTheRangeIsRefusedAndTheDefaultUsed) {
    FakeGameDiscovery defaultDiscovery(Settings::DefaultUdpPortOnServer);
    // Cut down to 16 bits this would be the port of the fixture's discovery fake again. The
    // silence there, checked below, shows that the value is refused and not wrapped.
    settings.UdpPortOnServer = 65536 + settings.UdpPortOnServer;
    StartManager();
    Frame(0.5);
    Frame(1.6);
    EXPECT_TRUE(defaultDiscovery.Receive().has_value());
    EXPECT_TRUE(defaultDiscovery.Receive().has_value());
    EXPECT_FALSE(discovery->Receive(100ms).has_value());
    // Said once, not with every request
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Warning, "UdpPortOnServer " + std::to_string(settings.UdpPortOnServer) +
                                                            " of the settings is not a port (1-65535). Sending "
                                                            "connect requests to 34567 instead.")
                  .size(),
              1u);
}

TEST_F(ClientSideConnectRequestManagerTest, AClientNameTooLongForOneDatagramIsSaidClearlyAndNothingIsSent) {
    // The name alone has the largest size allowed, so the JSON around it pushes the request over
    // the limit.
    settings.ClientName = std::string(ConnectRequestUtils::MaxDatagramSizeInBytes, 'n');
    EXPECT_FALSE(ConnectRequestUtils::ClientNameFitsInConnectRequest(settings.ClientName));
    StartManager();
    Frame(0.5);
    Frame(1.6);
    Frame(2.7);
    EXPECT_FALSE(discovery->Receive(100ms).has_value());
    const std::string error = "No connect request sent: the client name is too long.";
    // Three requests fell due but the error is logged once, so the message is held back between
    // repeats.
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Error, error).size(), 1u);
    // Said again while it stays so, and the requests keep counting
    Frame(12.8);
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Error, error).size(), 2u);
    // Due at 0.5, 1.6, 2.7 and 12.8: each attempt counts although none was sent.
    EXPECT_EQ(manager->GetConnectRequestCount(), 4);

    // A name that fits is sent at once
    settings.ClientName = std::string(65000, 'n');
    EXPECT_TRUE(ConnectRequestUtils::ClientNameFitsInConnectRequest(settings.ClientName));
    // 1.1 s after the last failed attempt, so the normal pause applies and the failures cause no
    // extra delay.
    Frame(13.9);
    const auto request = discovery->Receive();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->text, ConnectRequestUtils::GetConnectRequestJson(settings.ClientName, "test-client-id"));
}

TEST_F(ClientSideConnectRequestManagerTest, AClientPortOutsideTheRangeIsRefusedAndTheDefaultBound) {
    // 65536 + 34568 = 100104, the number in the warning. Cut down to 16 bits it would be the
    // default port itself, so the warning is what proves that the range was checked.
    settings.UdpPortOnClient = 65536 + Settings::DefaultUdpPortOnClient;
    StartManager();
    // The default port is fixed, so a test or app running beside this one may hold it; then the
    // bind of the default fails, which still shows the default was chosen.
    if (manager->GetLocalEndPoint().has_value()) {
        EXPECT_EQ(manager->GetLocalEndPoint()->port(), Settings::DefaultUdpPortOnClient);
    } else {
        EXPECT_FALSE(logs.WithPrefix(EConsoleLogType::Exception, "").empty());
    }
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Warning,
                              "UdpPortOnClient 100104 of the settings is not a port "
                              "(1-65535). Using 34568 instead."));
}

// The address as it stands in the settings and the IP address it must lead to. They differ where
// blanks are trimmed or a name is looked up.
struct GameAddressCase {
    const char* name;
    std::string gameAddress;
    std::string listenerAddress;
};

class ClientSideConnectRequestManagerGameAddressTest : public ClientSideConnectRequestManagerTest,
                                                       public testing::WithParamInterface<GameAddressCase> {};

// The direct request is an addition: the broadcast must still go out, and both together count as
// one request.
TEST_P(ClientSideConnectRequestManagerGameAddressTest, EachRequestAlsoGoesToTheGameAddressBesideTheBroadcast) {
    // GIVEN a game address, and listeners on the game's port: on every address (hears broadcasts) and
    // on the game's address alone (hears only what is sent there)
    const asio::ip::address gameIp = asio::ip::make_address(GetParam().listenerAddress);
    // A fresh port keeps the fixture's discovery fake out of this test and lets the two listeners
    // below share one.
    const int gamePort = FindFreeUdpPort();
    FakeGameDiscovery everyAddress(asio::ip::address_v4::any(), gamePort);
    // Bound to one address, this socket gets the datagrams sent to that address, while the
    // listener on every address gets the broadcasts.
    FakeGameDiscovery gameAddressOnly(gameIp, gamePort);
    settings.UdpPortOnServer = gamePort;
    settings.GameAddress = GetParam().gameAddress;
    StartManager();

    // WHEN requests go out (a name is looked up in the background first)
    std::optional<FakeGameDiscovery::Datagram> direct;
    ASSERT_TRUE(WaitUntil([&] {
        // Each poll makes a new request due. A host name may still be unresolved for the first
        // ones, which then go out by broadcast only, so the number of requests is not fixed.
        Frame(frameTime + ConnectRequestPauseSeconds);
        direct = gameAddressOnly.Receive(0ms);
        return direct.has_value();
    }));

    // THEN the same bytes went to the game's address and as a broadcast; the count is one per request
    EXPECT_EQ(direct->text, ExpectedRequestText());
    std::optional<FakeGameDiscovery::Datagram> broadcast;
    // Reads until 100 ms pass without a datagram, since several broadcasts may have piled up. The
    // last one is kept.
    while (std::optional<FakeGameDiscovery::Datagram> datagram = everyAddress.Receive(100ms)) {
        broadcast = datagram;
    }
    ASSERT_TRUE(broadcast.has_value());
    EXPECT_EQ(broadcast->text, ExpectedRequestText());
    // Compared with the manager's own count because the number of polls varies. A direct send
    // counted separately would make the two differ.
    EXPECT_EQ(logs.WithPrefix("Client has sent ConnectRequest as broadcast. Request: ").size(),
              static_cast<std::size_t>(manager->GetConnectRequestCount()));
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Log, "Client has sent ConnectRequest to the game address " +
                                                        GameAddressUtils::Normalize(GetParam().gameAddress) + " (" +
                                                        GetParam().listenerAddress + ":" + std::to_string(gamePort) +
                                                        "). Request: " + ExpectedRequestText()));
    EXPECT_FALSE(manager->GetGameAddressProblem().has_value());

    // AND the game's answer connects as any answer does, to the address it came from
    FakeGameServer server(gameIp);
    // Sent from the socket on the game's address, so the manager sees that address as the sender
    // and not 127.0.0.1.
    gameAddressOnly.SendTo(ValidResponse(server.GetPort()), settings.UdpPortOnClient);
    // Earlier count events are in the vector as well, so the wait looks for a success at its end
    // instead of a number of events.
    ASSERT_TRUE(FramesUntil([&] { return !events.empty() && events.back().IsSuccess; }));
    EXPECT_EQ(events.back().ServerIpEndPoint, (IpEndPoint{GetParam().listenerAddress, gamePort}));
    EXPECT_TRUE(server.Accept().has_value());
}

INSTANTIATE_TEST_SUITE_P(Addresses, ClientSideConnectRequestManagerGameAddressTest,
                         testing::Values(GameAddressCase{"IpAddress", "127.0.0.2", "127.0.0.2"},
                                         GameAddressCase{"IpAddressWithBlanksAround", "  127.0.0.3 ", "127.0.0.3"},
                                         GameAddressCase{"HostName", "localhost", "127.0.0.1"}),
                         [](const testing::TestParamInfo<GameAddressCase>& info) {
                             return std::string(info.param.name);
                         });

// Goes through three states of the address in one run: malformed, well-formed but unknown, and
// removed. None of them may stop the broadcasts.
TEST_F(ClientSideConnectRequestManagerTest, AGameAddressThatIsMalformedOrDoesNotResolveIsReportedAndBroadcastGoesOn) {
    // GIVEN a malformed game address
    settings.GameAddress = "karaoke pc";
    StartManager();
    Frame(0.5);
    Frame(1.6);
    // THEN it is reported once, and the requests go out by broadcast
    EXPECT_EQ(
        logs.WithPrefix(EConsoleLogType::Warning, "GameAddress 'karaoke pc' of the settings is not used: ").size(), 1u);
    // The blank inside the name is the invalid character. The problem stays readable after the
    // warning, which is logged once for two requests.
    EXPECT_EQ(manager->GetGameAddressProblem(),
              GameAddressUtils::GetProblemText(EGameAddressProblem::InvalidCharacter));
    EXPECT_TRUE(discovery->Receive().has_value());
    EXPECT_TRUE(discovery->Receive().has_value());

    // WHEN it becomes a name that no resolver knows
    settings.GameAddress = "no-such-game-host.invalid";
    // THEN the failed look-up is logged and reported, and the broadcasts go on
    ASSERT_TRUE(WaitUntil([&] {
        // The look-up runs in the background and takes real time, so requests keep falling due
        // until its failure is reported. Names under .invalid are reserved and never resolve.
        Frame(frameTime + ConnectRequestPauseSeconds);
        return manager->GetGameAddressProblem().has_value();
    }));
    EXPECT_EQ(
        logs.WithPrefix(EConsoleLogType::Warning, "The game address 'no-such-game-host.invalid' does not resolve (")
            .size(),
        1u);
    EXPECT_TRUE(discovery->Receive().has_value());

    // AND an address removed from the settings is no problem any more
    settings.GameAddress = "";
    // One due request is enough for the manager to notice the removed address and drop the old
    // problem.
    Frame(frameTime + ConnectRequestPauseSeconds);
    EXPECT_FALSE(manager->GetGameAddressProblem().has_value());
}
