#pragma once

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class IMicrophone;
class MicSampleRecorder;
class Settings;

// The mic profile's hand-over without a screen (the headless microphone box), by the same rules as
// the main screen's: at the end of the wiring a missing device gives way to the first one, then the
// settings' profile is compared by identity once per frame and handed to the recorder when it needs
// a new device or rate.
class MicProfileFollower : public Component, public INeedInjection, public IInjectionFinishedListener {
public:
    explicit MicProfileFollower(MicSampleRecorder& micSampleRecorder);

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;
    void OnDestroy() override;

private:
    MicSampleRecorder& micSampleRecorder;
    Settings* settings = nullptr;
    IMicrophone* microphone = nullptr;
    Subscription micProfileSubscription;
};

}  // namespace vocarix
