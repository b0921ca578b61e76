#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/MicProfile.h"
#include "core/audio/RecordingEvent.h"
#include "core/reactive/Subject.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class AudioClip;
class AudioOutputSourceComponent;
class IMicrophone;

// Records the device of a mic profile and keeps the most recent second of mono audio in a float
// buffer, oldest sample first, newest last. In every frame update while recording the newest second
// of the capture is copied into the buffer, and a RecordingEvent tells how many samples at its end
// are new since the previous frame. Nothing is amplified, filtered or delayed here: the analysis
// that reads the buffer applies the profile's values.
//
// The microphone comes through injection (IMicrophone), the audio output source that monitors the
// capture is the one on the same scene object. Everything runs on the main thread; subscribers of
// the event stream must read the samples while the event is delivered, because the next frame
// update overwrites the buffer in place.
class MicSampleRecorder : public Component, public INeedInjection {
public:
    // Used when nothing better is known; also the length of the first buffer.
    static constexpr int DefaultSampleRate = 44100;
    // The rates a profile may ask for: outside them the pitch detection finds no voice.
    static constexpr int MinSampleRateForPitchInHz = 8000;
    static constexpr int MaxSampleRateForPitchInHz = 192000;
    // How long starting waits on the calling thread for the first samples of the capture.
    static constexpr int MaxWaitForFirstSamplesInMillis = 1000;

    MicSampleRecorder();

    void Inject(Injector& injector) override;
    // The microphone to record from, for owners that do not wire the recorder through an injector.
    void SetMicrophone(IMicrophone& newMicrophone) { microphone = &newMicrophone; }

    // Applies a profile: a running recording stops; a profile that can be recorded here (present,
    // local, with a device name) decides FinalSampleRate and a new buffer of that many zeros, and
    // a recording that was running starts again with it. Otherwise rate and buffer stay as they
    // were and the recording stays off.
    void SetMicProfile(std::shared_ptr<const MicProfile> profile);
    const std::shared_ptr<const MicProfile>& GetMicProfile() const { return micProfile; }

    // Both do nothing when the recorder already is in the requested state.
    void StartRecording();
    void StopRecording();

    // True while the capture runs. Observers see true and then false when a start fails after the
    // recording was switched on (unknown device, no samples in time).
    ReactiveProperty<bool>& IsRecording() { return isRecording; }
    // Capture rate in Hz, decided when a profile is applied; 0 before.
    ReactiveProperty<int>& FinalSampleRate() { return finalSampleRate; }
    // The last second of audio: index 0 the oldest sample, the last index the newest.
    const std::vector<float>& MicSamples() const { return micSamples; }
    // One event per frame update in which new samples arrived.
    Subject<RecordingEvent>& RecordingEventStream() { return recordingEventStream; }

    // When true the captured sound is played back through the output source.
    bool GetPlayRecordedAudio() const { return playRecordedAudio; }
    void SetPlayRecordedAudio(bool play) { playRecordedAudio = play; }

    // The rate a profile with this device and requested rate is recorded at: a requested rate above
    // 0 as it is, without asking the device, else the device's rate (GetMaxSampleRate of its
    // maximum). A requested rate outside what pitch detection can use (8000 to 192000 Hz), or a
    // device reporting an unusable maximum, gives the device's rate or DefaultSampleRate, with a
    // warning in the log, so that no absurd buffer is allocated and the pitches go on.
    static int GetFinalSampleRate(const IMicrophone& microphone, const std::string& deviceName, int targetSampleRate);
    // 0 and 16000 (reported by devices that record at any rate) give DefaultSampleRate.
    static int GetMaxSampleRate(int maxSampleRate);
    // Samples written into a ring of bufferLength between two write positions.
    static int GetNewSampleCountInCircularBuffer(int lastSamplePosition, int currentSamplePosition, int bufferLength);

    // Publishes one event for the newest newSamplesCount samples; nothing for a count of 0 or less.
    void NotifyListeners(int newSamplesCount);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateMicrophoneAudioPlayback();
    void UpdateRecording();
    std::string DeviceName() const;
    // Starts the capture at FinalSampleRate; when the device refuses that rate, at the device's own
    // rate. Null, after logging why, when no capture could start.
    std::shared_ptr<AudioClip> StartCapture(const std::string& deviceName);
    void SetFinalSampleRateAndBuffer(int sampleRate);

    IMicrophone* microphone = nullptr;
    AudioOutputSourceComponent* audioOutputSource = nullptr;
    std::shared_ptr<const MicProfile> micProfile;
    ReactiveProperty<bool> isRecording{false};
    ReactiveProperty<int> finalSampleRate{0};
    std::vector<float> micSamples;
    Subject<RecordingEvent> recordingEventStream;
    std::shared_ptr<AudioClip> micAudioClip;
    int lastSamplePosition = 0;
    // Samples the capture had written at the previous frame update.
    std::int64_t lastWrittenSampleCount = 0;
    bool playRecordedAudio = false;
    // The clip whose playback failed to start: not tried again every frame.
    std::shared_ptr<AudioClip> clipThatFailedToPlay;
};

}  // namespace vocarix
