/*
 * Applying a profile fixes the capture rate and the buffer length, starting opens a looping
 * capture on the device, and each update copies that capture into the buffer and publishes what is
 * new. The rate, the length of micSamples and the length of the clip belong together, so the rate
 * and the buffer are set in one place. A start that fails after isRecording was set switches it
 * off again. Stopping finds the device through the current profile, so it has to happen before the
 * profile is replaced.
 */
#include "app/audio/MicSampleRecorder.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "app/audio/AudioOutputSourceComponent.h"
#include "core/logging/Console.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/IMicrophone.h"
#include "engine/inject/Injector.h"

namespace vocarix {

namespace {

// One second at 44100 Hz gives a clip of 44100 samples, the same length as micSamples;
// UpdateRecording relies on that when it copies the clip.
constexpr int CaptureLengthInSeconds = 1;

std::string JoinDeviceNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ",") + name;
    }
    return "[" + joined + "]";
}

bool IsUsableSampleRate(int sampleRate) {
    return sampleRate > 0 && sampleRate <= IMicrophone::MaxSampleRateInHz;
}

// The rate the device itself records at, from the maximum of its capabilities.
int GetDeviceSampleRate(const IMicrophone& microphone, const std::string& deviceName) {
    int minSampleRate = 0;
    int maxSampleRate = 0;
    microphone.GetDeviceCaps(deviceName, minSampleRate, maxSampleRate);
    // The mapping comes before the check: a reported 0 is already 44100 when it is judged, while a
    // negative maximum passes through unchanged and takes the fallback below.
    const int sampleRate = MicSampleRecorder::GetMaxSampleRate(maxSampleRate);
    if (!IsUsableSampleRate(sampleRate)) {
        Console::LogWarning("The microphone '" + deviceName + "' reports a maximum sample rate of " +
                            std::to_string(maxSampleRate) + " Hz; recording at " +
                            std::to_string(MicSampleRecorder::DefaultSampleRate) + " Hz instead");
        return MicSampleRecorder::DefaultSampleRate;
    }
    return sampleRate;
}

}  // namespace

// The buffer has its full length although finalSampleRate is still 0, so a reader of MicSamples
// finds silence even before a profile is applied.
MicSampleRecorder::MicSampleRecorder() : micSamples(DefaultSampleRate, 0.0f) {}

void MicSampleRecorder::Inject(Injector& injector) {
    microphone = &injector.Get<IMicrophone>();
    audioOutputSource = GetComponent<AudioOutputSourceComponent>();
}

void MicSampleRecorder::SetMicProfile(std::shared_ptr<const MicProfile> profile) {
    // Remembered here because StopRecording clears the flag. The stop must come before the new
    // profile is stored, otherwise the name of the new device would be used to end the old
    // capture.
    const bool wasRecording = isRecording.Value();
    if (wasRecording) {
        StopRecording();
    }
    // Stored even when it cannot be recorded here, so that a later StartRecording judges this
    // profile and not the previous one.
    micProfile = std::move(profile);
    if (!microphone) {
        Console::LogError("The MicSampleRecorder has no microphone");
        return;
    }
    if (!micProfile || micProfile->IsInputFromConnectedClient() || DeviceName().empty()) {
        return;
    }
    // Has to precede the restart, since StartCapture reads its rate from finalSampleRate.
    SetFinalSampleRateAndBuffer(GetFinalSampleRate(*microphone, DeviceName(), micProfile->SampleRate));
    if (wasRecording) {
        StartRecording();
    }
}

void MicSampleRecorder::SetFinalSampleRateAndBuffer(int sampleRate) {
    finalSampleRate.SetValue(sampleRate);
    micSamples.assign(static_cast<std::size_t>(sampleRate), 0.0f);
}

void MicSampleRecorder::StartRecording() {
    if (isRecording.Value()) {
        return;
    }
    if (!micProfile) {
        Console::LogError("missing MicProfile");
        return;
    }
    if (micProfile->IsInputFromConnectedClient()) {
        Console::LogWarning("Cannot record mic samples using connected client");
        return;
    }
    if (!microphone) {
        Console::LogError("The MicSampleRecorder has no microphone");
        return;
    }
    // Every failure from here on has to switch this off again, or the updates would go on with a
    // capture that does not exist.
    isRecording.SetValue(true);

    const std::string deviceName = DeviceName();
    const std::vector<std::string> devices = microphone->GetDevices();
    if (std::find(devices.begin(), devices.end(), deviceName) == devices.end()) {
        isRecording.SetValue(false);
        Console::LogWarning("Did not find mic '" + deviceName +
                            "'. Available mic devices: " + JoinDeviceNames(devices));
        return;
    }

    Console::Log("Starting recording with '" + deviceName + "' at " + std::to_string(finalSampleRate.Value()) + " Hz");
    // May change finalSampleRate and the buffer when the device refuses the rate, so the rate
    // logged above is the one first asked for.
    micAudioClip = StartCapture(deviceName);
    // A new capture counts from its own first sample: the samples of an earlier capture are not new.
    lastSamplePosition = 0;
    // Samples that arrive during the wait below therefore count as new in the next update.
    lastWrittenSampleCount = 0;
    if (!micAudioClip) {
        isRecording.SetValue(false);
        return;
    }

    // The capture fills its clip on a thread of its own, so waiting here does not starve it.
    const auto waitStart = std::chrono::steady_clock::now();
    // Blocks the caller and polls about once per millisecond. The steady clock keeps the time
    // limit independent of changes to the system time.
    while (microphone->GetPosition(deviceName) <= 0) {
        if (std::chrono::steady_clock::now() - waitStart > std::chrono::milliseconds(MaxWaitForFirstSamplesInMillis)) {
            isRecording.SetValue(false);
            // A capture left running would keep the device open although nobody records it.
            microphone->End(deviceName);
            Console::LogError("Microphone did not provide any samples. Took emergency exit out of busy waiting.");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The source is optional; without it only the monitoring is missing. Playback itself begins in
    // UpdateMicrophoneAudioPlayback.
    if (audioOutputSource) {
        audioOutputSource->SetClip(micAudioClip);
        audioOutputSource->SetLoop(true);
    }
}

// Makes at most two attempts. If 48000 Hz is refused and the device reports 44100, rate and buffer
// both change to 44100 before the second attempt. When the device's rate equals the refused one, a
// second attempt would only repeat the first, so it gives up at once.
std::shared_ptr<AudioClip> MicSampleRecorder::StartCapture(const std::string& deviceName) {
    const int requestedSampleRate = finalSampleRate.Value();
    try {
        return microphone->Start(deviceName, true, CaptureLengthInSeconds, requestedSampleRate);
    } catch (const std::exception& exception) {
        const int deviceSampleRate = GetDeviceSampleRate(*microphone, deviceName);
        if (deviceSampleRate == requestedSampleRate) {
            Console::LogError("Recording with '" + deviceName + "' failed: " + exception.what());
            return nullptr;
        }
        Console::LogWarning("Recording with '" + deviceName + "' at " + std::to_string(requestedSampleRate) +
                            " Hz failed: " + exception.what() + ". Recording at the device's rate of " +
                            std::to_string(deviceSampleRate) + " Hz instead");
        SetFinalSampleRateAndBuffer(deviceSampleRate);
    }
    try {
        // Reads the property again, because the fallback above has just replaced the requested
        // rate.
        return microphone->Start(deviceName, true, CaptureLengthInSeconds, finalSampleRate.Value());
    } catch (const std::exception& exception) {
        Console::LogError("Recording with '" + deviceName + "' failed: " + exception.what());
        return nullptr;
    }
}

void MicSampleRecorder::StopRecording() {
    if (!isRecording.Value()) {
        return;
    }
    const std::string deviceName = DeviceName();
    Console::Log("Stopping recording with '" + deviceName + "'");
    // The microphone needs no null check, as StartRecording sets isRecording only after it has
    // found one.
    if (micProfile && !micProfile->IsInputFromConnectedClient()) {
        microphone->End(deviceName);
    }
    // Cleared before the flag changes, so whoever reacts to the stop finds silence instead of the
    // last second of sound. The length stays the same.
    std::fill(micSamples.begin(), micSamples.end(), 0.0f);
    isRecording.SetValue(false);
}

int MicSampleRecorder::GetFinalSampleRate(const IMicrophone& microphone, const std::string& deviceName,
                                          int targetSampleRate) {
    if (targetSampleRate <= 0) {
        return GetDeviceSampleRate(microphone, deviceName);
    }
    // Both bounds are accepted: 8000 and 192000 are used as they are, 7999 leads to the device's
    // rate.
    if (targetSampleRate < MinSampleRateForPitchInHz || targetSampleRate > MaxSampleRateForPitchInHz) {
        // At 1 Hz no beat would ever hold enough samples, at 384000 Hz no stretch the detector takes
        // spans a voice's period: either silently stops the pitches.
        const int deviceSampleRate = GetDeviceSampleRate(microphone, deviceName);
        Console::LogWarning("Cannot record '" + deviceName + "' at " + std::to_string(targetSampleRate) +
                            " Hz: pitch detection needs " + std::to_string(MinSampleRateForPitchInHz) + " to " +
                            std::to_string(MaxSampleRateForPitchInHz) + " Hz. Recording at the device's rate of " +
                            std::to_string(deviceSampleRate) + " Hz instead");
        return deviceSampleRate;
    }
    return targetSampleRate;
}

int MicSampleRecorder::GetMaxSampleRate(int maxSampleRate) {
    // A maximum of 48000 stays 48000, while 16000 becomes 44100. Negative values are returned
    // unchanged and left to the caller.
    return maxSampleRate == 0 || maxSampleRate == 16000 ? DefaultSampleRate : maxSampleRate;
}

// In a buffer of 100, moving from 90 to 10 gives 10 + 100 - 90 = 20 samples. Equal positions count
// as a full round, so 30 to 30 gives 100 and not 0.
int MicSampleRecorder::GetNewSampleCountInCircularBuffer(int lastSamplePosition, int currentSamplePosition,
                                                         int bufferLength) {
    if (lastSamplePosition < currentSamplePosition) {
        return currentSamplePosition - lastSamplePosition;
    }
    return currentSamplePosition + bufferLength - lastSamplePosition;
}

void MicSampleRecorder::NotifyListeners(int newSamplesCount) {
    if (newSamplesCount <= 0) {
        return;
    }
    const int length = static_cast<int>(micSamples.size());
    // The limit keeps the start index from falling below 0. With a length of 44100 and 700 new
    // samples the event runs from index 43400 to 44099.
    newSamplesCount = std::min(newSamplesCount, length);
    recordingEventStream.OnNext(RecordingEvent(micSamples, length - newSamplesCount, length - 1));
}

void MicSampleRecorder::Update() {
    // Runs even when nothing is recorded, so that switching playRecordedAudio off still stops the
    // source.
    UpdateMicrophoneAudioPlayback();
    UpdateRecording();
}

void MicSampleRecorder::OnDisable() {
    StopRecording();
}

// If OnDisable has already stopped the recording, this call returns at once.
void MicSampleRecorder::OnDestroy() {
    StopRecording();
}

void MicSampleRecorder::UpdateMicrophoneAudioPlayback() {
    if (!audioOutputSource) {
        return;
    }
    const bool playing = audioOutputSource->IsPlaying();
    if (playRecordedAudio && !playing) {
        const std::shared_ptr<AudioClip>& clip = audioOutputSource->GetClip();
        // The remembered clip is null at first, so a source without a clip is not asked to play
        // either. A new capture that brings another clip gets a new attempt.
        if (clip == clipThatFailedToPlay) {
            return;
        }
        audioOutputSource->Play();
        if (!audioOutputSource->IsPlaying()) {
            clipThatFailedToPlay = clip;
        }
    } else if (!playRecordedAudio) {
        // Forgetting the failure lets the same clip be tried once more when playback is switched
        // on again.
        clipThatFailedToPlay = nullptr;
        if (playing) {
            audioOutputSource->Stop();
        }
    }
}

void MicSampleRecorder::UpdateRecording() {
    if (!isRecording.Value()) {
        return;
    }
    const std::string deviceName = DeviceName();
    if (!micAudioClip) {
        Console::LogError("The audio clip of the microphone '" + deviceName + "' is missing");
        StopRecording();
        return;
    }
    if (!microphone->IsRecording(deviceName)) {
        // The device was unplugged or its capture failed: say so instead of showing a recording
        // that receives nothing.
        Console::LogWarning("Recording with '" + deviceName + "' ended: the microphone delivers no more samples");
        StopRecording();
        return;
    }

    // The write position follows from the count of samples written (one read of the capture's
    // state, so position and count agree). The count, unlike the position, does not wrap: a stall
    // longer than the buffer still counts as a whole buffer of new samples, never as a few.
    const std::int64_t writtenSampleCount = micAudioClip->GetWrittenSampleCount();
    const int length = static_cast<int>(micSamples.size());
    const int currentSamplePosition = static_cast<int>(writtenSampleCount % micAudioClip->GetLengthInSamples());
    // The clip loops and is as long as the buffer: copying from the write position on gives the
    // last second in time order, the newest sample last.
    micAudioClip->CopySamples(currentSamplePosition, micSamples);
    // The difference is limited in 64 bits before the cast, so it fits an int: 100000 new samples
    // in a buffer of 44100 are reported as 44100. Without new samples there is no event.
    if (writtenSampleCount != lastWrittenSampleCount) {
        NotifyListeners(static_cast<int>(std::min<std::int64_t>(writtenSampleCount - lastWrittenSampleCount, length)));
        lastWrittenSampleCount = writtenSampleCount;
        lastSamplePosition = currentSamplePosition;
    }
}

// A missing profile and a profile without a name both give an empty string, which SetMicProfile
// takes as nothing to record.
std::string MicSampleRecorder::DeviceName() const {
    return micProfile && micProfile->Name ? *micProfile->Name : std::string();
}

}  // namespace vocarix
