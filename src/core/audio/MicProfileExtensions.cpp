/*
 * Decides whether a profile's microphone can be reached, asking the connection manager about a
 * network client and searching the device names for a local one. Nothing is cached here, so a call
 * reflects the manager and the list as they are at that moment.
 */
#include "core/audio/MicProfileExtensions.h"

#include <algorithm>
#include <memory>

#include "core/network/IConnectedClientHandler.h"
#include "core/network/IServerSideConnectRequestManager.h"

namespace vocarix {

bool MicProfileExtensions::IsConnected(const MicProfile& micProfile,
                                       IServerSideConnectRequestManager& serverSideConnectRequestManager,
                                       const std::vector<std::string>& microphoneDeviceNames) {
    if (micProfile.IsInputFromConnectedClient()) {
        // Receives the handler that the lookup hands out; only the returned bool matters here.
        std::shared_ptr<IConnectedClientHandler> connectedClientHandler;
        return serverSideConnectRequestManager.TryGetConnectedClientHandler(*micProfile.ConnectedClientId,
                                                                            connectedClientHandler);
    }
    // The name must match exactly, including case, and a local profile without a name counts as
    // not connected.
    return micProfile.Name && std::find(microphoneDeviceNames.begin(), microphoneDeviceNames.end(), *micProfile.Name) !=
                                  microphoneDeviceNames.end();
}

bool MicProfileExtensions::IsEnabledAndConnected(const MicProfile& micProfile,
                                                 IServerSideConnectRequestManager& serverSideConnectRequestManager,
                                                 const std::vector<std::string>& microphoneDeviceNames) {
    // A disabled profile is answered without a lookup.
    return micProfile.IsEnabled && IsConnected(micProfile, serverSideConnectRequestManager, microphoneDeviceNames);
}

}  // namespace vocarix
