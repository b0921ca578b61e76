/*
 * Plays generated tones through AudioOutputSource and checks what reaches the speaker of a private
 * PulseAudio server. ToneClip supplies the sound, SpeakerRecording captures the sink's monitor on
 * its own thread, and the tone helpers measure the result. The fixture obtains the shared server
 * and collects console warnings while a test runs. Waiting goes through WaitUntil, which keeps the
 * Qt event loop turning on the test's thread.
 */
#include "engine/audio/AudioOutputSource.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/logging/Console.h"
#include "support/PrivatePulseAudio.h"
#include "support/ToneAnalysis.h"

using namespace vocarix;
using vocarix::testing::PrivatePulseAudio;

namespace {

using Clock = std::chrono::steady_clock;

// Alternates event processing with short sleeps. It can overrun the duration by one round, as the
// clock is read only between rounds.
void RunEventsFor(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Tests the condition before the deadline, so a condition that already holds returns true at once.
// After about 15 seconds it gives up and returns false.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        RunEventsFor(std::chrono::milliseconds(10));
    }
    return true;
}

// Builds one second of sine at amplitude 0.5. A whole number of hertz fits whole cycles into that
// second, so 440 Hz loops without a jump at the seam.
std::shared_ptr<AudioClip> ToneClip(double frequencyInHz, int sampleRateInHz, bool loop) {
    auto clip = std::make_shared<AudioClip>(sampleRateInHz, sampleRateInHz, loop);
    std::vector<float> samples(static_cast<std::size_t>(sampleRateInHz));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequencyInHz *
                                                        static_cast<double>(i) / sampleRateInHz));
    }
    clip->Write(samples);
    return clip;
}

// Records the monitor of the server's null sink with parec for a while, on a thread of its own.
class SpeakerRecording {
public:
    SpeakerRecording(const PrivatePulseAudio& pulse, int seconds) {
        // The timeout command ends parec after the given seconds. That closes the pipe, makes
        // fread return 0 and so ends the reader loop.
        const std::string command = "PULSE_SERVER='" + pulse.GetServerAddress() + "' timeout " +
                                    std::to_string(seconds) +
                                    " parec -d Speaker.monitor --raw --format=float32le --channels=1 --rate=44100";
        reader = std::thread([this, command] {
            FILE* pipe = ::popen(command.c_str(), "r");
            if (!pipe) {
                return;
            }
            float buffer[1024];
            std::size_t count = 0;
            while ((count = std::fread(buffer, sizeof(float), 1024, pipe)) > 0) {
                samples.insert(samples.end(), buffer, buffer + count);
            }
            ::pclose(pipe);
            // Set after the last insert, so whoever sees it true knows that no more samples will
            // be added.
            done = true;
        });
    }
    // The thread uses this object's members, so it must be joined before they go, also when a test
    // leaves without calling Finish.
    ~SpeakerRecording() {
        if (reader.joinable()) {
            reader.join();
        }
    }
    // Waits for the end of the recording, running the event loop meanwhile.
    const std::vector<float>& Finish() {
        WaitUntil([this] { return done.load(); });
        // The join makes the samples readable without a lock. Call Finish once only, because a
        // second join would throw; the returned reference lives as long as this object.
        reader.join();
        return samples;
    }

private:
    std::thread reader;
    std::atomic<bool> done{false};
    std::vector<float> samples;
};

class AudioOutputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            pulse = &PrivatePulseAudio::Shared();
        } catch (const std::exception& error) {
            // A fatal failure in SetUp keeps the test body from running.
            FAIL() << "no private PulseAudio server: " << error.what();
        }
        receiver = Console::AddReceiver([this](const std::string& message, const std::string&, EConsoleLogType type) {
            if (type == EConsoleLogType::Warning) {
                warnings.push_back(message);
            }
        });
    }
    // The receiver captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { Console::RemoveReceiver(receiver); }

    PrivatePulseAudio* pulse = nullptr;
    Console::ReceiverId receiver = 0;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(AudioOutputSourceTest, PlaysALoopingClipOnTheSpeakerUntilStopped) {
    AudioOutputSource source;
    source.SetClip(ToneClip(440.0, 44100, true));
    source.SetLoop(true);

    // Recording starts before playback and blocks nothing, as it runs on its own thread.
    SpeakerRecording speaker(*pulse, 4);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    const std::vector<float>& heard = speaker.Finish();

    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_GT(heard.size(), 22050u) << "the speaker's monitor delivered too little";
    // Only the last half second is measured (22050 samples at 44100 Hz), which leaves out the
    // silence before playback got going.
    const std::span<const float> last(heard.data() + heard.size() - 22050, 22050);
    EXPECT_NEAR(vocarix::testing::ZeroCrossingFrequencyInHz(last, 44100), 440.0, 440.0 * 0.02);
    // A sine of amplitude 0.5 has an RMS of about 0.35, so 0.2 leaves room for some loss of level
    // but not for silence.
    EXPECT_GT(vocarix::testing::RootMeanSquare(last), 0.2);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(AudioOutputSourceTest, AClipThatDoesNotLoopPlaysOnce) {
    AudioOutputSource source;
    source.SetClip(ToneClip(440.0, 44100, false));

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Stop is not called here: the source has to leave the playing state by itself once the clip
    // runs out.
    EXPECT_TRUE(WaitUntil([&] { return !source.IsPlaying(); }));
}

TEST_F(AudioOutputSourceTest, WithoutAClipItWarnsAndStaysSilent) {
    AudioOutputSource source;
    source.SetLoop(true);

    source.Play();

    EXPECT_FALSE(source.IsPlaying());
    // Fatal, because the next line indexes the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Cannot play audio: the audio output source has no clip");
}
