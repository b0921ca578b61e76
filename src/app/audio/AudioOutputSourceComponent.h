#pragma once

#include "engine/audio/AudioOutputSource.h"
#include "engine/scene/Component.h"

namespace vocarix {

// An audio output source placed on a scene object, so that other components of the object (the
// microphone recorder) find it there. Playback stops when the object is disabled.
class AudioOutputSourceComponent : public Component, public AudioOutputSource {
public:
    void OnDisable() override { Stop(); }
};

}  // namespace vocarix
