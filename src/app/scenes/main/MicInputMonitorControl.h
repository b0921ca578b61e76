#pragma once

#include <QPointer>
#include <optional>

#include "core/audio/MicLevelMeter.h"
#include "core/reactive/Subscription.h"

class QLabel;
class QProgressBar;

namespace vocarix {

class Injector;
class MicPitchTrackerComponent;
class MicSampleRecorder;

// What the singer hears, seen: beside the wave form a level meter of the recorded signal and the
// name of the note that the continuous pitch tracker hears ("A4"), so the microphone can be checked
// before the song starts. The note stays a moment after the voice stops, then turns into a dash.
class MicInputMonitorControl {
public:
    static constexpr const char* NoNoteText = "–";
    static constexpr double NoteHoldInSeconds = 0.4;
    static constexpr int MeterMaximum = 1000;

    MicInputMonitorControl(MicSampleRecorder& micSampleRecorder, MicPitchTrackerComponent& micPitchTracker);

    void Inject(Injector& injector);
    void OnInjectionFinished();
    // Lets the meter fall and the note fade for the frame's time.
    void Update(double deltaTimeInSeconds);

    const MicLevelMeter& GetLevelMeter() const { return levelMeter; }

private:
    void ShowNote(std::optional<int> midiNote);

    MicSampleRecorder& micSampleRecorder;
    MicPitchTrackerComponent& micPitchTracker;
    QPointer<QProgressBar> micLevelMeter;
    QPointer<QLabel> micNoteText;
    MicLevelMeter levelMeter;
    double secondsSinceLastNote = 0;
    bool isNoteShown = false;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
