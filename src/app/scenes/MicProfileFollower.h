#pragma once

#include <memory>

#include "core/audio/MicProfile.h"
#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class IMicrophone;
class MicSampleRecorder;
class Settings;

// The main screen's side of the mic profile: at the end of the wiring the settings' profile gets
// the first recording device when its device is missing, and from then on the settings' profile is
// compared by identity once per frame. On the first check and on every replacement the recorder
// gets the new profile, unless it already records the same device at the rate the new profile
// would give: a profile that differs only in gain, noise suppression, delay or colour does not
// disturb a running recording.
class MicProfileFollower : public Component, public INeedInjection, public IInjectionFinishedListener {
public:
    // The recorder is set up with the screen.
    explicit MicProfileFollower(MicSampleRecorder& micSampleRecorder);

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    // Hands the settings' current profile to the recorder when it needs a new device or rate.
    void OnMicProfileChanged();

    // Gives the settings' profile the first device's name when its name is empty or not listed;
    // with no device at all the name becomes empty.
    static void SelectDefaultRecordingDevice(Settings& settings, const IMicrophone& microphone);

private:
    MicSampleRecorder& micSampleRecorder;
    Settings* settings = nullptr;
    IMicrophone* microphone = nullptr;
    Subscription micProfileSubscription;
};

}  // namespace vocarix
