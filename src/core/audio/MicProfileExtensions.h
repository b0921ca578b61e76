#pragma once

#include <string>
#include <vector>

#include "core/audio/MicProfile.h"

namespace vocarix {

class IServerSideConnectRequestManager;

// Questions the game asks about a profile. The engine's list of recording devices is passed in,
// since this code has no engine of its own.
class MicProfileExtensions {
public:
    // A remote profile (with a ConnectedClientId) is connected when the game has a channel for that
    // client; a local profile when the device list holds its Name.
    static bool IsConnected(const MicProfile& micProfile,
                            IServerSideConnectRequestManager& serverSideConnectRequestManager,
                            const std::vector<std::string>& microphoneDeviceNames);
    static bool IsEnabledAndConnected(const MicProfile& micProfile,
                                      IServerSideConnectRequestManager& serverSideConnectRequestManager,
                                      const std::vector<std::string>& microphoneDeviceNames);
};

}  // namespace vocarix
