/*
 * Drives a song list requestor through a real HTTP client against servers on the loopback address
 * and checks the events, stored list and log entries that result. A test first publishes a connect
 * event, which tells the requestor where to send requests, then requests the list and runs the Qt
 * event loop until the answer arrives as a song list event. The fixture collects these events in
 * order, and the requestor keeps its last list and completeness flag between requests. Several
 * tests rely on that carried-over state, so the order of their requests matters.
 */
#include "app/network/SongListRequestor.h"

#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/R/Messages.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/network/QtHttpClient.h"
#include "support/ConsoleLogRecorder.h"
#include "support/LocalHttpServer.h"

using namespace vocarix;
using vocarix::test::ConsoleLogRecorder;
using vocarix::test::LocalHttpServer;

namespace {

// SongCount matches the two entries in SongList, and the scan is finished, so this body sets the
// completeness flag.
constexpr const char* TwoSongsFinished =
    R"({"IsSongScanFinished":true,"SongCount":2,"SongList":[{"Artist":"B","Title":"Two","Hash":"2"},)"
    R"({"Artist":"A","Title":"One","Hash":"1"}],"$type":"LoadedSongsDto"})";

// The requestor wired to a connect-request manager that is never started (no sockets): the test
// publishes the connect events itself. Requests go to a real local HTTP server.
class SongListRequestorTest : public ::testing::Test {
protected:
    // The client gives up after 2000 ms without data and takes bodies of up to 1048576 bytes.
    void SetUp() override { Wire(std::make_unique<QtHttpClient>(2000, 1024 * 1024)); }

    // Builds a requestor around the given client; a test may call it again to replace the one from
    // SetUp. Injection comes before Start so the component has its connect-request manager by
    // then, and the subscription is in place before a test can send a request. The replacement is
    // a new object, so the connect event is published after this call.
    void Wire(std::unique_ptr<IHttpClient> httpClient) {
        object = std::make_unique<SceneObject>("SongListRequestor");
        requestor = &object->AddComponent<SongListRequestor>(std::move(httpClient));
        auto injector = Injector::Create();
        injector->Bind(&connectRequestManager);
        requestor->Inject(*injector);
        requestor->Start();
        subscription =
            requestor->SongListEventStream().Subscribe([this](const SongListEvent& event) { events.push_back(event); });
    }

    // The port in the end point and the HTTP port are separate values: song requests go to
    // httpServerPort, while 34567 is only stored and read back.
    void Connect(const std::string& address, int httpServerPort) {
        ConnectEvent connectEvent;
        connectEvent.IsSuccess = true;
        connectEvent.ServerIpEndPoint = IpEndPoint{address, 34567};
        connectEvent.HttpServerPort = httpServerPort;
        connectRequestManager.ConnectEventStream().OnNext(connectEvent);
    }
    void ConnectToServer() { Connect("127.0.0.1", server.GetPort()); }

    // Requests the list and waits for the event it publishes.
    const SongListEvent& RequestAndWait() {
        // Waiting for growth instead of a non-empty list makes repeated requests work: with one
        // event already stored, the wait ends at two. The count is taken before the request so
        // that an event published during the call is counted too.
        const std::size_t before = events.size();
        requestor->RequestSongList();
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() > before; }, 10000));
        // A request that published two events would end the wait as well, so the exact count is
        // checked separately.
        EXPECT_EQ(events.size(), before + 1);
        // The function returns a reference, so the fallback for a timeout has to outlive the call.
        // A reference into events is valid only until the next event is added, which is why
        // callers that use the result further copy it.
        static const SongListEvent none;
        return events.size() > before ? events.back() : none;
    }

    static std::string Text(std::string_view key) { return TranslationManager::GetTranslation(key); }

    // Members are destroyed in reverse order: the scene object goes before the connect-request
    // manager its component was injected with, and the log recorder goes last.
    ConsoleLogRecorder log;
    TranslationManager translationManager;
    LocalHttpServer server;
    ClientSideConnectRequestManager connectRequestManager;
    std::unique_ptr<SceneObject> object;
    // Owned by object, so it dangles once object is reset.
    SongListRequestor* requestor = nullptr;
    std::vector<SongListEvent> events;
    Subscription subscription;
};

}  // namespace

TEST_F(SongListRequestorTest, BeforeAnySuccessfulConnectionItReportsNotConnectedAndSendsNothing) {
    ConnectEvent failed;
    failed.ConnectRequestCount = 3;
    connectRequestManager.ConnectEventStream().OnNext(failed);

    requestor->RequestSongList();

    // No event loop has run since the request, so the error must have been published inside
    // RequestSongList itself.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].ErrorMessage, "Connect to the game to see its songs.");
    EXPECT_EQ(events[0].LoadedSongsDto, nullptr);
    EXPECT_TRUE(log.Contains(EConsoleLogType::Error, Text(R::Messages::companionApp_songList_error_notConnected)));
    EXPECT_TRUE(server.RequestedPaths().empty());
}

TEST_F(SongListRequestorTest, ResponsesGiveTheListOrTheirErrorAndSetTheCompletenessFlag) {
    struct Row {
        const char* name;
        std::string body;
        int status;
        // Empty: the event carries the list.
        std::string_view errorKey;
        bool loadedAllSongs;
        int songCount;
    };
    // The rows share one requestor and depend on their order. The empty running scan turns the
    // flag from true to false, so the partial list after it leaves it false; the next full list
    // sets it again, and the same partial body in the last row then leaves it true. songCount is
    // the number of entries in SongList, so it is 1 where the body says SongCount 12.
    const std::vector<Row> rows = {
        {"finished scan", TwoSongsFinished, 200, {}, true, 2},
        {"finished scan without songs", R"({"IsSongScanFinished":true,"SongCount":0,"SongList":[]})", 200, {}, true, 0},
        {"scan running, no songs yet", R"({"IsSongScanFinished":false,"SongCount":0,"SongList":[]})", 200,
         R::Messages::companionApp_songList_error_noSongsFound, false, 0},
        {"scan running, some songs",
         R"({"IsSongScanFinished":false,"SongCount":12,"SongList":[{"Artist":"A"}]})",
         200,
         {},
         false,
         1},
        {"an error status is read like any other", TwoSongsFinished, 500, {}, true, 2},
        {"a partial list keeps a complete one's flag",
         R"({"IsSongScanFinished":false,"SongCount":12,"SongList":[{"Artist":"A"}]})",
         200,
         {},
         true,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row keeps its recorded paths to that row's single request; the
        // connect event below redirects the requestor to it.
        LocalHttpServer rowServer;
        rowServer.Serve("/api/rest/songs", row.body, row.status);
        Connect("127.0.0.1", rowServer.GetPort());

        const SongListEvent event = RequestAndWait();

        EXPECT_EQ(event.ErrorMessage, row.errorKey.empty() ? "" : Text(row.errorKey));
        EXPECT_EQ(event.LoadedSongsDto != nullptr, row.errorKey.empty());
        if (event.LoadedSongsDto) {
            // Compares pointers: the event and the requestor share one list object.
            EXPECT_EQ(event.LoadedSongsDto, requestor->GetLoadedSongsDto());
            EXPECT_EQ(static_cast<int>(event.LoadedSongsDto->SongList.size()), row.songCount);
        }
        EXPECT_EQ(requestor->SuccessfullyLoadedAllSongs(), row.loadedAllSongs);
        EXPECT_EQ(rowServer.RequestedPaths(), std::vector<std::string>{"/api/rest/songs"});
        EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "GET song list from URI: http://127.0.0.1:" +
                                                           std::to_string(rowServer.GetPort()) + "/api/rest/songs"));
    }
}

TEST_F(SongListRequestorTest, AnUnreadableBodyGivesTheGeneralErrorAndKeepsTheLastList) {
    const std::vector<std::pair<const char*, std::string>> bodies = {
        {"empty", ""},
        {"not JSON", "<html>Not found</html>"},
        {"truncated", R"({"IsSongScanFinished":true,"SongCount":2,"SongList":[{"Art)"},
        {"an array", "[1, 2, 3]"},
        {"a string", R"("songs")"},
        {"null", "null"},
        {"another record", R"({"SongCount":1,"$type":"MicProfileMessageDto"})"},
        {"a list that is a text", R"({"IsSongScanFinished":true,"SongCount":1,"SongList":"A - B"})"},
        {"a song that is a number", R"({"IsSongScanFinished":true,"SongCount":1,"SongList":[7]})"},
        {"a flag that is a text", R"({"IsSongScanFinished":"yes","SongCount":1,"SongList":[]})"},
        {"no song count", R"({"IsSongScanFinished":true,"SongList":[]})"},
        {"a negative song count", R"({"IsSongScanFinished":false,"SongCount":-5,"SongList":[]})"},
        {"a song count beyond 32 bits", R"({"IsSongScanFinished":false,"SongCount":1e12,"SongList":[]})"},
        {"a fractional song count", R"({"IsSongScanFinished":false,"SongCount":2.5,"SongList":[]})"},
    };
    std::string body = TwoSongsFinished;
    // The handler reads body by reference, so each assignment in the loop changes the next
    // response. The list is accepted although it is sent as text/plain, so the content type
    // doesn't decide the result.
    server.Get("/api/rest/songs", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "text/plain");
    });
    ConnectToServer();
    ASSERT_NE(RequestAndWait().LoadedSongsDto, nullptr);
    // Holding the list keeps its address from being reused, so the pointer comparison in the loop
    // proves that it was not replaced.
    const std::shared_ptr<const LoadedSongsDto> complete = requestor->GetLoadedSongsDto();
    ASSERT_TRUE(requestor->SuccessfullyLoadedAllSongs());

    for (const auto& [name, text] : bodies) {
        SCOPED_TRACE(name);
        body = text;
        const SongListEvent event = RequestAndWait();
        EXPECT_EQ(event.ErrorMessage, Text(R::Messages::companionApp_songList_error_general));
        EXPECT_EQ(event.LoadedSongsDto, nullptr);
        // Unlike a partial list, an unreadable body clears the flag, even though the complete list
        // itself is kept.
        EXPECT_FALSE(requestor->SuccessfullyLoadedAllSongs());
        EXPECT_EQ(requestor->GetLoadedSongsDto(), complete);
    }
    // One exception entry for each body, 14 in all; the good response at the start adds none.
    EXPECT_EQ(log.Count(EConsoleLogType::Exception), static_cast<int>(bodies.size()));
}

TEST_F(SongListRequestorTest, ABodyOverTheLimitIsCutOffWhetherItsLengthIsAnnouncedOrNot) {
    // The client of this test takes at most 1 MiB.
    server.Get("/announced", [](const httplib::Request&, httplib::Response& response) {
        // Announces 8 GiB, so the length alone exceeds the limit long before that much data could
        // arrive.
        response.set_content_provider(
            std::size_t{8} * 1024 * 1024 * 1024, "application/json",
            [](std::size_t, std::size_t, httplib::DataSink& sink) { return sink.write("{\"x\":1}      ", 12); });
    });
    server.Get("/api/rest/songs", [](const httplib::Request&, httplib::Response& response) {
        // The sink is never told that the body is done, so it has no end and no announced length.
        // Only counting received bytes can stop it: 16 chunks of 64 KiB make exactly 1048576
        // bytes, and anything after them is over the limit.
        response.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, ' ');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    ConnectToServer();

    const SongListEvent event = RequestAndWait();
    EXPECT_EQ(event.ErrorMessage, Text(R::Messages::companionApp_songList_error_general));
    const std::vector<std::string> exceptions = log.WithPrefix(EConsoleLogType::Exception, "");
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("larger than 1048576 bytes"), std::string::npos) << exceptions[0];

    bool done = false;
    HttpResponse announced;
    // The requestor asks only for its own path, so the announced case needs a client of its own.
    // It is declared after the variables its callback writes to and is therefore destroyed before
    // them, also when the assertion below returns early.
    QtHttpClient client(2000, 1024 * 1024);
    client.Get("http://127.0.0.1:" + std::to_string(server.GetPort()) + "/announced",
               [&](const HttpResponse& response) {
                   announced = response;
                   done = true;
               });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_EQ(announced.ErrorMessage, "The response body is larger than 1048576 bytes");
    EXPECT_TRUE(announced.Body.empty());
}

TEST_F(SongListRequestorTest, AServerThatNeverAnswersTimesOutWithTheGeneralError) {
    // The system completes connections to a listening socket by itself, so the client connects and
    // then waits for an answer that nobody writes.
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    // The shorter timeout needs a new client and thus a new requestor, which has to be connected
    // after this line.
    Wire(std::make_unique<QtHttpClient>(300, 1024 * 1024));
    Connect("127.0.0.1", silentServer.serverPort());

    const SongListEvent event = RequestAndWait();

    EXPECT_EQ(event.ErrorMessage, Text(R::Messages::companionApp_songList_error_general));
    const std::vector<std::string> exceptions = log.WithPrefix(EConsoleLogType::Exception, "");
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("No data from the server for 300 ms"), std::string::npos) << exceptions[0];
    EXPECT_EQ(requestor->GetLoadedSongsDto(), nullptr);
}

TEST_F(SongListRequestorTest, AfterTheConnectionIsLostRequestsGoToTheLastKnownGame) {
    server.Serve("/api/rest/songs", TwoSongsFinished);
    ConnectToServer();
    // The event carries no success and no end point; the requestor must keep the ones from the
    // earlier connection.
    ConnectEvent lost;
    lost.ConnectRequestCount = 0;
    connectRequestManager.ConnectEventStream().OnNext(lost);

    ASSERT_NE(RequestAndWait().LoadedSongsDto, nullptr);
    EXPECT_EQ(requestor->GetServerIpEndPoint(), (IpEndPoint{"127.0.0.1", 34567}));
    EXPECT_EQ(requestor->GetHttpServerPort(), server.GetPort());

    // WHEN the game is gone THEN the general error follows
    server.Stop();
    EXPECT_EQ(RequestAndWait().ErrorMessage, Text(R::Messages::companionApp_songList_error_general));
}

TEST_F(SongListRequestorTest, ARequestorDestroyedWhileWaitingIsNeverCalledBack) {
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    Connect("127.0.0.1", silentServer.serverPort());
    requestor->RequestSongList();
    // Destroys the requestor, and the client it was given, while the request is still open. The
    // wait below runs the event loop so that a callback still queued would get its chance to
    // arrive.
    object.reset();
    QTest::qWait(100);
    EXPECT_TRUE(events.empty());
}
