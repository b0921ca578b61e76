#pragma once

#include <memory>
#include <vector>

#include "engine/audio/IMicrophone.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

// Owns the screen's microphone capture and offers it for the wiring as IMicrophone, so that the
// recorder and the screen controls share one device list and one set of captures.
class MicrophoneBinder : public Component, public IBinder {
public:
    explicit MicrophoneBinder(std::unique_ptr<IMicrophone> microphone);

    std::vector<Binding> GetBindings() override;
    IMicrophone& GetMicrophone() const { return *microphone; }

private:
    std::unique_ptr<IMicrophone> microphone;
};

}  // namespace vocarix
