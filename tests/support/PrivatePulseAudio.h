#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vocarix::testing {

// A PulseAudio server of the test's own, in a temporary folder, with a pipe source as microphone:
// whatever is written into the source's FIFO at real-time pace is what the microphone hears. A
// null sink serves as speaker. Starting it points PULSE_SERVER of this process at it, so start it
// before the process first uses its audio library (Qt Multimedia reads the device list once), and
// keep one server for the whole process: Shared() gives that one.
//
// Feeding runs on a thread of the harness that writes float samples into the FIFO, paced by the
// clock. Stop (or destruction) ends the feeding and kills exactly the server this object started;
// should the test process die first, the server gets SIGTERM from the kernel (parent-death signal
// of the thread that started it).
//
//     PrivatePulseAudio& pulse = PrivatePulseAudio::Shared();   // in SetUp, before any Qt Multimedia call
//     pulse.FeedTone(440.0);                                    // "VirtualMic" now hears a 440 Hz tone
//     ...                                                       // record it
//     pulse.StopFeeding();                                      // in TearDown
//
// For a child process (the app in an end-to-end test) pass PULSE_SERVER=GetServerAddress().
class PrivatePulseAudio {
public:
    struct Options {
        std::string sourceName = "VirtualMic";
        // The name the source is listed under (its device.description).
        std::string sourceDescription = "VirtualMic";
        int sampleRateInHz = 44100;
        bool withNullSink = true;
    };
    // Fills samples (mono) that follow firstSampleIndex samples fed before.
    using SampleGenerator = std::function<void(std::span<float> samples, std::int64_t firstSampleIndex)>;

    PrivatePulseAudio() = default;
    ~PrivatePulseAudio();
    PrivatePulseAudio(const PrivatePulseAudio&) = delete;
    PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;

    // The server of the whole process, started on first use with the default options; stopped at exit.
    // Throws like Start.
    static PrivatePulseAudio& Shared();
    // True when a pulseaudio executable is on the PATH.
    static bool IsAvailable();

    // Starts the server and waits until it accepts clients and its FIFO exists. Throws
    // std::runtime_error, with the server's log, when it does not come up within ten seconds.
    void Start(const Options& options);
    void Start();
    void Stop();
    bool IsRunning() const { return serverPid > 0; }

    // "unix:<folder>/native", the value of PULSE_SERVER for clients of this server.
    std::string GetServerAddress() const;
    const std::string& GetFolder() const { return folder; }
    const Options& GetOptions() const { return options; }
    // What the server has written to stdout and stderr so far.
    std::string ReadServerLog() const;

    // Feeds the source from now on, replacing what was fed before.
    void StartFeeding(SampleGenerator generator);
    void FeedTone(double frequencyInHz, float amplitude = 0.5f);
    void FeedSilence();
    void StopFeeding();
    // Samples written into the FIFO since the feeding started.
    std::int64_t GetFedSampleCount() const { return fedSampleCount.load(); }

    // Runs pactl with the arguments against this server; returns its output, throws when it fails.
    std::string RunPactl(const std::vector<std::string>& arguments) const;
    // Loads one more pipe source listed under the description; returns the module index.
    int LoadPipeSource(const std::string& sourceName, const std::string& description);
    void UnloadModule(int moduleIndex);

private:
    void Feed(SampleGenerator generator);

    Options options;
    std::string folder;
    std::string fifoPath;
    pid_t serverPid = -1;
    std::optional<std::string> previousPulseServer;
    std::thread feeder;
    std::atomic<bool> feeding{false};
    std::atomic<std::int64_t> fedSampleCount{0};
};

}  // namespace vocarix::testing
