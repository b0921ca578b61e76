/*
 * Tests a single channel to the game over TCP, with a fake game at the other end and a recording
 * manager in place of the real one. Incoming lines are parsed on the channel's own threads and
 * published to a subscriber, which stores them under a lock for the test thread to poll. Outgoing
 * messages are queued and written by the channel, which also sends still-alive checks. A channel
 * that fails reports itself to the manager, which disposes it, so the removal count shows whether
 * a fault ended the channel or was tolerated.
 */
#include "app/network/ConnectedServerHandler.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FakeGamePeer.h"
#include "support/ConsoleLogRecorder.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/network/IClientSideConnectRequestManager.h"
#include "core/network/dto/BeatPitchEventsDto.h"
#include "core/network/dto/MicProfileMessageDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"
#include "core/util/UnixTimeClock.h"

using namespace vocarix;
using namespace vocarix::networktest;
using vocarix::test::ConsoleLogRecorder;

namespace {

// Stands in for the connect-request manager: records removals and disposes the channel, as the
// real manager does for its current channel.
class RemovalRecordingManager : public IClientSideConnectRequestManager {
public:
    // Answers that there is no current channel and clears the out parameter, so a caller cannot go
    // on with a stale handler.
    bool TryGetConnectedServerHandler(std::shared_ptr<IConnectedServerHandler>& handler) override {
        handler.reset();
        return false;
    }
    void RemoveConnectedServerHandler(IConnectedServerHandler* handler) override {
        // Called by the channel when it ends itself, while the test thread polls the counter,
        // hence the atomic.
        ++removeCount;
        // The cast holds because the channels given to this manager are all ConnectedServerHandler
        // objects.
        static_cast<ConnectedServerHandler*>(handler)->Dispose();
    }
    std::atomic<int> removeCount{0};
};

class ConnectedServerHandlerTest : public ::testing::Test {
protected:
    void Connect() {
        // The constructor connects and starts the channel at once. Subscribing afterwards loses
        // nothing, because the fake game sends only after Connect has returned.
        handler = std::make_unique<ConnectedServerHandler>(manager, server.GetEndPoint());
        subscription =
            handler->ReceivedMessageStream().Subscribe([this](const std::shared_ptr<const JsonSerializable>& message) {
                // The callback runs on a thread of the channel while the test thread reads the
                // list, so both sides take the lock.
                std::lock_guard lock(receivedMutex);
                received.push_back(message);
            });
        auto accepted = server.Accept();
        ASSERT_TRUE(accepted.has_value());
        game.emplace(std::move(*accepted));
    }

    // Returns a copy made under the lock, so callers can look through it while the channel goes on
    // adding messages.
    std::vector<std::shared_ptr<const JsonSerializable>> Received() {
        std::lock_guard lock(receivedMutex);
        return received;
    }
    std::size_t ReceivedCount() { return Received().size(); }

    ConsoleLogRecorder logs;
    // Declared before the handler and therefore destroyed after it: the channel calls the manager
    // when it fails.
    RemovalRecordingManager manager;
    FakeGameServer server;
    std::unique_ptr<ConnectedServerHandler> handler;
    std::optional<FakeGameConnection> game;
    Subscription subscription;
    std::mutex receivedMutex;
    std::vector<std::shared_ptr<const JsonSerializable>> received;
};

// One row of the line test: the raw bytes the game sends, including the line ending, and what the
// channel makes of them.
struct LineCase {
    const char* name;
    std::string bytes;
    // Type name of the published record; empty when nothing is published.
    std::string publishedTypeName;
    // The log entries the line causes, in order.
    std::vector<ConsoleLogRecorder::Entry> logs;
};

class ConnectedServerHandlerLineTest : public ConnectedServerHandlerTest,
                                       public ::testing::WithParamInterface<LineCase> {};

const std::string StartRecordingLine = R"({"MessageType":"StartRecording","$type":"StartRecordingMessageDto"})";

}  // namespace

// The start message serves as an end marker. Lines are handled in order, so once it has been
// published, the row's bytes have been dealt with. This also proves that the channel survived
// them, and it spares rows that publish nothing a fixed waiting time.
TEST_P(ConnectedServerHandlerLineTest, HandlesEachLineAndKeepsTheChannel) {
    const LineCase& row = GetParam();
    Connect();
    // GIVEN the row's bytes, followed by a start message that proves the row was handled
    game->SendRaw(row.bytes);
    game->SendLine(StartRecordingLine);
    const std::size_t expectedCount = row.publishedTypeName.empty() ? 1u : 2u;
    ASSERT_TRUE(WaitUntil([&] { return ReceivedCount() >= expectedCount; }));

    const auto messages = Received();
    // The wait above accepts more messages than expected, so this exact check is what catches a
    // line that was published twice.
    ASSERT_EQ(messages.size(), expectedCount);
    if (!row.publishedTypeName.empty()) {
        EXPECT_EQ(messages.front()->GetJsonTypeName(), row.publishedTypeName);
    }
    EXPECT_EQ(messages.back()->GetJsonTypeName(), "StartRecordingMessageDto");
    std::vector<ConsoleLogRecorder::Entry> entries = logs.Entries();
    // The exception's own text is the reader's; only its kind is checked.
    for (auto& entry : entries) {
        if (entry.type == EConsoleLogType::Exception) {
            entry.message = "";
        }
    }
    // Compares the whole log, so a row with an empty list also demands that the line caused no
    // entry at all.
    EXPECT_EQ(entries, row.logs);
    EXPECT_EQ(manager.removeCount, 0);
    EXPECT_FALSE(handler->IsDisposed());
}

// The rows cover the line endings LF, CR LF and a lone CR, surrounding spaces, and MessageType
// given as text or number, where 2 stands for PositionInSong. Blank lines and still-alive checks
// are swallowed silently. Text without braces is reported as invalid, a type the app does not take
// from the game as unknown, and broken JSON as an exception, all without ending the channel. The
// lambda turns the row names into test names, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConnectedServerHandlerLineTest,
    ::testing::Values(
        LineCase{
            "PositionWithSpacesAround",
            "   {\"SongBpm\":120.5,\"SongGap\":500,\"PositionInSongInMillis\":1000,\"MessageType\":\"PositionInSong\"} "
            " \n",
            "PositionInSongDto",
            {}},
        LineCase{"PositionTypeAsNumber",
                 "{\"SongBpm\":120,\"SongGap\":500,\"PositionInSongInMillis\":1000,\"MessageType\":2}\n",
                 "PositionInSongDto",
                 {}},
        LineCase{"StopWithCrLf",
                 "{\"MessageType\":\"StopRecording\",\"$type\":\"StopRecordingMessageDto\"}\r\n",
                 "StopRecordingMessageDto",
                 {}},
        LineCase{
            "MicProfileWithCr",
            "{\"Name\":\"Mic 1\",\"HexColor\":\"FF0000\",\"Amplification\":3,\"NoiseSuppression\":5,\"DelayInMillis\":"
            "350,\"SampleRate\":44100,\"MessageType\":\"MicProfile\"}\r",
            "MicProfileMessageDto",
            {}},
        LineCase{"EmptyLines", "\n\r\n   \n", "", {}},
        LineCase{
            "StillAliveFromGame", "{\"MessageType\":\"StillAliveCheck\",\"$type\":\"StillAliveCheckDto\"}\n", "", {}},
        LineCase{"HttpStatusLine",
                 "HTTP/1.1 200 OK\n",
                 "",
                 {{EConsoleLogType::Warning, "Received invalid message from server: HTTP/1.1 200 OK"}}},
        LineCase{"BeatPitchEventsFromGame",
                 "{\"BeatPitchEvents\":[],\"MessageType\":\"BeatPitchEvents\"}\n",
                 "",
                 {{EConsoleLogType::Log,
                   "Unknown MessageType BeatPitchEvents in JSON from server: "
                   "{\"BeatPitchEvents\":[],\"MessageType\":\"BeatPitchEvents\"}"}}},
        LineCase{"TypeNumberWithoutName",
                 "{\"MessageType\":9}\n",
                 "",
                 {{EConsoleLogType::Log, "Unknown MessageType 9 in JSON from server: {\"MessageType\":9}"}}},
        LineCase{"BracesButNotJson",
                 "{not json}\n",
                 "",
                 {{EConsoleLogType::Log, "Exception while parsing message from server: {not json}"},
                  {EConsoleLogType::Exception, ""}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectedServerHandlerTest, PublishesThePositionWithItsValues) {
    Connect();
    game->SendLine(
        R"({"SongBpm":301.5,"SongGap":1234.5,"PositionInSongInMillis":98765.25,"MessageType":"PositionInSong","$type":"PositionInSongDto"})");
    ASSERT_TRUE(WaitUntil([&] { return ReceivedCount() == 1; }));
    // Received returns a temporary copy, but the pointer stays valid because the fixture's own
    // list still shares ownership of the message.
    const auto* position = dynamic_cast<const PositionInSongDto*>(Received().front().get());
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(position->SongBpm, 301.5f);
    EXPECT_FLOAT_EQ(position->SongGap, 1234.5f);
    EXPECT_DOUBLE_EQ(position->PositionInSongInMillis, 98765.25);
    EXPECT_EQ(position->MessageType, CompanionAppMessageType::PositionInSong);
}

// Differs from the row with broken JSON: this line parses, but a field has the wrong type. That is
// not skipped like an unreadable line but ends the channel with one logged exception.
TEST_F(ConnectedServerHandlerTest, APositionWithTextTempoEndsTheChannel) {
    Connect();
    game->SendLine(R"({"SongBpm":"fast","SongGap":0,"PositionInSongInMillis":0,"MessageType":"PositionInSong"})");
    ASSERT_TRUE(WaitUntil([&] { return manager.removeCount == 1; }));
    EXPECT_TRUE(handler->IsDisposed());
    EXPECT_EQ(logs.Count(EConsoleLogType::Exception), 1);
    EXPECT_TRUE(game->WaitClosedByApp());
    EXPECT_EQ(ReceivedCount(), 0u);
}

TEST_F(ConnectedServerHandlerTest, AnOverlongLineIsDroppedAndTheChannelGoesOn) {
    Connect();
    // Two bytes over the limit: 1048576 + 2 = 1048578, the number in the expected warning. The
    // line ending is not counted.
    const std::size_t length = ConnectedServerHandler::MaxLineLengthInBytes + 2;
    // Wrapped in braces so that it looks like a JSON object from outside. Its length must be what
    // gets it dropped, and not the check for invalid text.
    game->SendLine("{" + std::string(length - 2, 'x') + "}");
    game->SendLine(StartRecordingLine);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedCount() == 1; }));
    EXPECT_EQ(Received().front()->GetJsonTypeName(), "StartRecordingMessageDto");
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Warning,
                              "Received too long message from server (1048578 bytes, at most "
                              "1048576 allowed). Dropped it."));
    EXPECT_EQ(manager.removeCount, 0);
}

TEST_F(ConnectedServerHandlerTest, ALineArrivingInPiecesIsHandledOnceComplete) {
    Connect();
    game->SendRaw(R"({"MessageType":"Start)");
    // The reader passes several times over the partial line without handling it.
    std::this_thread::sleep_for(2 * ConnectedServerHandler::ReadMessagesPause);
    EXPECT_EQ(ReceivedCount(), 0u);
    game->SendRaw("Recording\"}\r\n");
    ASSERT_TRUE(WaitUntil([&] { return ReceivedCount() == 1; }));
    // An empty log shows that the first half was not reported as an invalid message while the rest
    // was still on its way.
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(ConnectedServerHandlerTest, AnIdleChannelSendsStillAliveChecks) {
    Connect();
    // Two checks in a row show that they repeat and are not just a greeting after connecting.
    for (int i = 0; i < 2; ++i) {
        const auto line = game->ReadLine();
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(*line, R"({"MessageType":"StillAliveCheck","$type":"StillAliveCheckDto"})");
    }
}

// Several threads send at once while the channel adds its own checks. If writes could interleave,
// lines would fail to parse, have the wrong number of beats or go missing.
TEST_F(ConnectedServerHandlerTest, PitchMessagesOfSeveralThreadsAndStillAliveChecksArriveAsIntactLines) {
    Connect();
    constexpr int ThreadCount = 4;
    constexpr int MessagesPerThread = 300;
    std::vector<std::thread> senders;
    for (int t = 0; t < ThreadCount; ++t) {
        senders.emplace_back([this, t] {
            for (int i = 0; i < MessagesPerThread; ++i) {
                std::vector<BeatPitchEventDto> beats;
                for (int k = 0; k < 20; ++k) {
                    // All 20 events of a message carry the same beat, and t * 300 + i is unique
                    // across threads: message 5 of thread 1 has beat 305. The beat thus identifies
                    // the message on the other side.
                    beats.emplace_back(60 + k, t * MessagesPerThread + i);
                }
                handler->SendMessageToServer(BeatPitchEventsDto(std::move(beats)));
                // With 300 messages per thread the pauses stretch the sending over at least 1.5 s,
                // which leaves room for still-alive checks in between.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    std::set<int> beats;
    int stillAliveCount = 0;
    // Runs until all 4 * 300 = 1200 different beats have arrived. A lost message shows up as a
    // read that times out.
    while (beats.size() < static_cast<std::size_t>(ThreadCount * MessagesPerThread)) {
        const auto line = game->ReadLine();
        ASSERT_TRUE(line.has_value()) << "after " << beats.size() << " pitch messages";
        const JsonValue json = JsonReader::Parse(*line);
        if (json["MessageType"] == "StillAliveCheck") {
            EXPECT_EQ(*line, R"({"MessageType":"StillAliveCheck","$type":"StillAliveCheckDto"})");
            ++stillAliveCount;
            continue;
        }
        const auto message = JsonConverter::FromJson<BeatPitchEventsDto>(*line);
        ASSERT_EQ(message.BeatPitchEvents.size(), 20u) << *line;
        // The insertion fails for a beat seen before, so this catches a message delivered twice.
        EXPECT_TRUE(beats.insert(message.BeatPitchEvents.front().Beat).second);
    }
    for (auto& sender : senders) {
        sender.join();
    }
    EXPECT_GE(stillAliveCount, 1);
    EXPECT_EQ(manager.removeCount, 0);
}

TEST_F(ConnectedServerHandlerTest, AChannelClosedByTheGameRemovesItself) {
    Connect();
    game->Close();
    // At least one and not exactly one, since both reading and writing can notice the closed
    // connection and report it.
    ASSERT_TRUE(WaitUntil([&] { return manager.removeCount >= 1; }));
    EXPECT_TRUE(handler->IsDisposed());
    // A write that fails says so; a game that closed with the app's check unread resets the
    // connection, which the reader reports as it is.
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Error, "Failed to send pitch to server") ||
                !logs.WithPrefix(EConsoleLogType::Exception, "The connection to 127.0.0.1").empty())
        << logs.Count();
}

TEST_F(ConnectedServerHandlerTest, DisposeEndsItsThreadsAndClosesTheConnection) {
    // Taken before Connect, so that the difference is what the channel itself starts.
    const int threadsBefore = CountProcessThreads();
    Connect();
    if (OwnThreadsCanBeCounted) {
        EXPECT_EQ(CountProcessThreads(), threadsBefore + 3);
    }
    // Let the threads reach their sleep.
    ASSERT_TRUE(game->ReadLine().has_value());
    const auto start = std::chrono::steady_clock::now();
    handler->Dispose();
    const auto disposeMillis =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // Only recorded in the test report. No limit is checked, so a slow machine does not fail the
    // test.
    RecordProperty("DisposeMillis", std::to_string(disposeMillis));
    if (OwnThreadsCanBeCounted) {
        // Checked right after Dispose returns, so Dispose has to wait for its threads and not
        // merely tell them to stop.
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
    EXPECT_TRUE(game->WaitClosedByApp());
    // Sending on a disposed channel does nothing.
    handler->SendMessageToServer(StartRecordingMessageDto());
    // Disposing from outside is not a failure: the channel does not report itself to the manager
    // and logs no error.
    EXPECT_EQ(manager.removeCount, 0);
    EXPECT_EQ(logs.Count(EConsoleLogType::Error), 0);
}

TEST_F(ConnectedServerHandlerTest, AFailedConnectLeavesNoThreads) {
    const int threadsBefore = CountProcessThreads();
    asio::ip::tcp::endpoint nobodyListens;
    {
        // The server lives only in this block. Its port was really in use but is closed again
        // afterwards, so the connect is refused at once instead of running into a timeout.
        FakeGameServer closedServer;
        nobodyListens = closedServer.GetEndPoint();
    }
    // When a constructor throws, the object's destructor does not run. The constructor must
    // therefore not leave a thread behind on this path.
    EXPECT_THROW(ConnectedServerHandler(manager, nobodyListens), std::system_error);
    if (OwnThreadsCanBeCounted) {
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
}

TEST_F(ConnectedServerHandlerTest, AConnectThatGetsNoAnswerTimesOut) {
    UnansweringListener fullListener;
    try {
        // The listener leaves the connect unanswered, so it neither succeeds nor gets refused, and
        // only the channel's own limit of 300 ms can end it.
        ConnectedServerHandler unreachable(manager, fullListener.GetEndPoint(), std::chrono::milliseconds(300));
        FAIL() << "connected to a full listener";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), asio::error::timed_out) << error.what();
        EXPECT_NE(std::string(error.what()).find("timed out after 300 ms"), std::string::npos) << error.what();
    }
}

TEST_F(ConnectedServerHandlerTest, AGameThatStopsReadingEndsTheChannelAndNoSendEverWaitsForIt) {
    // GIVEN a game that accepts the channel but never reads, with a small receive buffer
    FakeGameServer stalledServer(4096);
    // Built directly instead of through Connect, because it has to use the server with the small
    // receive buffer.
    handler = std::make_unique<ConnectedServerHandler>(manager, stalledServer.GetEndPoint());
    auto stalled = stalledServer.Accept();
    ASSERT_TRUE(stalled.has_value());

    // WHEN the app goes on sending pitch messages, far more than the game and both sockets take
    std::vector<BeatPitchEventDto> beats;
    for (int beat = 0; beat < 40; ++beat) {
        beats.emplace_back(60, beat);
    }
    const BeatPitchEventsDto message(beats);
    // One more than the JSON text, for the line ending that is sent with it.
    const std::size_t lineLength = JsonSerializableExtensions::ToJson(message).size() + 1;
    std::size_t sentBytes = 0;
    // The second condition ends the loop if the channel never fails, so that the test then stops
    // at the wait below instead of sending forever.
    while (manager.removeCount == 0 && sentBytes < 64 * ConnectedServerHandler::MaxQueuedBytes) {
        // Every call returns at once: the bytes wait in the channel's queue, not in this thread.
        handler->SendMessageToServer(message);
        sentBytes += lineLength;
        // True about once per 64 KiB, when the sum has just passed a multiple. With lines of 1000
        // bytes, 65000 does not match, but 66000 leaves 464, which is below 1000. The short sleep
        // lets the channel's threads run.
        if (sentBytes % (64 * 1024) < lineLength) {
            std::this_thread::sleep_for(5ms);
        }
    }
    // THEN the channel ends as failed (within a few seconds of the game taking nothing more)
    ASSERT_TRUE(WaitUntil([&] { return manager.removeCount >= 1; }, 20s));
    EXPECT_TRUE(handler->IsDisposed());
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Error, "Failed to send pitch to server"));
    // Many sends come after the stall, yet the failure is logged once and not for each of them.
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Error, "Failed to send pitch to server").size(), 1u);
    // The queue has a fixed upper bound, so a game that stops reading cannot make the app's memory
    // grow without end.
    EXPECT_LE(handler->GetQueuedByteCount(), ConnectedServerHandler::MaxQueuedBytes);
    EXPECT_TRUE(stalled->WaitClosedByApp());
}

TEST_F(ConnectedServerHandlerTest, AGameThatStopsReadingIsNoticedByTheStillAliveChecksAlone) {
    // GIVEN a game that never reads and a channel that sends nothing but its still-alive checks,
    // with a backlog already waiting in the game's full receive buffer
    FakeGameServer stalledServer(4096);
    handler = std::make_unique<ConnectedServerHandler>(manager, stalledServer.GetEndPoint());
    auto stalled = stalledServer.Accept();
    ASSERT_TRUE(stalled.has_value());
    // A single message with 20000 events is far larger than the 4096-byte receive buffer, so the
    // connection is already blocked when the checks are due. The test sends nothing after it.
    handler->SendMessageToServer(BeatPitchEventsDto(std::vector<BeatPitchEventDto>(20000, BeatPitchEventDto(60, 1))));
    // THEN the channel ends as failed although nobody else sends
    ASSERT_TRUE(WaitUntil([&] { return manager.removeCount >= 1; }, 20s));
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Error, "Failed to send pitch to server"));
}

TEST_F(ConnectedServerHandlerTest, EveryMessageIsStampedWithTheTimeItsBytesArrived) {
    Connect();
    const std::int64_t before = UnixTimeClock::GetUnixTimeMilliseconds();
    game->SendLine(R"({"SongBpm":120,"SongGap":0,"PositionInSongInMillis":1000,"MessageType":"PositionInSong"})");
    ASSERT_TRUE(WaitUntil([&] { return ReceivedCount() == 1; }));
    // Taken after the message has arrived, so before and after enclose the moment of the stamp.
    // The checks need no tolerance for a slow run.
    const std::int64_t after = UnixTimeClock::GetUnixTimeMilliseconds();
    const auto* position = dynamic_cast<const PositionInSongDto*>(Received().front().get());
    ASSERT_NE(position, nullptr);
    ASSERT_TRUE(position->UnixTimeInMillisWhenReceived.has_value());
    EXPECT_GE(*position->UnixTimeInMillisWhenReceived, before);
    EXPECT_LE(*position->UnixTimeInMillisWhenReceived, after);
    // The stamp is no part of what the app writes.
    EXPECT_EQ(JsonSerializableExtensions::ToJson(*position).find("Received"), std::string::npos);
}

TEST_F(ConnectedServerHandlerTest, AConnectUnderWayGivesUpWhenCancelled) {
    UnansweringListener fullListener;
    std::atomic<int> askedCount{0};
    try {
        // Cancelled at the third look, long before the 60 s timeout.
        ConnectedServerHandler::ConnectWithoutStarting(manager, fullListener.GetEndPoint(), 60s,
                                                       [&] { return ++askedCount >= 3; });
        FAIL() << "connected to a full listener";
    } catch (const std::system_error& error) {
        // This code tells a cancelled connect apart from one that ran out of time, which reports
        // timed_out.
        EXPECT_EQ(error.code(), asio::error::operation_aborted) << error.what();
    }
    // The third question was the last: once the answer is yes, the connect does not ask again.
    EXPECT_EQ(askedCount, 3);
}

TEST_F(ConnectedServerHandlerTest, AChannelConnectedWithoutStartingReadsAndWritesOnlyOnceStarted) {
    const int threadsBefore = CountProcessThreads();
    // The empty last argument means that there is no cancel check. The connection is open after
    // this call, but the channel has no threads yet.
    std::shared_ptr<ConnectedServerHandler> channel =
        ConnectedServerHandler::ConnectWithoutStarting(manager, server.GetEndPoint(), 1s, {});
    auto accepted = server.Accept();
    ASSERT_TRUE(accepted.has_value());
    if (OwnThreadsCanBeCounted) {
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
    // Sent before Start, the message waits in the queue. The 300 ms without a line show that
    // neither it nor a still-alive check goes out early.
    channel->SendMessageToServer(StartRecordingMessageDto());
    EXPECT_FALSE(accepted->ReadLine(300ms).has_value());

    channel->Start();

    // The first line after Start is the message queued before it, so nothing sent in between is
    // lost or overtaken by a still-alive check.
    EXPECT_EQ(accepted->ReadLine(), R"({"MessageType":"StartRecording","$type":"StartRecordingMessageDto"})");
    channel->Dispose();
    if (OwnThreadsCanBeCounted) {
        EXPECT_EQ(CountProcessThreads(), threadsBefore);
    }
}
