#pragma once

#include "core/audio/AbstractMicPitchTracker.h"
#include "core/reactive/Subscription.h"

#include <string>

namespace vocarix {

// Continuous tracking: new samples are counted until at least MinSampleCountToUse have arrived, then
// the newest of them (at most MaxSampleCountToUse) are analysed and the result is published, also
// when it is none. The count survives between events and returns to 0 after each analysis.
class MicPitchTracker : public AbstractMicPitchTracker {
public:
    static constexpr int MinSampleCountToUse = 1024;

    MicPitchTracker();

    void OnRecordingEvent(const RecordingEvent& recordingEvent, int amplificationMultiplier,
                          int noiseSuppression) override;

    int BufferedNotAnalyzedSampleCount() const { return bufferedNotAnalyzedSampleCount; }
    // The last published note and its name ("A4"); 0 and the empty text after a result of none.
    int LastMidiNote() const { return lastMidiNote; }
    const std::string& LastMidiNoteName() const { return lastMidiNoteName; }

private:
    void UpdateLastMidiNoteFields(const std::optional<PitchEvent>& pitchEvent);

    int bufferedNotAnalyzedSampleCount = 0;
    int lastMidiNote = 0;
    std::string lastMidiNoteName;
    Subscription lastMidiNoteSubscription;
};

}  // namespace vocarix
