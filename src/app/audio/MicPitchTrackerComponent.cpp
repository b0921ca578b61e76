/*
 * Connects the recorder and the pitch tracker of one scene object. Inject fetches the settings and
 * the recorder, and OnInjectionFinished then subscribes to recorded batches, the algorithm setting
 * and the capture rate. Batches go straight to the tracker, while changes of profile, algorithm or
 * rate lead to ReplaceAudioSamplesAnalyzer. The profile methods go through the recorder pointer,
 * so they need Inject to have run.
 */
#include "app/audio/MicPitchTrackerComponent.h"

#include <stdexcept>
#include <utility>

#include "app/audio/MicSampleRecorder.h"
#include "core/audio/MicPitchTracker.h"
#include "core/settings/ISettings.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/InjectionException.h"
#include "engine/inject/Injector.h"

namespace vocarix {

MicPitchTrackerComponent::MicPitchTrackerComponent() : MicPitchTrackerComponent(std::make_unique<MicPitchTracker>()) {}

MicPitchTrackerComponent::MicPitchTrackerComponent(std::unique_ptr<AbstractMicPitchTracker> tracker)
    : tracker(std::move(tracker)) {
    // Tests the member, because the parameter of the same name has already been moved from.
    if (!this->tracker) {
        throw std::invalid_argument("MicPitchTrackerComponent needs a pitch tracker");
    }
}

MicPitchTrackerComponent::~MicPitchTrackerComponent() = default;

void MicPitchTrackerComponent::Inject(Injector& injector) {
    settings = &injector.Get<ISettings>();
    micSampleRecorder = GetComponent<MicSampleRecorder>();
    if (micSampleRecorder == nullptr) {
        throw InjectionException("MicPitchTrackerComponent needs a MicSampleRecorder on the scene object '" +
                                 GetSceneObject().GetName() + "'");
    }
}

void MicPitchTrackerComponent::OnInjectionFinished() {
    // The profile is read for each batch, not captured, so a new one applies from the next batch
    // on. Without a profile the factor is 1 and the suppression 0.
    subscriptions.Add(micSampleRecorder->RecordingEventStream().Subscribe([this](const RecordingEvent& recordingEvent) {
        const std::shared_ptr<const MicProfile>& profile = micSampleRecorder->GetMicProfile();
        const int amplificationMultiplier = profile ? profile->AmplificationMultiplier() : 1;
        const int noiseSuppression = profile ? profile->NoiseSuppression : 0;
        tracker->OnRecordingEvent(recordingEvent, amplificationMultiplier, noiseSuppression);
    }));
    ReplaceAudioSamplesAnalyzer(settings->GetPitchDetectionAlgorithm());

    // The flag is shared so that copies of the callback see the same state. The exchange returns
    // true on the first call, which is skipped, and false afterwards.
    auto firstCheck = std::make_shared<bool>(true);
    subscriptions.Add(ObserveEveryValueChanged([this] { return settings->GetPitchDetectionAlgorithm(); },
                                               [this, firstCheck](EPitchDetectionAlgorithm algorithm) {
                                                   // The first check sees the value the detector was made for.
                                                   if (!std::exchange(*firstCheck, false)) {
                                                       OnPitchDetectionAlgorithmChanged(algorithm);
                                                   }
                                               }));

    // A detector made for another rate reports wrong pitches: follow the recorder's rate, also
    // when the profile reaches the recorder without passing through this component.
    subscriptions.Add(micSampleRecorder->FinalSampleRate().Subscribe([this](int sampleRate) {
        if (sampleRate > 0 && sampleRate != analyzerSampleRate) {
            ReplaceAudioSamplesAnalyzer(settings->GetPitchDetectionAlgorithm());
        }
    }));
}

void MicPitchTrackerComponent::Update() {
    tracker->OnFrameUpdate();
}

const std::shared_ptr<const MicProfile>& MicPitchTrackerComponent::GetMicProfile() const {
    return micSampleRecorder->GetMicProfile();
}

void MicPitchTrackerComponent::SetMicProfile(std::shared_ptr<const MicProfile> profile) {
    micSampleRecorder->SetMicProfile(std::move(profile));
    // Runs even if the rate is unchanged or the profile is null, unlike the rate subscription and
    // OnPitchDetectionAlgorithmChanged.
    ReplaceAudioSamplesAnalyzer(settings->GetPitchDetectionAlgorithm());
}

void MicPitchTrackerComponent::OnPitchDetectionAlgorithmChanged(EPitchDetectionAlgorithm newValue) {
    if (micSampleRecorder->GetMicProfile()) {
        ReplaceAudioSamplesAnalyzer(newValue);
    }
}

void MicPitchTrackerComponent::ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm algorithm) {
    // Remembered so that the rate subscription can skip values the detector already fits.
    analyzerSampleRate = micSampleRecorder->FinalSampleRate().Value();
    tracker->ReplaceAudioSamplesAnalyzer(algorithm, analyzerSampleRate);
    // Belongs to the detector, so it must be set again after each replacement.
    tracker->AudioSamplesAnalyzer()->SetModifySamplesInPlace(false);
}

}  // namespace vocarix
