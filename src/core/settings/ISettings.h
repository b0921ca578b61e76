#pragma once

#include <optional>
#include <string>

#include "core/audio/EPitchDetectionAlgorithm.h"
#include "core/i18n/SystemLanguage.h"

namespace vocarix {

// The settings as seen by code shared with the game.
class ISettings {
public:
    virtual ~ISettings() = default;

    virtual SystemLanguage GetLanguage() const = 0;
    virtual void SetLanguage(SystemLanguage language) = 0;
    virtual EPitchDetectionAlgorithm GetPitchDetectionAlgorithm() const = 0;
    virtual void SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm pitchDetectionAlgorithm) = 0;
    virtual bool GetShowFps() const = 0;
    virtual int GetUdpPortOnServer() const = 0;
    virtual void SetUdpPortOnServer(int udpPortOnServer) = 0;
    virtual int GetUdpPortOnClient() const = 0;
    virtual void SetUdpPortOnClient(int udpPortOnClient) = 0;
    // Unset or empty: any local address.
    virtual const std::optional<std::string>& GetOwnHost() const = 0;
    virtual void SetOwnHost(std::optional<std::string> ownHost) = 0;
    // The game's computer by host name or IP address; unset or empty: found by broadcast alone.
    virtual const std::optional<std::string>& GetGameAddress() const = 0;
    virtual void SetGameAddress(std::optional<std::string> gameAddress) = 0;

protected:
    ISettings() = default;
    ISettings(const ISettings&) = default;
    ISettings& operator=(const ISettings&) = default;
};

}  // namespace vocarix
