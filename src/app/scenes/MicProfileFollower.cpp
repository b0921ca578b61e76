#include "app/scenes/MicProfileFollower.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/audio/MicSampleRecorder.h"
#include "app/settings/Settings.h"
#include "engine/audio/IMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"

namespace vocarix {

MicProfileFollower::MicProfileFollower(MicSampleRecorder& micSampleRecorder) : micSampleRecorder(micSampleRecorder) {}

void MicProfileFollower::Inject(Injector& injector) {
    settings = &injector.Get<Settings>();
    microphone = &injector.Get<IMicrophone>();
}

void MicProfileFollower::OnInjectionFinished() {
    SelectDefaultRecordingDevice(*settings, *microphone);
    // The observation holds the last profile it saw, so that no later profile can take its address
    // and pass for the same one.
    micProfileSubscription =
        ObserveEveryValueChanged([this] { return std::shared_ptr<const MicProfile>(settings->MicProfile); },
                                 [this](const std::shared_ptr<const MicProfile>&) { OnMicProfileChanged(); });
}

void MicProfileFollower::SelectDefaultRecordingDevice(Settings& settings, const IMicrophone& microphone) {
    const std::vector<std::string> devices = microphone.GetDevices();
    const std::string name = settings.MicProfile && settings.MicProfile->Name ? *settings.MicProfile->Name : "";
    if (name.empty() || std::find(devices.begin(), devices.end(), name) == devices.end()) {
        settings.SetMicProfileName(devices.empty() ? std::string() : devices.front());
    }
}

void MicProfileFollower::OnMicProfileChanged() {
    const std::shared_ptr<vocarix::MicProfile> profile = settings->MicProfile;
    const std::shared_ptr<const MicProfile>& recorderProfile = micSampleRecorder.GetMicProfile();
    if (profile && recorderProfile && recorderProfile->Name == profile->Name) {
        const int sampleRate =
            MicSampleRecorder::GetFinalSampleRate(*microphone, profile->Name.value_or(""), profile->SampleRate);
        if (sampleRate == micSampleRecorder.FinalSampleRate().Value()) {
            return;
        }
    }
    micSampleRecorder.SetMicProfile(profile);
}

}  // namespace vocarix
