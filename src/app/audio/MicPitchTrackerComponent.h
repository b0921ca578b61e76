#pragma once

#include <memory>
#include <optional>

#include "core/audio/AbstractMicPitchTracker.h"
#include "core/audio/EPitchDetectionAlgorithm.h"
#include "core/audio/MicProfile.h"
#include "core/audio/PitchEvent.h"
#include "core/reactive/Subject.h"
#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/Component.h"

namespace vocarix {

class ISettings;
class MicSampleRecorder;

// Continuous pitch tracking on a scene object that carries a MicSampleRecorder: every batch of new
// samples the recorder publishes goes to the tracker (by default a MicPitchTracker) with the
// recorder profile's amplification and noise suppression, and the tracker's results are published
// on PitchEventStream. The detector follows the settings' pitch detection algorithm, checked once
// per frame, and the recorder's capture rate.
//
// The detector works on a copy of the samples: the recorder's buffer is shared by every consumer in
// the frame (the pitch sender, the wave form), which must not see it amplified.
class MicPitchTrackerComponent : public Component, public INeedInjection, public IInjectionFinishedListener {
public:
    MicPitchTrackerComponent();
    explicit MicPitchTrackerComponent(std::unique_ptr<AbstractMicPitchTracker> tracker);
    ~MicPitchTrackerComponent() override;

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;
    void Update() override;

    // The recorder's profile.
    const std::shared_ptr<const MicProfile>& GetMicProfile() const;
    // Gives the profile to the recorder, then replaces the detector for the recorder's new rate.
    void SetMicProfile(std::shared_ptr<const MicProfile> profile);

    // Replaces the detector when the recorder has a profile; otherwise the old detector stays.
    void OnPitchDetectionAlgorithmChanged(EPitchDetectionAlgorithm newValue);

    Subject<std::optional<PitchEvent>>& PitchEventStream() { return tracker->PitchEventStream(); }
    AbstractMicPitchTracker& GetTracker() const { return *tracker; }
    MicSampleRecorder& GetMicSampleRecorder() const { return *micSampleRecorder; }

private:
    void ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm algorithm);

    std::unique_ptr<AbstractMicPitchTracker> tracker;
    ISettings* settings = nullptr;
    MicSampleRecorder* micSampleRecorder = nullptr;
    // The rate the detector was made for.
    int analyzerSampleRate = 0;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
