/*
 * Counts arriving samples and, once enough are waiting, has the analyzer examine the newest ones
 * at the end of the recording buffer. Each result goes out on pitchEventStream. The tracker
 * subscribes to that stream itself, so its last-note fields follow the same results that other
 * subscribers receive.
 */
#include "core/audio/MicPitchTracker.h"

#include "core/audio/MidiUtils.h"

#include <algorithm>

namespace vocarix {

MicPitchTracker::MicPitchTracker() {
    // The callback captures this, so the tracker must stay at the same address while the
    // subscription is active.
    lastMidiNoteSubscription = pitchEventStream.Subscribe(
        [this](const std::optional<PitchEvent>& pitchEvent) { UpdateLastMidiNoteFields(pitchEvent); });
}

void MicPitchTracker::OnRecordingEvent(const RecordingEvent& recordingEvent, int amplificationMultiplier,
                                       int noiseSuppression) {
    IAudioSamplesAnalyzer* analyzer = AudioSamplesAnalyzer();
    if (analyzer == nullptr) {
        return;
    }
    // Saturating: the count is capped below anyway, and an event's range comes from outside.
    const long long newSampleCount = recordingEvent.NewSamplesEndIndex() - recordingEvent.NewSamplesStartIndex();
    // An event whose range runs backwards can lower the count, but not below 0.
    bufferedNotAnalyzedSampleCount = static_cast<int>(
        std::clamp<long long>(bufferedNotAnalyzedSampleCount + newSampleCount, 0, MaxSampleCountToUse + 1LL));
    if (bufferedNotAnalyzedSampleCount < MinSampleCountToUse) {
        return;
    }
    bufferedNotAnalyzedSampleCount = std::min(bufferedNotAnalyzedSampleCount, MaxSampleCountToUse);

    const std::span<float> buffer = recordingEvent.MicSamples();
    const int bufferLength = static_cast<int>(buffer.size());
    // With 1024 samples waiting and a buffer of 48000, the range analysed is 46976 to 48000.
    const std::optional<PitchEvent> result = analyzer->ProcessAudioSamples(
        buffer, bufferLength - bufferedNotAnalyzedSampleCount, bufferLength, amplificationMultiplier, noiseSuppression);
    // Cleared before publishing, so a subscriber that reads the count during OnNext already finds
    // 0.
    bufferedNotAnalyzedSampleCount = 0;
    pitchEventStream.OnNext(result);
}

void MicPitchTracker::UpdateLastMidiNoteFields(const std::optional<PitchEvent>& pitchEvent) {
    if (pitchEvent) {
        lastMidiNote = pitchEvent->MidiNote();
        lastMidiNoteName = MidiUtils::GetAbsoluteName(lastMidiNote);
    } else {
        lastMidiNote = 0;
        lastMidiNoteName.clear();
    }
}

}  // namespace vocarix
