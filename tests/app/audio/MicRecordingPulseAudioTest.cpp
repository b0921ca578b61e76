// Recording from a real PulseAudio source: a private server whose pipe source "VirtualMic" hears a
// tone fed by the test, recorded through Qt Multimedia by the recorder and tracked continuously.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ConsoleLogRecorder.h"
#include "app/audio/AudioOutputSourceComponent.h"
#include "app/audio/MicPitchTrackerComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/common/SceneObjectUtils.h"
#include "app/scenes/MainScreen.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/QtMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "support/AppRunFixture.h"
#include "support/PulseAudioToneTest.h"
#include "support/PrivatePulseAudio.h"
#include "support/ToneAnalysis.h"

using namespace vocarix;
using AudioLogRecorder = vocarix::test::ConsoleLogRecorder;
using vocarix::testing::PrivatePulseAudio;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double ToneInHz = vocarix::testing::PulseAudioToneTest::ToneInHz;
constexpr float ToneAmplitude = vocarix::testing::PulseAudioToneTest::ToneAmplitude;
constexpr int ToneMidiNote = 69;
// Generous: the deadline only keeps a broken capture from hanging the test.
constexpr auto Patience = std::chrono::seconds(20);

// Runs frames at about 30 per second until the condition holds; false at the deadline.
bool RunFramesUntil(const std::function<void()>& frame, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + Patience;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
        frame();
    }
    return true;
}

std::vector<int> Notes(const std::vector<std::optional<PitchEvent>>& pitchEvents, std::size_t newest) {
    std::vector<int> notes;
    for (std::size_t i = pitchEvents.size() > newest ? pitchEvents.size() - newest : 0; i < pitchEvents.size(); ++i) {
        notes.push_back(pitchEvents[i] ? pitchEvents[i]->MidiNote() : -1);
    }
    return notes;
}

// Collects the new samples of every recording event, as a consumer must: during the event.
class NewSampleCollector {
public:
    explicit NewSampleCollector(MicSampleRecorder& recorder)
        : subscription(recorder.RecordingEventStream().Subscribe([this](const RecordingEvent& event) {
              ++eventCount;
              const std::span<float> samples = event.MicSamples();
              samples_.insert(samples_.end(), samples.begin() + event.NewSamplesStartIndex(),
                              samples.begin() + event.NewSamplesEndIndex());
          })) {}

    int EventCount() const { return eventCount; }
    const std::vector<float>& Samples() const { return samples_; }
    void Clear() {
        eventCount = 0;
        samples_.clear();
    }

private:
    int eventCount = 0;
    std::vector<float> samples_;
    Subscription subscription;
};

void ExpectTone(const std::vector<float>& samples, int sampleRate) {
    ASSERT_GE(samples.size(), static_cast<std::size_t>(sampleRate / 2));
    EXPECT_NEAR(vocarix::testing::ZeroCrossingFrequencyInHz(samples, sampleRate), ToneInHz, 2.0);
    EXPECT_NEAR(vocarix::testing::RootMeanSquare(samples), ToneAmplitude / std::sqrt(2.0), 0.05);
    EXPECT_GT(vocarix::testing::ToneToOffToneRatio(samples, sampleRate, ToneInHz), 1000.0);
}

using MicRecordingPulseAudioTest = vocarix::testing::PulseAudioToneTest;

class MainScreenRecordingTest : public test::AppRunFixture {
protected:
    void SetUp() override {
        test::AppRunFixture::SetUp();
        if (!IsInIsolatedNetwork()) {
            GTEST_SKIP() << "run inside tools/in-isolated-net.sh (the main screen broadcasts)";
        }
        try {
            pulse = &PrivatePulseAudio::Shared();
        } catch (const std::exception& error) {
            FAIL() << "no private PulseAudio server: " << error.what();
        }
        pulse->FeedTone(ToneInHz, ToneAmplitude);
    }
    void TearDown() override {
        SceneManager::Instance().Shutdown();
        if (pulse) {
            pulse->StopFeeding();
        }
        test::AppRunFixture::TearDown();
    }

    static void RunFrame() {
        MainThreadDispatcher::Drain();
        FrameValueObservers::PollAll();
        SceneManager::Instance().Update();
    }

    PrivatePulseAudio* pulse = nullptr;
};

}  // namespace

TEST_F(MicRecordingPulseAudioTest, RecorderPublishesTheFedToneAndTheTrackerReportsItsNote) {
    // GIVEN the recorder's scene object on the real microphone capture
    QtMicrophone microphone;
    Settings settings;
    SceneObject object{"MicSampleRecorder"};
    object.AddComponent<AudioOutputSourceComponent>();
    MicSampleRecorder& recorder = object.AddComponent<MicSampleRecorder>();
    MicPitchTrackerComponent& tracker = object.AddComponent<MicPitchTrackerComponent>();
    std::shared_ptr<Injector> injector = Injector::Create();
    injector->BindAs<IMicrophone>(&microphone);
    injector->BindAs<ISettings>(&settings);
    injector->Inject(recorder);
    injector->Inject(tracker);
    NewSampleCollector collector(recorder);
    std::vector<std::optional<PitchEvent>> pitchEvents;
    Subscription pitchSubscription = tracker.PitchEventStream().Subscribe(
        [&](const std::optional<PitchEvent>& pitchEvent) { pitchEvents.push_back(pitchEvent); });
    AudioLogRecorder log;

    // WHEN it records the pipe source for a while
    recorder.SetMicProfile(std::make_shared<MicProfile>("VirtualMic", std::nullopt));
    ASSERT_EQ(recorder.FinalSampleRate().Value(), 44100);
    recorder.StartRecording();
    ASSERT_TRUE(recorder.IsRecording().Value()) << pulse->ReadServerLog();
    EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "Starting recording with 'VirtualMic' at 44100 Hz"));
    const auto frame = [&] {
        recorder.Update();
        tracker.Update();
    };
    // The first frames may still see the silence before the capture's first samples.
    ASSERT_TRUE(RunFramesUntil(frame, [&] { return collector.EventCount() >= 5; }));
    collector.Clear();
    pitchEvents.clear();
    ASSERT_TRUE(RunFramesUntil(frame, [&] { return collector.Samples().size() >= 44100 && pitchEvents.size() >= 10; }));

    // THEN the new samples of the events carry the tone, and the tracker names its note
    ExpectTone(collector.Samples(), 44100);
    EXPECT_EQ(Notes(pitchEvents, 8), std::vector<int>(8, ToneMidiNote));

    // WHEN monitoring is switched on THEN the capture plays on the output (the server's null sink)
    const AudioOutputSourceComponent& outputSource = *object.GetComponent<AudioOutputSourceComponent>();
    ASSERT_NE(outputSource.GetClip(), nullptr);
    EXPECT_EQ(outputSource.GetClip()->GetFrequencyInHz(), 44100);
    recorder.SetPlayRecordedAudio(true);
    int frames = 0;
    ASSERT_TRUE(RunFramesUntil(frame, [&] { return outputSource.IsPlaying() && ++frames > 5; }));
    recorder.SetPlayRecordedAudio(false);
    frame();
    EXPECT_FALSE(outputSource.IsPlaying());

    recorder.StopRecording();
    EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "Stopping recording with 'VirtualMic'"));
}

TEST_F(MainScreenRecordingTest, MainScreenRecordsTheFirstDeviceAndFollowsTheProfilesRate) {
    // GIVEN the main screen, loaded with a fresh data folder
    AudioLogRecorder log;
    SceneManager::Instance().LoadScreen(MainScreen::Create());
    RunFrame();
    Settings& settings = SettingsManager::GetSettings();
    MicSampleRecorder* recorder = SceneObjectUtils::FindObjectOfType<MicSampleRecorder>(false);
    MicPitchTrackerComponent* tracker = SceneObjectUtils::FindObjectOfType<MicPitchTrackerComponent>(false);
    ASSERT_NE(recorder, nullptr);
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(recorder->GetSceneObject().GetComponent<AudioOutputSourceComponent>(), nullptr);

    // THEN the settings name the first capture device and the recorder has their profile
    ASSERT_EQ(settings.MicProfile->Name, "VirtualMic");
    EXPECT_EQ(recorder->GetMicProfile(), settings.MicProfile);
    EXPECT_EQ(recorder->FinalSampleRate().Value(), 44100);

    // WHEN recording starts THEN the tracker reports the tone's note
    std::vector<std::optional<PitchEvent>> pitchEvents;
    Subscription pitchSubscription = tracker->PitchEventStream().Subscribe(
        [&](const std::optional<PitchEvent>& pitchEvent) { pitchEvents.push_back(pitchEvent); });
    recorder->StartRecording();
    ASSERT_TRUE(recorder->IsRecording().Value());
    ASSERT_TRUE(RunFramesUntil(RunFrame, [&] { return pitchEvents.size() >= 12; }));
    EXPECT_EQ(Notes(pitchEvents, 6), std::vector<int>(6, ToneMidiNote));

    // WHEN the game changes only the delay THEN the recording goes on undisturbed
    auto delayed = std::make_shared<MicProfile>(*settings.MicProfile);
    delayed->DelayInMillis = 120;
    settings.MicProfile = delayed;
    RunFrame();
    EXPECT_TRUE(log.WithPrefix(EConsoleLogType::Log, "Stopping recording").empty());

    // WHEN it asks for another sample rate THEN the recording restarts at it and the note is still found
    auto resampled = std::make_shared<MicProfile>(*settings.MicProfile);
    resampled->SampleRate = 22050;
    settings.MicProfile = resampled;
    RunFrame();
    EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "Stopping recording with 'VirtualMic'"));
    EXPECT_TRUE(log.Contains(EConsoleLogType::Log, "Starting recording with 'VirtualMic' at 22050 Hz"));
    ASSERT_TRUE(recorder->IsRecording().Value());
    EXPECT_EQ(recorder->MicSamples().size(), 22050u);
    pitchEvents.clear();
    ASSERT_TRUE(RunFramesUntil(RunFrame, [&] { return pitchEvents.size() >= 10; }));
    EXPECT_EQ(Notes(pitchEvents, 6), std::vector<int>(6, ToneMidiNote));
}
