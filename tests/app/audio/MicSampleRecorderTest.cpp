/*
 * Drives the recorder frame by frame against a microphone whose samples the test pushes, so the
 * timing is under the test's control. The fixture wires the two together and collects what the
 * recorder publishes: events with sample ranges, and the recording going on and off. A typical
 * test applies a profile, starts the recording, pushes samples, calls Update by hand and compares
 * the events with the shared one-second buffer. The profile has to come before the start, since a
 * recorder without one refuses. Ring arithmetic and the choice of sample rate are static
 * functions, checked without a scene object.
 */
#include "app/audio/MicSampleRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioOutputSourceComponent.h"
#include "support/ConsoleLogRecorder.h"
#include "engine/audio/ScriptedMicrophone.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneObject.h"

using namespace vocarix;
using AudioLogRecorder = vocarix::test::ConsoleLogRecorder;

namespace {

struct SeenEvent {
    int startIndex;
    int endIndex;
    // Last index minus first index: the range 43900 to 44099 holds 200 samples and gives 199 here,
    // and a single new sample gives 0.
    int newSampleCount;
    // Only compared with the recorder's own buffer, to prove that the event shares it. The samples
    // are not copied, so a later Update changes what the pointer shows.
    const float* buffer;
    std::size_t bufferLength;
};

// A rate of 0 leaves the choice to the device. A client id marks the profile as one of a connected
// client, which the recorder refuses to record itself.
std::shared_ptr<const MicProfile> Profile(const std::string& name, int sampleRate = 0,
                                          std::optional<std::string> connectedClientId = std::nullopt) {
    auto profile = std::make_shared<MicProfile>(name, std::move(connectedClientId));
    profile->SampleRate = sampleRate;
    return profile;
}

// Holds for an empty vector too, so a test that cares about the buffer's length has to check the
// size as well.
bool AllZero(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float sample) { return sample == 0.0f; });
}

// A recorder on a scene object with an audio output source, wired to a scripted microphone with two
// devices: "Mic A" records from 8000 to 48000 Hz, "Mic B" at any rate (it reports 0 and 0).
class MicSampleRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        microphone.AddDevice("Mic A", 8000, 48000);
        microphone.AddDevice("Mic B", 0, 0);
        // A microphone that is already delivering: the first sample is there when the capture starts.
        microphone.SetSamplesOnStart({0.5f});
        injector->BindAs<IMicrophone>(&microphone);
        injector->Inject(recorder);
        eventSubscription = recorder.RecordingEventStream().Subscribe([this](const RecordingEvent& event) {
            events.push_back({event.NewSamplesStartIndex(), event.NewSamplesEndIndex(), event.NewSampleCount(),
                              event.MicSamples().data(), event.MicSamples().size()});
        });
        recordingSubscription =
            recorder.IsRecording().Subscribe([this](bool isRecording) { recordingStates.push_back(isRecording); });
        // Drops whatever the subscription may have delivered at once, so a test sees just the
        // changes it causes: a plain start gives {true}.
        recordingStates.clear();
    }

    // The value tells later which push a sample came from. The write position moves on by count
    // and wraps at the end of the clip.
    void Push(const std::string& device, std::size_t count, float value) {
        std::vector<float> samples(count, value);
        microphone.Push(device, samples);
    }

    AudioLogRecorder log;
    ScriptedMicrophone microphone;
    // Has to stand before the two references below, whose initializers add the components to it.
    SceneObject object{"MicSampleRecorder"};
    AudioOutputSourceComponent& outputSource = object.AddComponent<AudioOutputSourceComponent>();
    MicSampleRecorder& recorder = object.AddComponent<MicSampleRecorder>();
    std::shared_ptr<Injector> injector = Injector::Create();
    std::vector<SeenEvent> events;
    std::vector<bool> recordingStates;
    // The callbacks write into the two vectors above. Members are destroyed in reverse order, so
    // the subscriptions go before the vectors they fill.
    Subscription eventSubscription;
    Subscription recordingSubscription;
};

}  // namespace

// The count is the way forward round the ring from the old write position to the new one. From
// 44000 to 100 in 44100 that is 100 samples up to the end plus 100 from the start, so 200.
TEST(MicSampleRecorderRulesTest, NewSampleCountInTheRing) {
    struct Row {
        int last;
        int current;
        int length;
        int expected;
    };
    for (const Row& row : std::vector<Row>{
             {44000, 100, 44100, 200},  // wrapped around the end
             {100, 300, 44100, 200},
             {0, 1, 44100, 1},
             {5, 5, 10, 10},  // unchanged reads as a full turn; the recorder never asks for it
             {9, 0, 10, 1},
         }) {
        EXPECT_EQ(MicSampleRecorder::GetNewSampleCountInCircularBuffer(row.last, row.current, row.length), row.expected)
            << row.last << " -> " << row.current;
    }
}

// A target between 8000 and 192000 is used unchanged. With 0 or a negative target the device's
// upper rate decides, but at least 44100: Narrowband ends at 16000 and still gives 44100, while
// Studio gives its 96000. Any other target is dropped with a warning and the device's rate is used
// in its place.
TEST(MicSampleRecorderRulesTest, FinalSampleRateFromProfileOrDevice) {
    ScriptedMicrophone microphone;
    microphone.AddDevice("Any", 0, 0);
    microphone.AddDevice("Narrowband", 8000, 16000);
    microphone.AddDevice("Studio", 8000, 96000);
    microphone.AddDevice("Broken", 0, -5);
    microphone.AddDevice("Boastful", 0, 1'000'000'000);
    struct Row {
        std::string device;
        int target;
        int expected;
        bool warns;
    };
    const std::vector<Row> rows = {
        {"Any", 0, 44100, false},
        {"Narrowband", 0, 44100, false},
        {"Studio", 0, 96000, false},
        {"Studio", -1, 96000, false},
        {"Unknown", 0, 44100, false},
        // A requested rate is taken as it is, whatever the device reports.
        {"Narrowband", 22050, 22050, false},
        {"Studio", 192000, 192000, false},
        // Gigantic requests and absurd device reports must not become a buffer of that size.
        {"Studio", std::numeric_limits<int>::max(), 96000, true},
        {"Any", 384001, 44100, true},
        // Rates pitch detection cannot use (a voice needs 8000 to 192000 Hz) give the device's rate.
        {"Studio", 8000, 8000, false},
        {"Studio", 7999, 96000, true},
        {"Studio", 1, 96000, true},
        {"Studio", 192001, 96000, true},
        {"Any", 384000, 44100, true},
        {"Broken", 0, 44100, true},
        {"Boastful", 0, 44100, true},
    };
    for (const Row& row : rows) {
        AudioLogRecorder log;
        EXPECT_EQ(MicSampleRecorder::GetFinalSampleRate(microphone, row.device, row.target), row.expected)
            << row.device << " " << row.target;
        EXPECT_EQ(log.WithPrefix(EConsoleLogType::Warning, "").size(), row.warns ? 1u : 0u)
            << row.device << " " << row.target;
    }
    EXPECT_EQ(MicSampleRecorder::GetMaxSampleRate(0), 44100);
    EXPECT_EQ(MicSampleRecorder::GetMaxSampleRate(16000), 44100);
    EXPECT_EQ(MicSampleRecorder::GetMaxSampleRate(48000), 48000);
}

TEST_F(MicSampleRecorderTest, AppliedProfileDecidesRateAndBuffer) {
    EXPECT_EQ(recorder.MicSamples().size(), 44100u);
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 0);

    recorder.SetMicProfile(Profile("Mic A"));
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 48000);
    // The buffer holds one second, so its length equals the rate: 48000 Hz gives 48000 samples.
    EXPECT_EQ(recorder.MicSamples().size(), 48000u);

    recorder.SetMicProfile(Profile("Mic A", 22050));
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 22050);
    EXPECT_EQ(recorder.MicSamples().size(), 22050u);

    // Profiles that cannot be recorded here are stored but keep rate and buffer.
    for (const auto& profile : {Profile("", 8000), Profile("Mic B", 8000, "client-1")}) {
        // The requested 8000 would be a usable rate. Rate and length staying at 22050 therefore
        // show that the empty name and the client id are what holds these profiles back.
        recorder.SetMicProfile(profile);
        EXPECT_EQ(recorder.GetMicProfile(), profile);
        EXPECT_EQ(recorder.FinalSampleRate().Value(), 22050);
        EXPECT_EQ(recorder.MicSamples().size(), 22050u);
    }
    recorder.SetMicProfile(nullptr);
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 22050);
    EXPECT_TRUE(microphone.GetStartCalls().empty());
}

TEST_F(MicSampleRecorderTest, StartsALoopingOneSecondCaptureAndHandsItToTheOutputSource) {
    recorder.SetMicProfile(Profile("Mic A"));
    recorder.StartRecording();

    ASSERT_TRUE(recorder.IsRecording().Value());
    EXPECT_EQ(recordingStates, std::vector<bool>({true}));
    ASSERT_EQ(microphone.GetStartCalls().size(), 1u);
    const ScriptedMicrophone::StartCall call = microphone.GetStartCalls()[0];
    EXPECT_EQ(call.deviceName, "Mic A");
    EXPECT_TRUE(call.loop);
    EXPECT_EQ(call.lengthInSeconds, 1);
    EXPECT_EQ(call.sampleRateInHz, 48000);
    // Both sides have to be the same clip: the output source reads what the microphone writes.
    EXPECT_EQ(outputSource.GetClip(), microphone.GetClip("Mic A"));
    EXPECT_TRUE(outputSource.GetLoop());
    EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "Starting recording with 'Mic A' at 48000 Hz"));

    // Starting again while recording and stopping twice change nothing and log nothing more.
    log.Clear();
    recorder.StartRecording();
    EXPECT_EQ(microphone.GetStartCalls().size(), 1u);
    EXPECT_EQ(log.Count(), 0u);
    recorder.StopRecording();
    recorder.StopRecording();
    EXPECT_EQ(log.Entries(),
              std::vector<AudioLogRecorder::Entry>({{EConsoleLogType::Log, "Stopping recording with 'Mic A'"}}));
    EXPECT_EQ(microphone.GetEndCalls(), std::vector<std::string>({"Mic A"}));
    EXPECT_EQ(recordingStates, std::vector<bool>({true, false}));
}

TEST_F(MicSampleRecorderTest, BufferHoldsTheLastSecondInTimeOrderAcrossTheEndOfTheClip) {
    recorder.SetMicProfile(Profile("Mic B"));
    recorder.StartRecording();
    ASSERT_TRUE(recorder.IsRecording().Value());

    // GIVEN a capture whose write position stands at 44000 after the first frames
    recorder.Update();
    // 1 plus 43999 puts the position at 44000, 100 samples before the end of the clip.
    Push("Mic B", 43999, 0.25f);
    recorder.Update();
    ASSERT_EQ(microphone.GetPosition("Mic B"), 44000);
    events.clear();

    // WHEN 200 more samples arrive, which wrap around the end of the one-second clip
    std::vector<float> newest(200);
    // A rising ramp from 0.001 to 0.2 makes each new sample recognizable, so the checks below
    // notice a wrong order as well as a wrong place.
    for (std::size_t i = 0; i < newest.size(); ++i) {
        newest[i] = static_cast<float>(i + 1) / 1000.0f;
    }
    microphone.Push("Mic B", newest);
    ASSERT_EQ(microphone.GetPosition("Mic B"), 100);
    recorder.Update();

    // THEN one event names the 200 newest samples at the end of the shared buffer
    ASSERT_EQ(events.size(), 1u);
    // New samples sit at the end of the buffer wherever they lie in the clip: 44100 minus 200 is
    // 43900.
    EXPECT_EQ(events[0].startIndex, 43900);
    EXPECT_EQ(events[0].endIndex, 44099);
    EXPECT_EQ(events[0].newSampleCount, 199);
    EXPECT_EQ(events[0].buffer, recorder.MicSamples().data());
    EXPECT_EQ(events[0].bufferLength, 44100u);
    const std::vector<float>& samples = recorder.MicSamples();
    EXPECT_FLOAT_EQ(samples[44099], 0.2f);
    EXPECT_FLOAT_EQ(samples[43900], 0.001f);
    EXPECT_FLOAT_EQ(samples[43899], 0.25f);
    // The oldest sample still in the clip (written right after the first one) leads the buffer.
    EXPECT_FLOAT_EQ(samples[0], 0.25f);
}

TEST_F(MicSampleRecorderTest, PublishesOnlyInFramesWithNewSamples) {
    recorder.SetMicProfile(Profile("Mic B"));
    recorder.StartRecording();
    // The sample that came with the start is reported by the first Update, in the last place of
    // the buffer.
    recorder.Update();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].startIndex, 44099);
    EXPECT_EQ(events[0].newSampleCount, 0);

    recorder.Update();
    recorder.Update();
    EXPECT_EQ(events.size(), 1u);

    Push("Mic B", 735, 0.1f);
    recorder.Update();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].startIndex, 44100 - 735);
    EXPECT_EQ(events[1].endIndex, 44099);
    // The copy runs also in frames without new samples: the buffer keeps showing the last second.
    recorder.Update();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.MicSamples().back(), 0.1f);

    // An event for nothing is never published.
    recorder.NotifyListeners(0);
    recorder.NotifyListeners(-3);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(MicSampleRecorderTest, StopClearsTheBufferUntilTheNextStart) {
    recorder.SetMicProfile(Profile("Mic B"));
    recorder.StartRecording();
    Push("Mic B", 1000, 0.75f);
    recorder.Update();
    ASSERT_FALSE(AllZero(recorder.MicSamples()));

    recorder.StopRecording();
    EXPECT_TRUE(AllZero(recorder.MicSamples()));
    // A stopped recorder must leave the buffer alone here; copying the old clip again would bring
    // the samples back.
    recorder.Update();
    EXPECT_TRUE(AllZero(recorder.MicSamples()));
    EXPECT_EQ(recorder.MicSamples().size(), 44100u);
}

TEST_F(MicSampleRecorderTest, RefusesToStartWithoutAUsableProfileOrDevice) {
    // Without a profile the start is refused before the recording state changes, so observers are
    // told nothing.
    recorder.StartRecording();
    EXPECT_TRUE(log.Contains(EConsoleLogType::Error, "missing MicProfile"));
    EXPECT_TRUE(recordingStates.empty());

    recorder.SetMicProfile(Profile("Mic A", 0, "client-7"));
    recorder.StartRecording();
    EXPECT_TRUE(log.Contains(EConsoleLogType::Warning, "Cannot record mic samples using connected client"));
    EXPECT_TRUE(recordingStates.empty());

    // An unknown device: observers see the recording switch on and off again.
    recorder.SetMicProfile(Profile("Ghost"));
    recorder.StartRecording();
    EXPECT_EQ(recordingStates, std::vector<bool>({true, false}));
    EXPECT_TRUE(
        log.Contains(EConsoleLogType::Warning, "Did not find mic 'Ghost'. Available mic devices: [Mic A,Mic B]"));
    // The device list is checked before a capture is opened, so the unknown name does not reach
    // the microphone as a start call.
    EXPECT_TRUE(microphone.GetStartCalls().empty());
    EXPECT_FALSE(recorder.IsRecording().Value());
}

TEST_F(MicSampleRecorderTest, ARemoteProfileStopsTheRecordingAndKeepsTheRate) {
    recorder.SetMicProfile(Profile("Mic A"));
    recorder.StartRecording();
    Push("Mic A", 500, 0.5f);
    recorder.Update();

    // The remote profile arrives during a capture. It ends that capture and releases the device,
    // but its rate of 22050 is not taken over, so the cleared buffer keeps its 48000 samples.
    recorder.SetMicProfile(Profile("Mic A", 22050, "client-7"));

    EXPECT_FALSE(recorder.IsRecording().Value());
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 48000);
    EXPECT_EQ(recorder.MicSamples().size(), 48000u);
    EXPECT_TRUE(AllZero(recorder.MicSamples()));
    EXPECT_EQ(microphone.GetStartCalls().size(), 1u);
    EXPECT_EQ(microphone.GetEndCalls(), std::vector<std::string>({"Mic A"}));
}

TEST_F(MicSampleRecorderTest, ANewLocalProfileRestartsARunningRecordingWithItsDeviceAndRate) {
    recorder.SetMicProfile(Profile("Mic A"));
    recorder.StartRecording();

    // A change of device goes through a full stop and start: Mic A is ended, and observers see the
    // recording go off and on again.
    recorder.SetMicProfile(Profile("Mic B", 32000));

    EXPECT_TRUE(recorder.IsRecording().Value());
    ASSERT_EQ(microphone.GetStartCalls().size(), 2u);
    EXPECT_EQ(microphone.GetStartCalls()[1].deviceName, "Mic B");
    EXPECT_EQ(microphone.GetStartCalls()[1].sampleRateInHz, 32000);
    EXPECT_EQ(microphone.GetEndCalls(), std::vector<std::string>({"Mic A"}));
    EXPECT_EQ(recorder.MicSamples().size(), 32000u);
    EXPECT_EQ(recordingStates, std::vector<bool>({true, false, true}));
}

TEST_F(MicSampleRecorderTest, ARateTheDeviceRefusesFallsBackToTheDevicesRate) {
    // Mic A reports at most 48000 Hz, yet the requested 96000 is accepted for now, because a
    // target in the usable range is not compared with the device.
    recorder.SetMicProfile(Profile("Mic A", 96000));
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 96000);

    recorder.StartRecording();

    EXPECT_TRUE(recorder.IsRecording().Value());
    ASSERT_EQ(microphone.GetStartCalls().size(), 2u);
    EXPECT_EQ(microphone.GetStartCalls()[1].sampleRateInHz, 48000);
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 48000);
    EXPECT_EQ(recorder.MicSamples().size(), 48000u);
    const std::vector<std::string> warnings =
        log.WithPrefix(EConsoleLogType::Warning, "Recording with 'Mic A' at 96000 Hz failed: ");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].ends_with("Recording at the device's rate of 48000 Hz instead")) << warnings[0];

    // The buffer and the clip run over the same range again.
    Push("Mic A", 100, 0.5f);
    recorder.Update();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().endIndex, 47999);
}

TEST_F(MicSampleRecorderTest, ACaptureThatCannotStartLeavesTheRecordingOff) {
    recorder.SetMicProfile(Profile("Mic B"));
    // Has to come before the start it is meant to spoil. The profile names no rate, so the
    // recorder already asks for the device's rate and has no other one to fall back to.
    microphone.FailNextStart("the device is busy");

    recorder.StartRecording();

    EXPECT_FALSE(recorder.IsRecording().Value());
    EXPECT_EQ(recordingStates, std::vector<bool>({true, false}));
    EXPECT_TRUE(log.Contains(EConsoleLogType::Error, "Recording with 'Mic B' failed: the device is busy"));
}

TEST_F(MicSampleRecorderTest, AMicrophoneWithoutSamplesTakesTheEmergencyExitAndIsReleased) {
    // Replaces the fixture's single start sample with none, so the recorder's wait for the first
    // sample has to give up.
    microphone.SetSamplesOnStart({});
    recorder.SetMicProfile(Profile("Mic B"));

    recorder.StartRecording();

    EXPECT_FALSE(recorder.IsRecording().Value());
    EXPECT_EQ(recordingStates, std::vector<bool>({true, false}));
    EXPECT_TRUE(log.Contains(EConsoleLogType::Error,
                             "Microphone did not provide any samples. Took emergency exit out of busy waiting."));
    // The capture was opened before the wait, so giving up must also end it, or the device would
    // stay taken.
    EXPECT_EQ(microphone.GetEndCalls(), std::vector<std::string>({"Mic B"}));
    EXPECT_EQ(microphone.GetClip("Mic B"), nullptr);
}

TEST_F(MicSampleRecorderTest, AnUnpluggedDeviceEndsTheRecording) {
    recorder.SetMicProfile(Profile("Mic B"));
    recorder.StartRecording();
    recorder.Update();

    microphone.RemoveDevice("Mic B");
    recorder.Update();

    EXPECT_FALSE(recorder.IsRecording().Value());
    EXPECT_EQ(log.WithPrefix(EConsoleLogType::Warning, "Recording with 'Mic B' ended").size(), 1u);
    EXPECT_TRUE(AllZero(recorder.MicSamples()));
}

TEST_F(MicSampleRecorderTest, DisablingTheComponentStopsTheRecording) {
    recorder.SetMicProfile(Profile("Mic B"));
    recorder.StartRecording();

    // Called by hand, as the test does not run the scene; it has to release the device just as
    // StopRecording does.
    recorder.OnDisable();

    EXPECT_FALSE(recorder.IsRecording().Value());
    EXPECT_EQ(microphone.GetEndCalls(), std::vector<std::string>({"Mic B"}));
}

TEST_F(MicSampleRecorderTest, NewSamplesAreCountedFromTheStartOfEachCaptureAndNeverWrap) {
    recorder.SetMicProfile(Profile("Mic B"));
    recorder.StartRecording();
    recorder.Update();
    // The first capture ends with its position at 30001. Were that position kept for the second
    // capture, a move to 1000 would count as 15099 new samples.
    Push("Mic B", 30000, 0.25f);
    recorder.Update();
    recorder.StopRecording();

    // WHEN the recording starts again and 1000 samples arrive
    recorder.StartRecording();
    Push("Mic B", 999, 0.5f);
    events.clear();
    recorder.Update();
    // THEN these are the new ones (the capture's first sample included), not the old capture's
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].startIndex, 44100 - 1000);

    // WHEN a stall lets one and a half buffers arrive between two frames
    Push("Mic B", 66150, 0.75f);
    events.clear();
    recorder.Update();
    // THEN the whole buffer is new (the position alone would have wrapped to half a buffer)
    ASSERT_EQ(events.size(), 1u);
    // 66150 is one and a half times 44100. The position goes from 1000 to 67150 modulo 44100,
    // which is 23050, so it alone suggests 22050 new samples. The real count exceeds the buffer
    // and is limited to its 44100 places, hence the start index 0.
    EXPECT_EQ(events[0].startIndex, 0);
    EXPECT_EQ(events[0].endIndex, 44099);
}
