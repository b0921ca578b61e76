#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/IMicrophone.h"

namespace vocarix {

// A microphone whose devices and samples a test decides: devices are added with the rates they
// report, and the test pushes the samples a running capture receives (from any one thread at a
// time, as a capture thread would). Starts and ends are recorded for the test to check.
class ScriptedMicrophone final : public IMicrophone {
public:
    struct StartCall {
        std::string deviceName;
        bool loop = true;
        int lengthInSeconds = 0;
        int sampleRateInHz = 0;
    };

    // Adds a device (or changes the rates of one) reporting the given range; 0 and 0 mean any rate.
    void AddDevice(const std::string& deviceName, int minSampleRateInHz = 0, int maxSampleRateInHz = 0);
    // Removes a device from the list and ends its capture, as when a microphone is unplugged.
    void RemoveDevice(const std::string& deviceName);

    // Samples every later capture receives the moment it starts, as a microphone that is already
    // delivering when the caller starts waiting for the first samples.
    void SetSamplesOnStart(std::vector<float> samples);
    // Makes the next Start fail with a MicrophoneException carrying this message.
    void FailNextStart(std::string message);

    // Writes samples into the device's running capture; nothing happens without one.
    void Push(const std::string& deviceName, std::span<const float> samples);
    // The clip of the device's running capture, or null.
    std::shared_ptr<AudioClip> GetClip(const std::string& deviceName) const;

    std::vector<StartCall> GetStartCalls() const;
    std::vector<std::string> GetEndCalls() const;

    std::vector<std::string> GetDevices() const override;
    bool GetDeviceCaps(const std::string& deviceName, int& minSampleRateInHz, int& maxSampleRateInHz) const override;
    std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthInSeconds,
                                     int sampleRateInHz) override;
    bool IsRecording(const std::string& deviceName) const override;
    int GetPosition(const std::string& deviceName) const override;
    void End(const std::string& deviceName) override;

private:
    struct Device {
        std::string name;
        int minSampleRateInHz = 0;
        int maxSampleRateInHz = 0;
    };

    const Device* FindDevice(const std::string& deviceName) const;

    mutable std::mutex mutex;
    std::vector<Device> devices;
    std::map<std::string, std::shared_ptr<AudioClip>> captures;
    std::vector<float> samplesOnStart;
    std::string nextStartFailure;
    std::vector<StartCall> startCalls;
    std::vector<std::string> endCalls;
};

}  // namespace vocarix
