#include "app/scenes/MicProfileFollower.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ConsoleLogRecorder.h"
#include "app/audio/AudioOutputSourceComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/settings/Settings.h"
#include "engine/audio/ScriptedMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneObject.h"

using namespace vocarix;
using AudioLogRecorder = vocarix::test::ConsoleLogRecorder;

namespace {

// The settings' profile followed into a recorder; the scripted microphone lists "Mic A", which
// records at up to 48000 Hz, and "Mic B", which records at any rate.
class MicProfileFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        microphone.AddDevice("Mic A", 0, 48000);
        microphone.AddDevice("Mic B", 0, 0);
        microphone.SetSamplesOnStart({0.0f});
        injector->BindAs<IMicrophone>(&microphone);
        injector->Bind(&settings);
    }

    void Wire() {
        injector->Inject(recorder);
        injector->Inject(follower);
    }

    // Replaces the settings' profile by a copy changed by `change`.
    void ReplaceProfile(const std::function<void(MicProfile&)>& change) {
        auto replaced = std::make_shared<MicProfile>(*settings.MicProfile);
        change(*replaced);
        settings.MicProfile = replaced;
    }

    AudioLogRecorder log;
    ScriptedMicrophone microphone;
    Settings settings;
    SceneObject object{"MicSampleRecorder"};
    AudioOutputSourceComponent& outputSource = object.AddComponent<AudioOutputSourceComponent>();
    MicSampleRecorder& recorder = object.AddComponent<MicSampleRecorder>();
    MicProfileFollower& follower = object.AddComponent<MicProfileFollower>(recorder);
    std::shared_ptr<Injector> injector = Injector::Create();
};

}  // namespace

TEST_F(MicProfileFollowerTest, AMissingStoredDeviceBecomesTheFirstDeviceAtTheEndOfTheWiring) {
    struct Row {
        std::optional<std::string> storedName;
        bool withDevices;
        std::string expectedName;
        bool replaced;
    };
    const std::vector<Row> rows = {
        {std::nullopt, true, "Mic A", true}, {"", true, "Mic A", true}, {"Gone", true, "Mic A", true},
        {"Mic B", true, "Mic B", false},     {"Gone", false, "", true},
    };
    for (const Row& row : rows) {
        Settings rowSettings;
        rowSettings.MicProfile->Name = row.storedName;
        rowSettings.MicProfile->DelayInMillis = 123;
        const MicProfile* before = rowSettings.MicProfile.get();
        ScriptedMicrophone rowMicrophone;
        if (row.withDevices) {
            rowMicrophone.AddDevice("Mic A");
            rowMicrophone.AddDevice("Mic B");
        }

        MicProfileFollower::SelectDefaultRecordingDevice(rowSettings, rowMicrophone);

        EXPECT_EQ(rowSettings.MicProfile->Name, row.expectedName) << row.storedName.value_or("(none)");
        EXPECT_EQ(rowSettings.MicProfile.get() != before, row.replaced) << row.storedName.value_or("(none)");
        EXPECT_EQ(rowSettings.MicProfile->DelayInMillis, 123);
    }

    Settings withoutProfile;
    withoutProfile.MicProfile = nullptr;
    MicProfileFollower::SelectDefaultRecordingDevice(withoutProfile, microphone);
    ASSERT_NE(withoutProfile.MicProfile, nullptr);
    EXPECT_EQ(withoutProfile.MicProfile->Name, "Mic A");
}

TEST_F(MicProfileFollowerTest, RestartsTheRecordingOnlyForAnotherDeviceOrRate) {
    // GIVEN a stored profile of a device that is gone, wired and checked in the first frame
    settings.MicProfile->Name = "Gone";
    Wire();
    EXPECT_EQ(settings.MicProfile->Name, "Mic A");
    EXPECT_EQ(recorder.GetMicProfile(), nullptr);
    FrameValueObservers::PollAll();
    ASSERT_EQ(recorder.GetMicProfile(), settings.MicProfile);
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 48000);
    recorder.StartRecording();
    ASSERT_TRUE(recorder.IsRecording().Value());
    const std::shared_ptr<const MicProfile> recorded = recorder.GetMicProfile();

    // WHEN only values the analysis reads change, or the rate changes to the one recorded anyway
    const std::vector<std::function<void(MicProfile&)>> harmless = {
        [](MicProfile& profile) { profile.DelayInMillis = 150; },
        [](MicProfile& profile) { profile.Amplification = 12; },
        [](MicProfile& profile) { profile.NoiseSuppression = 20; },
        [](MicProfile& profile) {
            profile.Color = Color32{1, 2, 3, 255};
        },
        [](MicProfile& profile) { profile.SampleRate = 48000; },
    };
    for (const auto& change : harmless) {
        ReplaceProfile(change);
        FrameValueObservers::PollAll();
    }
    // THEN the recording runs on undisturbed
    EXPECT_EQ(microphone.GetStartCalls().size(), 1u);
    EXPECT_TRUE(recorder.IsRecording().Value());
    EXPECT_EQ(recorder.GetMicProfile(), recorded);

    // WHEN the rate changes to one that gives another capture rate THEN the recording restarts at it
    ReplaceProfile([](MicProfile& profile) { profile.SampleRate = 22050; });
    FrameValueObservers::PollAll();
    ASSERT_EQ(microphone.GetStartCalls().size(), 2u);
    EXPECT_EQ(microphone.GetStartCalls()[1].sampleRateInHz, 22050);
    EXPECT_EQ(recorder.GetMicProfile(), settings.MicProfile);

    // WHEN another device is chosen THEN the recording moves to it, at the rate of the profile
    settings.SetMicProfileName("Mic B");
    FrameValueObservers::PollAll();
    ASSERT_EQ(microphone.GetStartCalls().size(), 3u);
    EXPECT_EQ(microphone.GetStartCalls()[2].deviceName, "Mic B");
    EXPECT_EQ(microphone.GetStartCalls()[2].sampleRateInHz, 22050);
    EXPECT_TRUE(recorder.IsRecording().Value());

    // A frame without a replacement hands nothing over.
    FrameValueObservers::PollAll();
    EXPECT_EQ(microphone.GetStartCalls().size(), 3u);
}

TEST_F(MicProfileFollowerTest, NoDeviceLeavesARecorderThatRefusesToRecord) {
    ScriptedMicrophone empty;
    injector->BindAs<IMicrophone>(&empty);
    Wire();
    FrameValueObservers::PollAll();

    EXPECT_EQ(settings.MicProfile->Name, "");
    EXPECT_EQ(recorder.GetMicProfile(), settings.MicProfile);
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 0);
    recorder.StartRecording();
    EXPECT_FALSE(recorder.IsRecording().Value());
    EXPECT_TRUE(log.Contains(EConsoleLogType::Warning, "Did not find mic ''. Available mic devices: []"));
}
