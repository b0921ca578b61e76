/*
 * Runs a microphone without audio hardware, where the test decides which devices exist, which
 * samples arrive and when a start fails. Start hands out a clip shared with the caller, Push
 * writes into the clip of the running capture, and GetPosition tells where the next sample goes.
 * Writing wraps at the end of the clip, so the position and the total of written samples drift
 * apart. A capture stops through End or through removing its device, and both leave the position
 * at 0.
 */
#include "engine/audio/ScriptedMicrophone.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vocarix;

TEST(ScriptedMicrophoneTest, ListsItsDevicesWithTheirRatesAndKnowsNoOthers) {
    ScriptedMicrophone microphone;
    microphone.AddDevice("Built-in", 16000, 16000);
    microphone.AddDevice("Headset", 8000, 48000);

    EXPECT_EQ(microphone.GetDevices(), (std::vector<std::string>{"Built-in", "Headset"}));
    int minRate = -1;
    int maxRate = -1;
    EXPECT_TRUE(microphone.GetDeviceCaps("Headset", minRate, maxRate));
    EXPECT_EQ(minRate, 8000);
    EXPECT_EQ(maxRate, 48000);
    // Both rates still hold the Headset values here, so the zeros below show that a failed lookup
    // overwrites them.
    EXPECT_FALSE(microphone.GetDeviceCaps("Missing", minRate, maxRate));
    EXPECT_EQ(minRate, 0);
    EXPECT_EQ(maxRate, 0);

    try {
        microphone.Start("Missing", true, 1, 44100);
        FAIL() << "started an unknown device";
    } catch (const MicrophoneException& error) {
        EXPECT_STREQ(error.what(), "Did not find microphone 'Missing'. Available microphones: [Built-in,Headset]");
    }
    EXPECT_FALSE(microphone.IsRecording("Missing"));
    EXPECT_EQ(microphone.GetPosition("Missing"), 0);
}

TEST(ScriptedMicrophoneTest, PushedSamplesFillTheLoopingClipOfTheRunningCapture) {
    ScriptedMicrophone microphone;
    microphone.AddDevice("Mic");
    microphone.SetSamplesOnStart({0.5f, 0.25f});

    std::shared_ptr<AudioClip> clip = microphone.Start("Mic", true, 1, 22050);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetLengthInSamples(), 22050);
    EXPECT_EQ(clip->GetFrequencyInHz(), 22050);
    EXPECT_TRUE(microphone.IsRecording("Mic"));
    EXPECT_EQ(microphone.GetPosition("Mic"), 2);

    // The two samples from the start plus 22049 make 22051, one more than the clip holds, so the
    // position wraps to 1 and sample 0 is overwritten.
    microphone.Push("Mic", std::vector<float>(22049, 0.125f));
    EXPECT_EQ(microphone.GetPosition("Mic"), 1);
    std::vector<float> newest(2);
    // The offset is 1 - 2 = -1, so the read must wrap: it takes the last sample of the clip, then
    // sample 0.
    clip->CopySamples(microphone.GetPosition("Mic") - 2, newest);
    EXPECT_EQ(newest, (std::vector<float>{0.125f, 0.125f}));
    ASSERT_EQ(microphone.GetStartCalls().size(), 1u);
    EXPECT_EQ(microphone.GetStartCalls()[0].sampleRateInHz, 22050);
    EXPECT_TRUE(microphone.GetStartCalls()[0].loop);

    microphone.End("Mic");
    EXPECT_FALSE(microphone.IsRecording("Mic"));
    EXPECT_EQ(microphone.GetPosition("Mic"), 0);
    // With no capture running the ten samples are dropped, and the total stays at 2 + 22049 =
    // 22051.
    microphone.Push("Mic", std::vector<float>(10, 1.0f));
    EXPECT_EQ(clip->GetWrittenSampleCount(), 22051);
    EXPECT_EQ(microphone.GetEndCalls(), std::vector<std::string>{"Mic"});
}

TEST(ScriptedMicrophoneTest, RefusesAbsurdRatesAndLengthsAndScriptedFailures) {
    ScriptedMicrophone microphone;
    // A range of 0 to 0 sets no limit: this device accepts 44100 at the end, while the narrow one
    // refuses it.
    microphone.AddDevice("Mic", 0, 0);
    microphone.AddDevice("Narrow", 8000, 16000);

    EXPECT_THROW(microphone.Start("Mic", true, 1, 0), MicrophoneException);
    EXPECT_THROW(microphone.Start("Mic", true, 1, -44100), MicrophoneException);
    EXPECT_THROW(microphone.Start("Mic", true, 1, 2'000'000'000), MicrophoneException);
    EXPECT_THROW(microphone.Start("Mic", true, 0, 44100), MicrophoneException);
    EXPECT_THROW(microphone.Start("Mic", true, 100'000, 44100), MicrophoneException);
    EXPECT_THROW(microphone.Start("Narrow", true, 1, 44100), MicrophoneException);
    EXPECT_FALSE(microphone.IsRecording("Mic"));

    microphone.FailNextStart("device busy");
    EXPECT_THROW(microphone.Start("Mic", true, 1, 44100), MicrophoneException);
    // The scripted failure was used up by the call before, so the same arguments now succeed.
    EXPECT_TRUE(microphone.Start("Mic", true, 1, 44100));
}

TEST(ScriptedMicrophoneTest, AnUnpluggedDeviceEndsItsCapture) {
    ScriptedMicrophone microphone;
    microphone.AddDevice("Headset");
    microphone.Start("Headset", true, 1, 44100);

    microphone.RemoveDevice("Headset");

    EXPECT_FALSE(microphone.IsRecording("Headset"));
    EXPECT_TRUE(microphone.GetDevices().empty());
}
