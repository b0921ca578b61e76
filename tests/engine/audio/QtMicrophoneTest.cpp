/*
 * Records from virtual PulseAudio sources through QtMicrophone and checks device listing, capture,
 * errors and unplugging. Start returns an AudioClip that the capture fills, while GetPosition and
 * IsRecording report on the device by its name. The tests watch the clip's written sample count to
 * tell whether a capture is running or has ended. Most waits go through WaitUntil, which runs the
 * Qt event loop; one test deliberately does without it. The last test checks the rate range
 * calculation alone, with no server.
 */
#include "engine/audio/QtMicrophone.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "support/PrivatePulseAudio.h"
#include "support/PulseAudioToneTest.h"
#include "support/ToneAnalysis.h"

using namespace vocarix;
using vocarix::testing::PrivatePulseAudio;

namespace {

using Clock = std::chrono::steady_clock;

// Generous: these waits only keep a broken capture from hanging the test.
constexpr auto Patience = std::chrono::seconds(15);

// Polls the condition while processing Qt events, and returns false once the timeout has passed.
// The condition is tested first, so one that already holds costs no wait.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = Patience) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every test here records the pipe source of the process's private PulseAudio server.
using QtMicrophoneTest = vocarix::testing::PulseAudioToneTest;

// Joins the tone fixture with a sample rate parameter, so each rate runs as a test of its own.
class QtMicrophoneRateTest : public QtMicrophoneTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_F(QtMicrophoneTest, ListsThePipeSourceWithItsOwnRateInsteadOfTheOpenRange) {
    QtMicrophone microphone;

    EXPECT_TRUE(Contains(microphone.GetDevices(), "VirtualMic"));
    int minRate = 0;
    int maxRate = 0;
    ASSERT_TRUE(microphone.GetDeviceCaps("VirtualMic", minRate, maxRate));
    EXPECT_EQ(minRate, 44100);
    EXPECT_EQ(maxRate, 44100);
}

TEST_P(QtMicrophoneRateTest, CapturesTheFedToneIntoALoopingOneSecondClip) {
    const int sampleRateInHz = GetParam();
    QtMicrophone microphone;

    std::shared_ptr<AudioClip> clip = microphone.Start("VirtualMic", true, 1, sampleRateInHz);

    ASSERT_TRUE(clip);
    // One second long, so the length in samples equals the rate.
    EXPECT_EQ(clip->GetLengthInSamples(), sampleRateInHz);
    EXPECT_EQ(clip->GetFrequencyInHz(), sampleRateInHz);
    // One and a half seconds: the clip has looped at least once.
    ASSERT_TRUE(WaitUntil([&] { return clip->GetWrittenSampleCount() > sampleRateInHz * 3 / 2; }))
        << "samples so far: " << clip->GetWrittenSampleCount();
    EXPECT_TRUE(microphone.IsRecording("VirtualMic"));
    // Taken once and reused below, as the capture goes on and the position keeps moving.
    const int position = microphone.GetPosition("VirtualMic");
    EXPECT_GE(position, 0);
    EXPECT_LT(position, sampleRateInHz);

    // The newest half second, as the recorder copies it: ending just before the write position.
    std::vector<float> newest(static_cast<std::size_t>(sampleRateInHz / 2));
    // The offset is negative when the position lies in the first half second. At 44100 Hz,
    // position 1000 gives 1000 - 22050 = -21050, which the looping clip reads as index 23050, so
    // the copy runs across the seam.
    clip->CopySamples(position - static_cast<int>(newest.size()), newest);
    EXPECT_NEAR(vocarix::testing::ZeroCrossingFrequencyInHz(newest, sampleRateInHz), ToneInHz, ToneInHz * 0.02);
    // The RMS of a sine is its amplitude divided by the square root of two.
    EXPECT_NEAR(vocarix::testing::RootMeanSquare(newest), ToneAmplitude / std::sqrt(2.0), 0.05);
    EXPECT_GT(vocarix::testing::ToneToOffToneRatio(newest, sampleRateInHz, ToneInHz), 100.0);

    microphone.End("VirtualMic");
    EXPECT_FALSE(microphone.IsRecording("VirtualMic"));
    EXPECT_EQ(microphone.GetPosition("VirtualMic"), 0);
    // End has to stop the writing itself and not just the reported state. A capture still running
    // would add about 8820 samples in the 200 ms below at 44100 Hz.
    const std::int64_t writtenAtEnd = clip->GetWrittenSampleCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(clip->GetWrittenSampleCount(), writtenAtEnd);
}

// The source runs at 44100 Hz, so the other two rates check that the clip comes at the requested
// rate with the pitch unchanged.
INSTANTIATE_TEST_SUITE_P(Rates, QtMicrophoneRateTest, ::testing::Values(44100, 22050, 48000));

// The recorder waits on the main thread for the first samples without running its event loop.
TEST_F(QtMicrophoneTest, DeliversSamplesWhileTheMainThreadBusyWaits) {
    QtMicrophone microphone;
    microphone.Start("VirtualMic", true, 1, 44100);

    const auto deadline = Clock::now() + Patience;
    // The loop processes no Qt events, so the position can only advance if samples arrive without
    // the main thread's event loop. The deadline ends the loop if none come.
    while (microphone.GetPosition("VirtualMic") == 0 && Clock::now() < deadline) {
    }

    EXPECT_GT(microphone.GetPosition("VirtualMic"), 0);
}

TEST_F(QtMicrophoneTest, RefusesUnknownDevicesAndAbsurdRequestsWithAClearError) {
    QtMicrophone microphone;

    try {
        microphone.Start("NoSuchMic", true, 1, 44100);
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "started an unknown device";
    } catch (const MicrophoneException& error) {
        EXPECT_NE(std::string(error.what()).find("'NoSuchMic'"), std::string::npos) << error.what();
        // The message must name the devices that do exist as well as the one asked for.
        EXPECT_NE(std::string(error.what()).find("VirtualMic"), std::string::npos) << error.what();
    }
    int minRate = -1;
    int maxRate = -1;
    EXPECT_FALSE(microphone.GetDeviceCaps("NoSuchMic", minRate, maxRate));
    // A failed query still writes to the output: maxRate goes from -1 to 0.
    EXPECT_EQ(maxRate, 0);
    EXPECT_FALSE(microphone.IsRecording("NoSuchMic"));
    EXPECT_EQ(microphone.GetPosition("NoSuchMic"), 0);
    // Ending a device that is not recording must do nothing harmful; an exception here would fail
    // the test.
    microphone.End("NoSuchMic");

    // Covers a zero, a negative and a huge rate, then a zero and a huge length. The last would
    // need 1000000 * 44100 = 44.1 billion samples, far above the int maximum, so the size must be
    // checked without overflowing.
    for (const auto& [lengthInSeconds, sampleRateInHz] :
         std::vector<std::pair<int, int>>{{1, 0}, {1, -44100}, {1, 2'000'000'000}, {0, 44100}, {1'000'000, 44100}}) {
        EXPECT_THROW(microphone.Start("VirtualMic", true, lengthInSeconds, sampleRateInHz), MicrophoneException)
            << lengthInSeconds << " s at " << sampleRateInHz << " Hz";
    }
    // A refused Start must not leave the device marked as recording.
    EXPECT_FALSE(microphone.IsRecording("VirtualMic"));
}

TEST_F(QtMicrophoneTest, SeesDevicesThatComeAndGo) {
    QtMicrophone microphone;
    // The source is loaded as "SecondMic" but looked up as "Second Mic": the microphone knows
    // devices by their description.
    const int module = pulse->LoadPipeSource("SecondMic", "Second Mic");

    const bool appeared = WaitUntil([&] { return Contains(microphone.GetDevices(), "Second Mic"); });
    ASSERT_TRUE(appeared) << "devices: " << microphone.GetDevices().size();
    // The clip is held here so that its count can still be read after the device has gone.
    std::shared_ptr<AudioClip> clip = microphone.Start("Second Mic", true, 1, 44100);
    EXPECT_TRUE(microphone.IsRecording("Second Mic"));

    pulse->UnloadModule(module);

    EXPECT_TRUE(WaitUntil([&] { return !Contains(microphone.GetDevices(), "Second Mic"); }));
    // The server carries the stream of a vanished source over to another one: the capture must end
    // instead of recording some other microphone under this one's name.
    EXPECT_TRUE(WaitUntil([&] { return !microphone.IsRecording("Second Mic"); }));
    // Read only after recording is reported as over, so growth during the 300 ms below would mean
    // samples still arriving from another source.
    const std::int64_t writtenAfterUnplug = clip->GetWrittenSampleCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(clip->GetWrittenSampleCount(), writtenAfterUnplug);
    EXPECT_THROW(microphone.Start("Second Mic", true, 1, 44100), MicrophoneException);
    // Losing one source must leave the other listed.
    EXPECT_TRUE(Contains(microphone.GetDevices(), "VirtualMic"));
}

TEST(QtMicrophoneCapsTest, AnOpenRangeBecomesThePreferredRate) {
    struct Row {
        int backendMin, backendMax, preferred, expectedMin, expectedMax;
    };
    // Ranges starting at 1 or reaching 384000 collapse to the preferred rate, as with 8000..384000
    // preferring 16000. Without a preferred rate such a range becomes 0..0. A bounded range such
    // as 8000..48000 is kept as it is, whatever the preferred rate inside it.
    for (const Row& row : std::vector<Row>{{1, 384000, 44100, 44100, 44100},
                                           {1, 384000, 48000, 48000, 48000},
                                           {8000, 384000, 16000, 16000, 16000},
                                           {1, 48000, 22050, 22050, 22050},
                                           {1, 384000, 0, 0, 0},
                                           {8000, 48000, 48000, 8000, 48000},
                                           {16000, 16000, 16000, 16000, 16000}}) {
        // Starting at -1, which no row expects, shows that both outputs are written.
        int minRate = -1;
        int maxRate = -1;
        QtMicrophone::ToDeviceCaps(row.backendMin, row.backendMax, row.preferred, minRate, maxRate);
        EXPECT_EQ(minRate, row.expectedMin)
            << row.backendMin << ".." << row.backendMax << " preferring " << row.preferred;
        EXPECT_EQ(maxRate, row.expectedMax)
            << row.backendMin << ".." << row.backendMax << " preferring " << row.preferred;
    }
}
