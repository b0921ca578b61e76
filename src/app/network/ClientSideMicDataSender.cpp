/*
 * Carries microphone samples to the game as pitch messages and applies what the game sends back.
 * Inject has to supply the collaborators before Start, which subscribes to the recorder and to the
 * connect events. A successful connect event hooks the sender to the new channel's messages, and
 * position messages from there feed songPositionEstimator. Each recording event then takes one of
 * two paths, depending on whether that estimator has a position, and the result goes to whichever
 * channel exists at that moment.
 */
#include "app/network/ClientSideMicDataSender.h"

#include <exception>
#include <utility>

#include "app/audio/MicSampleRecorder.h"
#include "app/common/VocarixException.h"
#include "app/common/SceneObjectUtils.h"
#include "app/network/ClientSideConnectRequestManager.h"
#include "app/network/ConnectEvent.h"
#include "app/settings/Settings.h"
#include "core/audio/MicProfile.h"
#include "core/audio/RecordingEvent.h"
#include "core/json/JsonConverter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/logging/Console.h"
#include "core/logging/LogQuoteUtils.h"
#include "core/network/IConnectedServerHandler.h"
#include "core/network/MicBeatPitchAnalysis.h"
#include "core/network/dto/MicProfileMessageDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"
#include "core/util/Colors.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"

namespace vocarix {

ClientSideMicDataSender* ClientSideMicDataSender::Instance() {
    return SceneObjectUtils::FindComponentWithTag<ClientSideMicDataSender>(Tag);
}

ClientSideMicDataSender::ClientSideMicDataSender(MicSampleRecorder* micSampleRecorder)
    : micSampleRecorder(micSampleRecorder) {}

ClientSideMicDataSender::~ClientSideMicDataSender() = default;

void ClientSideMicDataSender::Inject(Injector& injector) {
    if (micSampleRecorder == nullptr) {
        micSampleRecorder = &injector.Get<MicSampleRecorder>();
    }
    settings = &injector.Get<Settings>();
    clientSideConnectRequestManager = &injector.Get<ClientSideConnectRequestManager>();
}

void ClientSideMicDataSender::Start() {
    // A collaborator the wiring did not give is a clear error here, not a crash below.
    if (micSampleRecorder == nullptr || settings == nullptr || clientSideConnectRequestManager == nullptr) {
        // The text names just the first missing collaborator in the order recorder, settings,
        // manager: with settings and manager both null it says "Settings".
        throw VocarixException(std::string("ClientSideMicDataSender was started without its ") +
                               (micSampleRecorder == nullptr ? "MicSampleRecorder"
                                : settings == nullptr        ? "Settings"
                                                             : "ClientSideConnectRequestManager") +
                               " (not wired)");
    }
    ResetPositionInSong();
    // The sample-rate subscription creates the detector at once, and again for every new rate.

    subscriptions.Add(micSampleRecorder->FinalSampleRate().Subscribe(
        [this](int sampleRate) { CreateAudioSamplesAnalyzer(sampleRate); }));
    // Subscribed before the check for an existing channel at the end of Start, so later connects
    // are covered by the event and an earlier one by that check.
    subscriptions.Add(clientSideConnectRequestManager->ConnectEventStream().Subscribe(
        [this](const ConnectEvent& connectEvent) { UpdateConnectionStatus(connectEvent); }));
    // Comes after the sample-rate subscription so that the detector already exists when the first
    // samples arrive.
    subscriptions.Add(micSampleRecorder->RecordingEventStream().Subscribe(
        [this](const RecordingEvent& recordingEvent) { HandleNewMicSamples(recordingEvent); }));
    subscriptions.Add(micSampleRecorder->IsRecording().Subscribe(
        [this](bool isRecording) { HandleRecordingStatusChanged(isRecording); }));

    // A channel that was opened before this screen was loaded (the connect-request manager outlives
    // screens) has published its connect event already.
    SubscribeToCurrentMessageChannel();
}

void ClientSideMicDataSender::Update() {
    // Checked every frame because staleness comes from messages that fail to arrive, so no message
    // handler could notice it. Now() is the same clock as the receive stamps, which keeps the two
    // comparable.
    songPositionEstimator.ResetIfStale(Now());
    logRateLimiter.Flush();
}

// The callbacks capture a plain this pointer, so both the channel subscription and the others must
// end before the component is freed.
void ClientSideMicDataSender::OnDestroy() {
    receivedMessageStreamDisposable.Dispose();
    subscriptions.Dispose();
}

void ClientSideMicDataSender::ResetPositionInSong() {
    songPositionEstimator.ResetPositionInSong();
}

// Replacing the detector frees the previous one, so a pointer taken from GetAudioSamplesAnalyzer
// must not be kept across a change of sample rate.
void ClientSideMicDataSender::CreateAudioSamplesAnalyzer(int sampleRate) {
    audioSamplesAnalyzer = std::make_unique<DywaAudioSamplesAnalyzer>(sampleRate, MaxSampleLength);
}

void ClientSideMicDataSender::UpdateConnectionStatus(const ConnectEvent& connectEvent) {
    // Dropped for every event, with or without success: after a lost connection the sender listens
    // to nothing until the next successful event subscribes it again.
    receivedMessageStreamDisposable.Dispose();
    if (connectEvent.IsSuccess) {
        SubscribeToCurrentMessageChannel();
    }
}

void ClientSideMicDataSender::SubscribeToCurrentMessageChannel() {
    std::shared_ptr<IConnectedServerHandler> connectedServerHandler;
    // Having no channel is normal here; UpdateConnectionStatus calls this method again once a
    // connect succeeds.
    if (!clientSideConnectRequestManager->TryGetConnectedServerHandler(connectedServerHandler)) {
        return;
    }
    // HandleMessageFromServer changes the settings, the estimator and the recorder without a lock,
    // which works only because the messages are moved to the main thread first.
    receivedMessageStreamDisposable = ObserveOnMainThread<std::shared_ptr<const JsonSerializable>>(
        connectedServerHandler->ReceivedMessageStream(),
        [this](const std::shared_ptr<const JsonSerializable>& message) { HandleMessageFromServer(message); });
}

void ClientSideMicDataSender::HandleMessageFromServer(const std::shared_ptr<const JsonSerializable>& message) {
    if (message == nullptr) {
        return;
    }
    // A message that cannot be applied (a malformed colour, say) is logged; the sender goes on.
    try {
        // The message's runtime type selects the action; a type that matches none of the branches
        // is ignored without a log entry.
        if (dynamic_cast<const StopRecordingMessageDto*>(message.get()) != nullptr) {
            Console::Log("Stopping recording because of message from server");
            micSampleRecorder->StopRecording();
            // Without this reset, a recording started soon afterwards would be matched to beats by
            // the old song position.
            ResetPositionInSong();
        } else if (dynamic_cast<const StartRecordingMessageDto*>(message.get()) != nullptr) {
            Console::Log("Starting recording because of message from server");
            // The song position is kept, so one received before the start remains usable.
            micSampleRecorder->StartRecording();
        } else if (const auto* positionInSongDto = dynamic_cast<const PositionInSongDto*>(message.get())) {
            HandlePositionInSongMessage(*positionInSongDto);
        } else if (const auto* micProfileMessageDto = dynamic_cast<const MicProfileMessageDto*>(message.get())) {
            HandleMicProfileMessage(*micProfileMessageDto);
        }
    } catch (const std::exception& exception) {
        Console::LogException(exception);
    }
}

void ClientSideMicDataSender::HandlePositionInSongMessage(const PositionInSongDto& positionInSongDto) {
    // The channel stamps each message when its bytes arrive; a frame later would make the estimate late.
    const std::int64_t receivedAt = positionInSongDto.UnixTimeInMillisWhenReceived.value_or(Now());
    // The returned data is used for the log alone; HandleNewMicSamples goes to the estimator
    // itself.
    const PositionInSongData& bestPositionInSongData = songPositionEstimator.HandlePositionInSong(
        positionInSongDto.SongBpm, positionInSongDto.SongGap, positionInSongDto.PositionInSongInMillis, receivedAt);
    // The limiter is asked first, so a suppressed entry does not cost the JSON conversion either.
    if (logRateLimiter.ShouldLog("Received position in song")) {
        Console::Log("Received position in song: " + JsonSerializableExtensions::ToJson(positionInSongDto) +
                     ", new best position in song " + JsonConverter::ToJson(bestPositionInSongData));
    }
}

void ClientSideMicDataSender::HandleMicProfileMessage(const MicProfileMessageDto& micProfileMessageDto) {
    if (logRateLimiter.ShouldLog("Received new mic profile")) {
        Console::Log("Received new mic profile: " +
                     LogQuoteUtils::Quote(JsonSerializableExtensions::ToJson(micProfileMessageDto)));
    }
    // The local recording device stays the same, whatever name the game sent.
    std::optional<std::string> deviceName;
    // With no profile yet the name stays unset, but a profile is still created below, and that
    // lets HandleNewMicSamples begin its analysis.
    if (settings->MicProfile != nullptr) {
        deviceName = settings->MicProfile->Name;
    }
    auto newMicProfile = std::make_shared<MicProfile>(deviceName, std::nullopt);
    newMicProfile->Amplification = micProfileMessageDto.Amplification;
    newMicProfile->NoiseSuppression = micProfileMessageDto.NoiseSuppression;
    newMicProfile->DelayInMillis = micProfileMessageDto.DelayInMillis;
    // Stored in the profile only; the detector is rebuilt when the recorder's FinalSampleRate
    // reports a new rate.
    newMicProfile->SampleRate = micProfileMessageDto.SampleRate;
    // Throws for a malformed colour text, before the settings' profile is replaced.
    newMicProfile->Color = Colors::CreateColor(micProfileMessageDto.HexColor, 255);
    settings->MicProfile = std::move(newMicProfile);
}

void ClientSideMicDataSender::HandleNewMicSamples(const RecordingEvent& recordingEvent) {
    // Samples that arrive before there is both a detector and a mic profile are dropped, not kept
    // for later.
    if (audioSamplesAnalyzer == nullptr || settings->MicProfile == nullptr) {
        return;
    }
    const MicProfile& micProfile = *settings->MicProfile;
    if (songPositionEstimator.HasPositionInSong()) {
        const std::optional<BeatPitchEventsDto> beatPitchEventsDto =
            MicBeatPitchAnalysis::AnalyzeMicSamplesCorrespondingToBeatsInSong(
                songPositionEstimator, recordingEvent, micProfile, micSampleRecorder->FinalSampleRate().Value(),
                *audioSamplesAnalyzer, Now());
        // An empty result sends nothing for this recording event, whereas the branch without a
        // song position sends a message each time.
        if (beatPitchEventsDto) {
            SendMessageToServer(*beatPitchEventsDto);
        }
    } else {
        SendMessageToServer(
            MicBeatPitchAnalysis::AnalyzeNewestMicSamples(recordingEvent, micProfile, *audioSamplesAnalyzer));
    }
}

void ClientSideMicDataSender::HandleRecordingStatusChanged(bool isRecording) {
    // Only the start is passed on. A recording that ends without the game's stop message keeps its
    // song position until the estimator finds it stale.
    if (isRecording) {
        songPositionEstimator.HandleRecordingStarted(Now());
    }
}

void ClientSideMicDataSender::SendMessageToServer(const JsonSerializable& message) {
    std::shared_ptr<IConnectedServerHandler> connectedServerHandler;
    // Without a channel the message is lost; nothing is stored for a later connection. The shared
    // pointer keeps the channel alive during the call even if one of its own threads removes it
    // from the manager meanwhile.
    if (clientSideConnectRequestManager->TryGetConnectedServerHandler(connectedServerHandler)) {
        // ConnectedServerHandler only queues the line for its writer thread, so the main thread
        // does not wait for the network.
        connectedServerHandler->SendMessageToServer(message);
    }
}

}  // namespace vocarix
