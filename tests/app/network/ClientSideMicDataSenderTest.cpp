/*
 * Runs the client's microphone data sender against a fake game and checks which beats it reports.
 * A test starts the screen, connects through a faked discovery response and sends JSON lines as
 * the game would. Samples pushed into the scripted microphone are published by the next frame, and
 * the sender's pitch messages are read back from the game's end of the connection. Two clocks are
 * kept apart: frames advance only the frame time, while song positions follow a Unix clock that
 * stands still until a test sets it. Screen and connection must be up before lines are exchanged.
 */
#include "app/network/ClientSideMicDataSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "FakeGamePeer.h"
#include "support/ConsoleLogRecorder.h"
#include "app/audio/AudioOutputSourceComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/common/DontDestroyOnLoadManager.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/network/ConnectedServerHandler.h"
#include "app/scenes/main/MainSceneControl.h"
#include "app/settings/Settings.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/network/dto/BeatPitchEventsDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/util/FrameClock.h"
#include "core/util/UnixTimeClock.h"
#include "engine/audio/ScriptedMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneManager.h"
#include "support/AppRunFixture.h"
#include "support/BeatLists.h"

using namespace vocarix;
using namespace vocarix::networktest;
using vocarix::test::ConsoleLogRecorder;

namespace {

// Start of the test's clock in Unix milliseconds. Tests set the clock to T plus an offset, so a
// position stamped at T and looked at when the clock shows T + 10 has moved on by 10 ms.
constexpr std::int64_t T = 1'700'000'000'000;
constexpr const char* Device = "Mic";
constexpr int SampleRate = 44100;

// The start line leaves out the $type field that the stop line carries. Both have to be
// understood, so MessageType alone is enough to choose the message.
const std::string StartLine = R"({"MessageType":"StartRecording"})";
const std::string StopLine = R"({"MessageType":"StopRecording","$type":"StopRecordingMessageDto"})";

// Goes through the app's own serializer, so the text sent as a line and the text expected inside a
// log entry cannot differ in number formatting or field order.
std::string PositionLine(float bpm, float gap, double positionInMillis) {
    return JsonSerializableExtensions::ToJson(PositionInSongDto(bpm, gap, positionInMillis));
}

using vocarix::testing::Range;
constexpr auto Beats = vocarix::testing::BeatsOf;

// The main screen's pieces that the sender works with: the connect-request manager below the kept
// object, the recorder over a scripted microphone, and the sender with a clock the test sets.
class ClientSideMicDataSenderTest : public test::AppRunFixture {
protected:
    // The ports are chosen before the discovery peer is created, because the peer takes its port
    // from the settings. The 16 zero samples make the capture deliver something as soon as it
    // starts, which StartRecordingFromGame has to drain.
    void SetUp() override {
        AppRunFixture::SetUp();
        UseTestSingerWithFreePorts(settings);
        settings.MicProfile = std::make_shared<MicProfile>(Device, std::nullopt);
        discovery.emplace(settings.UdpPortOnServer);
        microphone.AddDevice(Device);
        microphone.SetSamplesOnStart(std::vector<float>(16, 0.0f));
    }
    // The profile follower goes first, since its callback uses the recorder, which dies with the
    // scene. The clock override captures this fixture, so it is removed before the fixture goes
    // away, but only after the scene that reads it has been reset.
    void TearDown() override {
        profileHandOver.Dispose();
        connection.reset();
        SceneManager::Instance().ResetForTests();
        MainThreadDispatcher::Drain();
        UnixTimeClock::SetForTests(nullptr);
        AppRunFixture::TearDown();
    }

    // The raw pointers are taken before the owning objects move into the scene manager. Moving a
    // unique_ptr does not move the object it owns, so they stay valid until TearDown resets the
    // scene. Injection is finished before LoadScreen, so the components have their dependencies
    // once the scene runs.
    void StartScreen() {
        auto kept = std::make_unique<SceneObject>("kept", DontDestroyOnLoadManager::Tag);
        kept->AddComponent<DontDestroyOnLoadManager>();
        manager = &kept->AddChild("network").AddComponent<ClientSideConnectRequestManager>();
        auto recording = std::make_unique<SceneObject>("MicSampleRecorder");
        recording->AddComponent<AudioOutputSourceComponent>();
        recorder = &recording->AddComponent<MicSampleRecorder>();
        auto sending = std::make_unique<SceneObject>("ClientSideMicrophoneDataSender", ClientSideMicDataSender::Tag);
        sender = &sending->AddComponent<ClientSideMicDataSender>();
        // The sender and the channel's stamps read the test's clock.
        UnixTimeClock::SetForTests([this] { return now.load(); });

        auto injector = Injector::Create();
        injector->Bind(&settings);
        injector->Bind(manager);
        injector->Bind(recorder);
        injector->BindAs<IMicrophone>(&microphone);
        manager->Inject(*injector);
        recorder->Inject(*injector);
        sender->Inject(*injector);
        // Without the follower the recorder gets the profile once, and a later replacement of
        // settings.MicProfile does not reach it. With it, each frame compares the shared_ptr, so
        // replacing the profile object triggers the hand-over, while editing the object in place
        // would not.
        if (withMicProfileFollower) {
            // As the main screen hands the settings' profile over, once per frame.
            profileHandOver = ObserveEveryValueChanged(
                [this] { return std::shared_ptr<const MicProfile>(settings.MicProfile); },
                [this](const std::shared_ptr<const MicProfile>&) {
                    MainSceneControl::HandOverMicProfile(settings.MicProfile, *recorder, microphone);
                });
        } else {
            recorder->SetMicProfile(settings.MicProfile);
        }

        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(kept));
        roots.push_back(std::move(recording));
        roots.push_back(std::move(sending));
        SceneManager::Instance().LoadScreen(std::move(roots));
    }

    // Queued main-thread work runs first, then the value observers, then the scene. A change made
    // by queued work is therefore observed in the same frame, while one made during the scene
    // update is observed in the next. The clock in now is not touched, so extra frames do not move
    // the song position.
    void Frame() {
        frameTime += 0.001;
        FrameClock::BeginFrame(frameTime, 0.001);
        MainThreadDispatcher::Drain();
        FrameValueObservers::PollAll();
        SceneManager::Instance().Update();
    }
    // Every attempt runs a frame before it looks, so work that is handled inside frames makes
    // progress while the test waits.
    bool FramesUntil(const std::function<bool()>& condition) {
        return WaitUntil([&] {
            Frame();
            return condition();
        });
    }

    // The response names the fake server's port as MessagingPort, which tells the app where to
    // open the channel. Accept can follow IsConnected, because a listening TCP socket completes
    // connections before they are accepted. The ASSERT macros return only from this helper, not
    // from the calling test.
    void Connect() {
        StartScreen();
        const std::string response =
            R"({"ClientName":"Test Singer","ClientId":"test-client-id","ErrorMessage":null,"MessagingPort":)" +
            std::to_string(server.GetPort()) + R"(,"HttpServerPort":0})";
        discovery->SendTo(response, settings.UdpPortOnClient);
        ASSERT_TRUE(FramesUntil([&] { return manager->IsConnected(); }));
        connection = server.Accept();
        ASSERT_TRUE(connection.has_value());
    }

    // Sends a line of the game and runs frames until the sender has logged the expected reaction.
    void SendFromGame(const std::string& line, EConsoleLogType type, const std::string& expectedLog) {
        // Counted before sending, so an equal entry from an earlier start or stop is not mistaken
        // for the reaction to this line.
        const int before = CountLogs(type, expectedLog);
        connection->SendLine(line);
        ASSERT_TRUE(FramesUntil([&] { return CountLogs(type, expectedLog) > before; })) << expectedLog;
    }
    int CountLogs(EConsoleLogType type, const std::string& message) const {
        int count = 0;
        for (const auto& entry : logs.Entries()) {
            // The conditional operator binds more loosely than &&, so this adds 1 only when both
            // type and full text match. Entries that merely begin with the message do not count.
            count += entry.type == type && entry.message == message ? 1 : 0;
        }
        return count;
    }
    void SendPosition(float bpm, float gap, double positionInMillis) {
        // Matched by prefix, because the entry goes on with the received line and the new best
        // position, which differ from call to call.
        const std::size_t before = logs.WithPrefix("Received position in song: ").size();
        connection->SendLine(PositionLine(bpm, gap, positionInMillis));
        ASSERT_TRUE(FramesUntil([&] { return logs.WithPrefix("Received position in song: ").size() > before; }));
    }
    // Starts the recording and drops the message of the samples the capture delivers at its start.
    void StartRecordingFromGame() {
        SendFromGame(StartLine, EConsoleLogType::Log, "Starting recording because of message from server");
        ASSERT_TRUE(recorder->IsRecording().Value()) << RecorderLog();
        // This frame publishes the samples delivered at the start. Their message would otherwise
        // be the first one NextPitchMessage returns. The loop below ends at the first 100 ms
        // without a line and also swallows still-alive checks.
        Frame();
        // The pitch messages are written inside the frame, so they wait in the socket now.
        while (connection->ReadLine(100ms)) {
        }
    }

    std::string RecorderLog() const {
        std::string text;
        for (const auto& entry : logs.Entries()) {
            // Cut to 200 characters so that long JSON lines do not bury the rest of the failure
            // text.
            text += entry.message.substr(0, 200) + "\n";
        }
        return text;
    }

    // Feeds the microphone a phase-continuous sine and runs one frame, which publishes the samples.
    void SingAndFrame(double frequencyInHz, int sampleCount) {
        std::vector<float> samples(static_cast<std::size_t>(sampleCount));
        for (float& sample : samples) {
            sample = static_cast<float>(0.5 * std::sin(phase));
            // The phase is a member and carries over to the next call, so consecutive chunks join
            // without a jump that could disturb the pitch detection. At 440 Hz and 44100 samples
            // per second it grows by about 0.0627 per sample.
            phase += 2 * std::numbers::pi * frequencyInHz / SampleRate;
        }
        microphone.Push(Device, samples);
        Frame();
    }

    // The next pitch message of the app (still-alive checks skipped).
    std::optional<BeatPitchEventsDto> NextPitchMessage(std::chrono::milliseconds timeout = 10s) {
        // The timeout applies to each read and not to the whole search, so every skipped line
        // starts it anew.
        while (auto line = connection->ReadLine(timeout)) {
            if (line->find("\"BeatPitchEvents\"") != std::string::npos) {
                return JsonConverter::FromJson<BeatPitchEventsDto>(*line);
            }
        }
        return std::nullopt;
    }

    ConsoleLogRecorder logs;
    Settings settings;
    ScriptedMicrophone microphone;
    // Optional because it can only be created once SetUp has chosen the ports.
    std::optional<FakeGameDiscovery> discovery;
    FakeGameServer server;
    std::optional<FakeGameConnection> connection;
    ClientSideConnectRequestManager* manager = nullptr;
    MicSampleRecorder* recorder = nullptr;
    ClientSideMicDataSender* sender = nullptr;
    // The main screen's hand-over of the settings' profile to the recorder.
    bool withMicProfileFollower = false;
    Subscription profileHandOver;
    // Atomic because the channel's stamps read this clock too, and the channel works on threads of
    // its own.
    std::atomic<std::int64_t> now{T};
    double frameTime = 0;
    double phase = 0;
};

}  // namespace

// Until the game has sent a position there is no beat to assign, so the sender reports the pitch
// under beat -1 instead of holding it back.
TEST_F(ClientSideMicDataSenderTest, WithoutPositionEveryRecordingEventSendsTheNewestPitchWithBeatMinusOne) {
    Connect();
    StartRecordingFromGame();

    SingAndFrame(440, 4096);
    auto message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    // 440 Hz is MIDI note 69. The first number of each event is the note, the second the beat.
    EXPECT_EQ(message->BeatPitchEvents, (std::vector<BeatPitchEventDto>{{69, -1}}));

    // Silence stays below the noise gate: no note.
    SingAndFrame(0, 4096);
    message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    // Here the first -1 means that no note was found and the second that no beat is known. A
    // message is sent all the same.
    EXPECT_EQ(message->BeatPitchEvents, (std::vector<BeatPitchEventDto>{{-1, -1}}));
}

// Follows one recording through catch-up, steady progress and reset. The sample counts match the
// clock steps: 441, 2205 and 3969 samples are 10, 50 and 90 ms at 44100 Hz.
TEST_F(ClientSideMicDataSenderTest, PositionsDriveTheBeatsAndAStopMessageResetsTheTracking) {
    Connect();
    StartRecordingFromGame();

    // GIVEN the first position after a reset (bpm 300, gap 0: 50 ms per beat), delay 300 ms.
    SendPosition(300, 0, 10000);
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Log, "Received position in song: " + PositionLine(300, 0, 10000) +
                                                        ", new best position in song " +
                                                        JsonConverter::ToJson(PositionInSongData(10000, T))));
    EXPECT_TRUE(
        logs.Contains(EConsoleLogType::Warning, "GetEstimatedPositionInSongInMillis called without position in song"));

    // WHEN samples arrive 10 ms later: 10010 - 300 ms lies in beat 194, so 193 is the newest complete
    // beat, caught up from 93.
    now = T + 10;
    SingAndFrame(440, 441);
    auto message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    // Range includes both ends, so this is 101 beats. From the start of the song 194 beats, 0 to
    // 193, would be due, but the catch-up is bounded and only the newest are sent.
    EXPECT_EQ(Beats(*message), Range(93, 193));
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Warning,
                              "Took emergency exit out of loop. Analyzed 100 beats and still not finished?"));
    EXPECT_EQ(logs.WithPrefix("Sending 101 beats to server: [93, 94, ").size(), 1u);

    // Each later event carries the beats completed since, once each.
    now = T + 60;
    SingAndFrame(440, 2205);
    message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    // 10060 - 300 = 9760 ms lies in beat 195, so 194 is the only beat completed since the last
    // message.
    EXPECT_EQ(Beats(*message), std::vector<int>{194});
    now = T + 150;
    SingAndFrame(440, 3969);
    message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    // 10150 - 300 = 9850 ms is exactly the start of beat 197, so 196 already counts as complete.
    EXPECT_EQ(Beats(*message), (std::vector<int>{195, 196}));
    EXPECT_EQ(message->BeatPitchEvents.back().MidiNote, 69);

    // THEN a stop message stops the recorder and resets; after a start the beats are -1 again.
    SendFromGame(StopLine, EConsoleLogType::Log, "Stopping recording because of message from server");
    EXPECT_FALSE(recorder->IsRecording().Value());
    EXPECT_FALSE(sender->GetSongPositionEstimator().HasPositionInSong());
    // -1 is the state without any analyzed beat. Had 196 survived the stop, a new song would send
    // nothing until it had passed that beat.
    EXPECT_EQ(sender->GetSongPositionEstimator().GetLastAnalyzedBeat(), -1);
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Log, "Resetting position in song"));
    StartRecordingFromGame();
    now = T + 400;
    SingAndFrame(440, 4096);
    message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->BeatPitchEvents, (std::vector<BeatPitchEventDto>{{69, -1}}));
}

TEST_F(ClientSideMicDataSenderTest, RecordingSwitchedOnMidSongSendsOnlyTheBeatsAfterTheStart) {
    Connect();
    SendPosition(300, 0, 10000);
    // Set only after SendPosition has seen the position handled, so its stamp is still T and the
    // recording starts 10 ms further into the song.
    now = T + 10;
    StartRecordingFromGame();
    // The start is taken without the mic delay: 10010 / 50 gives beat 200. Counting that beat as
    // analyzed keeps everything sung before the recording out of the messages.
    EXPECT_TRUE(logs.Contains(EConsoleLogType::Log, "HandleRecordingStatusChanged - lastAnalyzedBeat: 200"));

    // 10010 - 300 ms lies in beat 194, before the start: nothing is due.
    SingAndFrame(440, 441);
    // 10450 - 300 ms lies in beat 203: beats 201 and 202 are complete.
    now = T + 450;
    SingAndFrame(440, 4096);
    auto message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(Beats(*message), (std::vector<int>{201, 202}));
}

TEST_F(ClientSideMicDataSenderTest, TheTrackingResetsThirtySecondsAfterTheBestPositionAndThenSendsBeatMinusOne) {
    Connect();
    StartRecordingFromGame();
    SendPosition(300, 0, 10000);
    const auto resets = [&] { return CountLogs(EConsoleLogType::Log, "Resetting position in song"); };
    // Resets logged up to here, for example around the start of the recording, must not count, so
    // the checks compare against this number.
    const int resetsBefore = resets();

    now = T + 30000;
    Frame();
    // Exactly 30000 ms after the position it still holds. The reset needs one millisecond more,
    // and a frame alone triggers it, without new samples.
    EXPECT_TRUE(sender->GetSongPositionEstimator().HasPositionInSong());
    EXPECT_EQ(resets(), resetsBefore);
    now = T + 30001;
    Frame();
    EXPECT_FALSE(sender->GetSongPositionEstimator().HasPositionInSong());
    EXPECT_EQ(resets(), resetsBefore + 1);

    SingAndFrame(440, 4096);
    auto message = NextPitchMessage();
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(Beats(*message), std::vector<int>{-1});
}

// The beat bookkeeping must not depend on a successful send. Otherwise a restored channel would
// receive a burst of old beats.
TEST_F(ClientSideMicDataSenderTest, WithoutChannelNothingIsSentButTheBeatsStillAdvance) {
    Connect();
    StartRecordingFromGame();
    SendPosition(300, 0, 10000);
    now = T + 10;
    SingAndFrame(440, 441);
    ASSERT_TRUE(NextPitchMessage().has_value());
    ASSERT_EQ(sender->GetSongPositionEstimator().GetLastAnalyzedBeat(), 193);

    // A lost connection leaves tracking and recording as they are.
    manager->CloseConnectionAndReconnect();
    EXPECT_TRUE(sender->GetSongPositionEstimator().HasPositionInSong());
    EXPECT_TRUE(recorder->IsRecording().Value());
    now = T + 1010;
    SingAndFrame(440, 4096);
    // 11010 - 300 = 10710 ms lies in beat 214, so 213 is complete although nobody received the 20
    // beats since 193.
    EXPECT_EQ(sender->GetSongPositionEstimator().GetLastAnalyzedBeat(), 213);
    EXPECT_FALSE(NextPitchMessage(2s).has_value());
}

TEST_F(ClientSideMicDataSenderTest, AMicProfileFromTheGameChangesOnlyTheNumbersAndTheColour) {
    Connect();
    // A copy with IsEnabled set, so the test can tell a newly built profile from one that was
    // copied or edited in place.
    auto storedProfile = std::make_shared<MicProfile>(*settings.MicProfile);
    storedProfile->IsEnabled = true;
    settings.MicProfile = storedProfile;
    settings.SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm::Camd);
    const DywaAudioSamplesAnalyzer* detector = sender->GetAudioSamplesAnalyzer();
    ASSERT_NE(detector, nullptr);

    const std::string line =
        R"({"Name":"Game side name","HexColor":"00ff7F","Amplification":6,"NoiseSuppression":12,"DelayInMillis":150,)"
        R"("SampleRate":22050,"MessageType":"MicProfile","$type":"MicProfileMessageDto"})";
    connection->SendLine(line);
    // Compares the pointers: applying a message replaces the profile object. The local
    // storedProfile keeps the old one alive for the checks below.
    ASSERT_TRUE(FramesUntil([&] { return settings.MicProfile != storedProfile; }));

    const MicProfile& applied = *settings.MicProfile;
    EXPECT_EQ(applied.Name, std::optional<std::string>(Device));
    EXPECT_EQ(applied.ConnectedClientId, std::nullopt);
    // The message has no such field, and the flag of the stored profile is not carried over. The
    // device name, in contrast, stays the local one and not the name the game sent.
    EXPECT_FALSE(applied.IsEnabled);
    EXPECT_EQ(applied.Amplification, 6);
    EXPECT_EQ(applied.NoiseSuppression, 12);
    EXPECT_EQ(applied.DelayInMillis, 150);
    EXPECT_EQ(applied.SampleRate, 22050);
    EXPECT_EQ(applied.Color, (Color32{0, 255, 127, 255}));
    // The old profile object is untouched.
    EXPECT_TRUE(storedProfile->IsEnabled);
    EXPECT_EQ(storedProfile->DelayInMillis, 300);
    EXPECT_EQ(logs.WithPrefix("Received new mic profile: {\"Name\":\"Game side name\",\"HexColor\":\"00ff7F\"").size(),
              1u);
    // The settings' detector choice does not reach the sender.
    EXPECT_EQ(sender->GetAudioSamplesAnalyzer(), detector);

    // A colour the parser refuses leaves the profile as it is, and the channel open.
    const auto appliedProfile = settings.MicProfile;
    const std::size_t errorsBefore = static_cast<std::size_t>(logs.Count(EConsoleLogType::Exception));
    connection->SendLine(R"({"HexColor":"12345","DelayInMillis":10,"MessageType":"MicProfile"})");
    ASSERT_TRUE(
        FramesUntil([&] { return static_cast<std::size_t>(logs.Count(EConsoleLogType::Exception)) > errorsBefore; }));
    // The line also held a valid delay of 10. The same pointer shows that a message is applied as
    // a whole or not at all.
    EXPECT_EQ(settings.MicProfile, appliedProfile);
    EXPECT_TRUE(manager->IsConnected());
}

// Needs neither a connection nor a running recording: setting a profile on the recorder is enough
// to give the sender a detector for the new rate.
TEST_F(ClientSideMicDataSenderTest, TheDetectorIsRecreatedForEachNewSampleRate) {
    StartScreen();
    const DywaAudioSamplesAnalyzer* first = sender->GetAudioSamplesAnalyzer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PitchTracker().SampleRateHz(), SampleRate);

    auto profile = std::make_shared<MicProfile>(*settings.MicProfile);
    profile->SampleRate = 22050;
    recorder->SetMicProfile(profile);
    // The detector is fetched again instead of using first, which may point to an object that no
    // longer exists after the change.
    ASSERT_NE(sender->GetAudioSamplesAnalyzer(), nullptr);
    EXPECT_EQ(sender->GetAudioSamplesAnalyzer()->PitchTracker().SampleRateHz(), 22050);
}

TEST_F(ClientSideMicDataSenderTest, AMicProfileFromTheGameRestartsTheRecordingOnlyForANewEffectiveSampleRate) {
    withMicProfileFollower = true;
    Connect();
    StartRecordingFromGame();
    ASSERT_EQ(microphone.GetStartCalls().size(), 1u);

    // sampleRate is what the game sends, expectedFinalSampleRate what the recorder ends up using.
    // restarts says whether the microphone must be started once more.
    struct Row {
        const char* name;
        std::string hexColor;
        int amplification;
        int noiseSuppression;
        int delayInMillis;
        int sampleRate;
        bool restarts;
        int expectedFinalSampleRate;
    };
    // The rows build on each other, so their order matters: whether a row restarts depends on the
    // rate the previous one left behind. The absurd rate restarts because it falls back from 22050
    // to 44100; the rows after it also end at 44100 and therefore change nothing.
    const std::vector<Row> rows = {
        {"delayOnly", "DC143C", 0, 5, 120, 0, false, 44100},
        {"gainNoiseAndColour", "00FF00", 6, 20, 120, 0, false, 44100},
        {"theRateTheDeviceGivesAnyway", "00FF00", 6, 20, 120, 44100, false, 44100},
        {"newRate", "00FF00", 6, 20, 120, 22050, true, 22050},
        {"delayOnlyAtTheNewRate", "00FF00", 6, 20, 80, 22050, false, 22050},
        // Rates from the game are outside input: an absurd one never becomes a buffer of that size.
        {"absurdRateGivesTheDevicesRate", "00FF00", 6, 20, 80, 2000000000, true, 44100},
        {"oneHertzGivesTheDevicesRate", "00FF00", 6, 20, 80, 1, false, 44100},
        {"tooHighForAVoiceGivesTheDevicesRate", "00FF00", 6, 20, 80, 384000, false, 44100},
        {"negativeRateLetsTheDeviceDecide", "00FF00", 6, 20, 80, -5, false, 44100},
    };
    for (const Row& row : rows) {
        const std::size_t startsBefore = microphone.GetStartCalls().size();
        const auto profileBefore = settings.MicProfile;
        connection->SendLine(R"({"Name":"Game mic","HexColor":")" + row.hexColor + R"(","Amplification":)" +
                             std::to_string(row.amplification) + R"(,"NoiseSuppression":)" +
                             std::to_string(row.noiseSuppression) + R"(,"DelayInMillis":)" +
                             std::to_string(row.delayInMillis) + R"(,"SampleRate":)" + std::to_string(row.sampleRate) +
                             R"(,"MessageType":"MicProfile"})");
        ASSERT_TRUE(FramesUntil([&] { return settings.MicProfile != profileBefore; })) << row.name;
        // The follower compares the profile once per frame.
        Frame();
        // One poll hands over a changed profile. The extra frame gives a wrong second restart the
        // chance to show up in the count below.
        Frame();

        EXPECT_EQ(settings.MicProfile->Name, std::optional<std::string>(Device)) << row.name;
        EXPECT_EQ(settings.MicProfile->DelayInMillis, row.delayInMillis) << row.name;
        EXPECT_EQ(microphone.GetStartCalls().size(), startsBefore + (row.restarts ? 1 : 0)) << row.name;
        EXPECT_TRUE(recorder->IsRecording().Value()) << row.name;
        EXPECT_EQ(recorder->FinalSampleRate().Value(), row.expectedFinalSampleRate) << row.name;
        EXPECT_EQ(sender->GetAudioSamplesAnalyzer()->PitchTracker().SampleRateHz(), row.expectedFinalSampleRate)
            << row.name;
    }
    EXPECT_EQ(microphone.GetStartCalls().back().sampleRateInHz, 44100);
    // The buffer has 44100 samples, one second at the final rate, and not the two billion that one
    // row asked for.
    EXPECT_EQ(recorder->MicSamples().size(), 44100u);
}

TEST_F(ClientSideMicDataSenderTest, APositionCountsFromWhenItArrivedNotFromWhenAFrameHandledIt) {
    Connect();
    // GIVEN a position the channel read 25 ms before the frame that handles it
    auto position = std::make_shared<PositionInSongDto>(300, 0, 10000);
    // Stamped by hand and pushed straight into the message stream, because a line sent through the
    // socket would get the clock's current time, T.
    position->UnixTimeInMillisWhenReceived = T - 25;
    manager->GetConnectedServerHandler()->ReceivedMessageStream().OnNext(position);
    ASSERT_TRUE(FramesUntil([&] { return sender->GetSongPositionEstimator().HasPositionInSong(); }));
    // THEN the estimate starts at its arrival: 25 ms further into the song by now
    EXPECT_EQ(sender->GetSongPositionEstimator().GetBestPositionInSongData(), PositionInSongData(10000, T - 25));
    // 10000 + (T - (T - 25)) = 10025. Counting from the handling frame would give 10000 and shift
    // each beat by the time the message waited.
    EXPECT_DOUBLE_EQ(sender->GetSongPositionEstimator().GetEstimatedPositionInSongInMillis(T), 10025);
}
