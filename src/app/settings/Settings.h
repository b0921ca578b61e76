#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/AudioSettings.h"
#include "app/settings/GameSettings.h"
#include "core/audio/MicProfile.h"
#include "core/settings/ISettings.h"

namespace vocarix {

// All user settings of the app: one object for the whole run, stored as "Settings.json". Members
// are written to the file in declaration order (the order of VisitJsonMembers).
class Settings : public ISettings {
public:
    static constexpr int DefaultTargetFps = 30;
    static constexpr int DefaultUdpPortOnServer = 34567;
    static constexpr int DefaultUdpPortOnClient = 34568;

    // The name under which the phone announces itself to the game.
    std::string ClientName = "MyCompanionApp";
    // The phone's identity toward the game; unset until the first load creates one.
    std::optional<std::string> ClientId;
    // The local recording device and its processing values. A value: replaced as a whole, never
    // changed in place, so observers detect a change by comparing the pointer.
    std::shared_ptr<vocarix::MicProfile> MicProfile = std::make_shared<vocarix::MicProfile>();
    int TargetFps = DefaultTargetFps;
    bool ShowAudioWaveForm = true;
    vocarix::GameSettings GameSettings;
    vocarix::AudioSettings AudioSettings;
    bool IsDevModeEnabled = false;
    int UdpPortOnServer = DefaultUdpPortOnServer;
    int UdpPortOnClient = DefaultUdpPortOnClient;
    // The local address the UDP socket is bound to; unset or empty means any local address.
    std::optional<std::string> OwnHost;
    // The game's computer by host name or IP address, for networks that drop broadcasts: connect
    // requests then also go there directly. Unset or empty means broadcast alone.
    std::optional<std::string> GameAddress;

    Settings() = default;
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;
    Settings(Settings&&) = default;
    Settings& operator=(Settings&&) = default;

    // Sets ClientId to a new random UUID (version 4): 36 characters, lower-case hex digits in groups
    // of 8, 4, 4, 4 and 12 joined by hyphens.
    void CreateAndSetClientId();
    // Replaces MicProfile by a copy of the current profile with that Name; the old profile object
    // is not changed.
    void SetMicProfileName(std::string deviceName);

    SystemLanguage GetLanguage() const override { return GameSettings.language; }
    void SetLanguage(SystemLanguage language) override { GameSettings.language = language; }
    EPitchDetectionAlgorithm GetPitchDetectionAlgorithm() const override {
        return AudioSettings.pitchDetectionAlgorithm;
    }
    void SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm pitchDetectionAlgorithm) override {
        AudioSettings.pitchDetectionAlgorithm = pitchDetectionAlgorithm;
    }
    // The frame-rate display is shown in developer mode.
    bool GetShowFps() const override { return IsDevModeEnabled; }
    int GetUdpPortOnServer() const override { return UdpPortOnServer; }
    void SetUdpPortOnServer(int udpPortOnServer) override { UdpPortOnServer = udpPortOnServer; }
    int GetUdpPortOnClient() const override { return UdpPortOnClient; }
    void SetUdpPortOnClient(int udpPortOnClient) override { UdpPortOnClient = udpPortOnClient; }
    const std::optional<std::string>& GetOwnHost() const override { return OwnHost; }
    void SetOwnHost(std::optional<std::string> ownHost) override { OwnHost = std::move(ownHost); }
    const std::optional<std::string>& GetGameAddress() const override { return GameAddress; }
    void SetGameAddress(std::optional<std::string> gameAddress) override { GameAddress = std::move(gameAddress); }

    static constexpr std::string_view JsonTypeName = "Settings";
    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("ClientName", self.ClientName);
        visit("ClientId", self.ClientId);
        visit("MicProfile", self.MicProfile);
        visit("TargetFps", self.TargetFps);
        visit("ShowAudioWaveForm", self.ShowAudioWaveForm);
        visit("GameSettings", self.GameSettings);
        visit("AudioSettings", self.AudioSettings);
        visit("IsDevModeEnabled", self.IsDevModeEnabled);
        visit("UdpPortOnServer", self.UdpPortOnServer);
        visit("UdpPortOnClient", self.UdpPortOnClient);
        visit("OwnHost", self.OwnHost);
        visit("GameAddress", self.GameAddress);
    }
};

}  // namespace vocarix
