/*
 * Feeds a level bar and a note label from three event streams. Recorded samples go into the level
 * meter and pitch events set the label as they arrive, while the bar moves only in Update, which
 * also clears a note that no newer one has refreshed. Inject has to run before OnInjectionFinished
 * and Update, since both write to the widgets it finds.
 */
#include "app/scenes/main/MicInputMonitorControl.h"

#include <QLabel>
#include <QProgressBar>
#include <cmath>

#include "app/audio/MicPitchTrackerComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "core/audio/MidiUtils.h"
#include "engine/inject/Injector.h"

namespace vocarix {

MicInputMonitorControl::MicInputMonitorControl(MicSampleRecorder& micSampleRecorder,
                                               MicPitchTrackerComponent& micPitchTracker)
    : micSampleRecorder(micSampleRecorder), micPitchTracker(micPitchTracker) {}

void MicInputMonitorControl::Inject(Injector& injector) {
    micLevelMeter = &injector.GetElement<QProgressBar>("micLevelMeter");
    micNoteText = &injector.GetElement<QLabel>("micNoteText");
    micLevelMeter->setRange(0, MeterMaximum);
    micNoteText->setTextFormat(Qt::PlainText);
}

void MicInputMonitorControl::OnInjectionFinished() {
    // The event's range is clamped to the buffer before the span is cut: with 1000 samples, a
    // start of -5 and an end of 1200 become 0 and 1000. An empty or reversed range adds nothing,
    // and without a profile the samples count with factor 1.
    subscriptions.Add(micSampleRecorder.RecordingEventStream().Subscribe([this](const RecordingEvent& recordingEvent) {
        const std::shared_ptr<const MicProfile>& profile = micSampleRecorder.GetMicProfile();
        const int from = std::max(0, recordingEvent.NewSamplesStartIndex());
        const int to =
            std::min(static_cast<int>(recordingEvent.MicSamples().size()), recordingEvent.NewSamplesEndIndex());
        if (to > from) {
            levelMeter.AddSamples(recordingEvent.MicSamples().subspan(static_cast<std::size_t>(from),
                                                                      static_cast<std::size_t>(to - from)),
                                  profile ? profile->AmplificationMultiplier() : 1);
        }
    }));
    // An event without a pitch leaves the label alone, so a short gap in the voice does not blank
    // it; Update removes the note once the hold time is over.
    subscriptions.Add(micPitchTracker.PitchEventStream().Subscribe([this](const std::optional<PitchEvent>& pitchEvent) {
        if (pitchEvent.has_value()) {
            ShowNote(pitchEvent->MidiNote());
        }
    }));
    subscriptions.Add(micSampleRecorder.IsRecording().Subscribe([this](bool isRecording) {
        if (!isRecording) {
            levelMeter.Reset();
            ShowNote(std::nullopt);
        }
    }));
    ShowNote(std::nullopt);
}

void MicInputMonitorControl::Update(double deltaTimeInSeconds) {
    levelMeter.Update(deltaTimeInSeconds);
    const int value = static_cast<int>(std::lround(levelMeter.GetLevel() * MeterMaximum));
    if (micLevelMeter->value() != value) {
        micLevelMeter->setValue(value);
    }
    if (isNoteShown) {
        // A negative frame time counts as zero, so it cannot lengthen the hold. With frames of
        // 0.15 seconds the sum passes 0.4 on the third frame, at 0.45.
        secondsSinceLastNote += std::max(0.0, deltaTimeInSeconds);
        if (secondsSinceLastNote > NoteHoldInSeconds) {
            ShowNote(std::nullopt);
        }
    }
}

// Each call restarts the hold time, even for the same note, so a sustained tone stays visible. A
// missing number or one outside 0 to MaxMidiNote shows the dash and stops the countdown in Update.
void MicInputMonitorControl::ShowNote(std::optional<int> midiNote) {
    const bool isNote = midiNote.has_value() && *midiNote >= 0 && *midiNote <= MidiUtils::MaxMidiNote;
    isNoteShown = isNote;
    secondsSinceLastNote = 0;
    micNoteText->setText(isNote ? QString::fromStdString(MidiUtils::GetAbsoluteName(*midiNote)) : NoNoteText);
}

}  // namespace vocarix
