/*
 * A microphone without hardware: devices, samples and failures are set by the caller, and the
 * calls to Start and End are recorded for inspection. Start creates a clip and fills it with the
 * preset samples; Push adds more later. One mutex guards the device list, the captures and the
 * call records, and captured clips are shared with whoever asked for them.
 */
#include "engine/audio/ScriptedMicrophone.h"

#include <algorithm>
#include <utility>

namespace vocarix {

// Adding a known name changes its rates and keeps its place in the list, so names stay unique.
void ScriptedMicrophone::AddDevice(const std::string& deviceName, int minSampleRateInHz, int maxSampleRateInHz) {
    std::lock_guard lock(mutex);
    auto device = std::find_if(devices.begin(), devices.end(),
                               [&](const Device& candidate) { return candidate.name == deviceName; });
    if (device == devices.end()) {
        devices.push_back({deviceName, minSampleRateInHz, maxSampleRateInHz});
    } else {
        device->minSampleRateInHz = minSampleRateInHz;
        device->maxSampleRateInHz = maxSampleRateInHz;
    }
}

// Also drops the capture, so IsRecording turns false and GetPosition returns 0, though holders of
// the clip keep it.
void ScriptedMicrophone::RemoveDevice(const std::string& deviceName) {
    std::lock_guard lock(mutex);
    std::erase_if(devices, [&](const Device& device) { return device.name == deviceName; });
    captures.erase(deviceName);
}

// The samples stay set and go into the clip of every later successful Start, until they are
// replaced.
void ScriptedMicrophone::SetSamplesOnStart(std::vector<float> samples) {
    std::lock_guard lock(mutex);
    samplesOnStart = std::move(samples);
}

// An empty message means no failure, so passing one cancels a failure that is still pending.
void ScriptedMicrophone::FailNextStart(std::string message) {
    std::lock_guard lock(mutex);
    nextStartFailure = std::move(message);
}

// Samples for a device without a capture are dropped. The shared pointer keeps the clip alive
// during the write even if the capture ends meanwhile.
void ScriptedMicrophone::Push(const std::string& deviceName, std::span<const float> samples) {
    std::shared_ptr<AudioClip> clip = GetClip(deviceName);
    if (clip) {
        clip->Write(samples);
    }
}

std::shared_ptr<AudioClip> ScriptedMicrophone::GetClip(const std::string& deviceName) const {
    std::lock_guard lock(mutex);
    auto capture = captures.find(deviceName);
    return capture == captures.end() ? nullptr : capture->second;
}

std::vector<ScriptedMicrophone::StartCall> ScriptedMicrophone::GetStartCalls() const {
    std::lock_guard lock(mutex);
    return startCalls;
}

std::vector<std::string> ScriptedMicrophone::GetEndCalls() const {
    std::lock_guard lock(mutex);
    return endCalls;
}

std::vector<std::string> ScriptedMicrophone::GetDevices() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const Device& device : devices) {
        names.push_back(device.name);
    }
    return names;
}

// An unlisted device yields false with 0 and 0; a listed one may also report 0 and 0, for any
// rate, so only the return value tells them apart.
bool ScriptedMicrophone::GetDeviceCaps(const std::string& deviceName, int& minSampleRateInHz,
                                       int& maxSampleRateInHz) const {
    std::lock_guard lock(mutex);
    const Device* device = FindDevice(deviceName);
    minSampleRateInHz = device ? device->minSampleRateInHz : 0;
    maxSampleRateInHz = device ? device->maxSampleRateInHz : 0;
    return device != nullptr;
}

std::shared_ptr<AudioClip> ScriptedMicrophone::Start(const std::string& deviceName, bool loop, int lengthInSeconds,
                                                     int sampleRateInHz) {
    std::shared_ptr<AudioClip> clip;
    {
        std::lock_guard lock(mutex);
        // Recorded before anything can throw, so refused calls appear in GetStartCalls too. The
        // running capture is likewise ended first, without an entry in GetEndCalls.
        startCalls.push_back({deviceName, loop, lengthInSeconds, sampleRateInHz});
        captures.erase(deviceName);
        if (!nextStartFailure.empty()) {
            // The exchange clears the message as it is thrown, so the failure hits one Start and
            // the next proceeds. It takes precedence over an unknown device or a bad rate.
            throw MicrophoneException(std::exchange(nextStartFailure, {}));
        }
        const Device* device = FindDevice(deviceName);
        if (!device) {
            std::vector<std::string> names;
            for (const Device& known : devices) {
                names.push_back(known.name);
            }
            throw UnknownDevice(deviceName, names);
        }
        CheckCaptureRequest(deviceName, lengthInSeconds, sampleRateInHz, device->minSampleRateInHz,
                            device->maxSampleRateInHz);
        clip = std::make_shared<AudioClip>(lengthInSeconds * sampleRateInHz, sampleRateInHz, loop);
        captures[deviceName] = clip;
    }
    clip->Write(samplesOnStart);
    return clip;
}

bool ScriptedMicrophone::IsRecording(const std::string& deviceName) const {
    std::shared_ptr<AudioClip> clip = GetClip(deviceName);
    return clip && !clip->IsFull();
}

int ScriptedMicrophone::GetPosition(const std::string& deviceName) const {
    std::shared_ptr<AudioClip> clip = GetClip(deviceName);
    return clip ? clip->GetWritePosition() : 0;
}

// The call is recorded even when the device has no capture to end.
void ScriptedMicrophone::End(const std::string& deviceName) {
    std::lock_guard lock(mutex);
    endCalls.push_back(deviceName);
    captures.erase(deviceName);
}

// Takes no lock, so the caller must hold the mutex for as long as it uses the result: the pointer
// leads into devices, and adding or removing a device can invalidate it.
const ScriptedMicrophone::Device* ScriptedMicrophone::FindDevice(const std::string& deviceName) const {
    auto device = std::find_if(devices.begin(), devices.end(),
                               [&](const Device& candidate) { return candidate.name == deviceName; });
    return device == devices.end() ? nullptr : &*device;
}

}  // namespace vocarix
