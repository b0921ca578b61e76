/*
 * Connects the settings' mic profile to the recorder through static functions of MainSceneControl.
 * Injection has to run first, since the later steps dereference the pointers it sets.
 */
#include "app/scenes/MicProfileFollower.h"

#include <memory>

#include "app/scenes/main/MainSceneControl.h"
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
    // Done before observing starts, so the observer reads a profile with the default device
    // already chosen.
    MainSceneControl::SelectDefaultRecordingDevice(*settings, *microphone);
    micProfileSubscription = ObserveEveryValueChanged(
        [this] { return std::shared_ptr<const MicProfile>(settings->MicProfile); },
        [this](const std::shared_ptr<const MicProfile>&) {
            MainSceneControl::HandOverMicProfile(settings->MicProfile, micSampleRecorder, *microphone);
        });
}

void MicProfileFollower::OnDestroy() {
    // Both lambdas capture this, so the observation must end with the component.
    micProfileSubscription.Dispose();
}

}  // namespace vocarix
