#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/audio/DywaAudioSamplesAnalyzer.h"
#include "core/logging/LogRateLimiter.h"
#include "core/network/SongPositionEstimator.h"
#include "core/reactive/Subscription.h"
#include "core/util/UnixTimeClock.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class ClientSideConnectRequestManager;
class JsonSerializable;
struct MicProfileMessageDto;
class MicSampleRecorder;
struct PositionInSongDto;
class RecordingEvent;
class Settings;
struct ConnectEvent;

// Makes the phone's microphone the game's microphone. The game tells the app from time to time
// where it is in the song that plays; from that the sender keeps a running estimate of the song
// position, and for every recording event it sends the game one message with the pitch of every
// beat completed since the previous message (the microphone delay taken into account). Without a
// song position it sends the pitch of the newest samples with beat -1. It also carries out the
// game's requests to start and stop recording and to change the mic profile.
//
// Everything runs on the main thread: the game's messages arrive on the channel's reader thread and
// are observed on the main thread. Messages are sent only while a message channel exists.
class ClientSideMicDataSender : public Component, public INeedInjection {
public:
    static constexpr const char* Tag = "ClientSideMicrophoneDataSender";
    // The largest stretch the detector analyses.
    static constexpr int MaxSampleLength = 2048;

    // The component on the scene object tagged "ClientSideMicrophoneDataSender", or null.
    static ClientSideMicDataSender* Instance();

    // The recorder may be given by the screen that sets both up; otherwise it comes from the wiring.
    explicit ClientSideMicDataSender(MicSampleRecorder* micSampleRecorder = nullptr);
    ~ClientSideMicDataSender() override;

    void Inject(Injector& injector) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    const SongPositionEstimator& GetSongPositionEstimator() const { return songPositionEstimator; }
    const DywaAudioSamplesAnalyzer* GetAudioSamplesAnalyzer() const { return audioSamplesAnalyzer.get(); }

private:
    void ResetPositionInSong();
    void CreateAudioSamplesAnalyzer(int sampleRate);
    void UpdateConnectionStatus(const ConnectEvent& connectEvent);
    void SubscribeToCurrentMessageChannel();
    void HandleMessageFromServer(const std::shared_ptr<const JsonSerializable>& message);
    void HandlePositionInSongMessage(const PositionInSongDto& positionInSongDto);
    void HandleMicProfileMessage(const MicProfileMessageDto& micProfileMessageDto);
    void HandleNewMicSamples(const RecordingEvent& recordingEvent);
    void HandleRecordingStatusChanged(bool isRecording);
    void SendMessageToServer(const JsonSerializable& message);
    // The wall clock the channel stamps the game's messages with.
    static std::int64_t Now() { return UnixTimeClock::GetUnixTimeMilliseconds(); }

    MicSampleRecorder* micSampleRecorder = nullptr;
    Settings* settings = nullptr;
    ClientSideConnectRequestManager* clientSideConnectRequestManager = nullptr;

    // Always the DYWA detector, whatever detector the settings name; re-created for each sample rate.
    std::unique_ptr<DywaAudioSamplesAnalyzer> audioSamplesAnalyzer;
    SongPositionEstimator songPositionEstimator;

    Subscription receivedMessageStreamDisposable;
    CompositeSubscription subscriptions;
    // The game decides how often it sends positions and profiles; the log takes only so many.
    LogRateLimiter logRateLimiter;
};

}  // namespace vocarix
