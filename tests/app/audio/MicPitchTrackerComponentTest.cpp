/*
 * Drives a recorder and a pitch tracker by hand, without real audio or a running frame loop.
 * Samples pushed into the scripted microphone are picked up by the recorder's update, analysed by
 * the tracker and end as pitch events in a list that the tests read. Changes of the settings take
 * effect when the frame observers are polled, so tests poll after a change. Both components must
 * be injected before use, and a profile must be set before recording starts.
 */
#include "app/audio/MicPitchTrackerComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/ConsoleLogRecorder.h"
#include "app/audio/AudioOutputSourceComponent.h"
#include "app/audio/MicSampleRecorder.h"
#include "app/settings/Settings.h"
#include "core/audio/CamdAudioSamplesAnalyzer.h"
#include "core/audio/DywaAudioSamplesAnalyzer.h"
#include "core/audio/MicPitchTracker.h"
#include "engine/audio/ScriptedMicrophone.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneObject.h"

using namespace vocarix;
using AudioLogRecorder = vocarix::test::ConsoleLogRecorder;

namespace {

std::shared_ptr<MicProfile> Profile(int sampleRate, int amplification = 0) {
    auto profile = std::make_shared<MicProfile>("Mic", std::nullopt);
    profile->SampleRate = sampleRate;
    profile->Amplification = amplification;
    return profile;
}

// The recorder's scene object as the main screen builds it, on a scripted microphone "Mic" that
// records at any rate up to 48000 Hz.
class MicPitchTrackerComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        microphone.AddDevice("Mic", 0, 48000);
        // One silent sample is there as soon as recording starts; the tests of sample counts have
        // to allow for it.
        microphone.SetSamplesOnStart({0.0f});
        injector->BindAs<IMicrophone>(&microphone);
        injector->BindAs<ISettings>(&settings);
        // The bindings above must exist before the components are injected, as injection hands
        // them over.
        injector->Inject(recorder);
        injector->Inject(tracker);
        pitchSubscription = tracker.PitchEventStream().Subscribe(
            [this](const std::optional<PitchEvent>& pitchEvent) { pitchEvents.push_back(pitchEvent); });
    }

    // Feeds a sine in frames of 1/30 s, one frame update per frame.
    void RecordSine(double frequencyInHz, float amplitude, double seconds) {
        // Taken from the recorder, so a profile must be set before this is called. The tests'
        // rates divide by 30 without remainder: 44100 gives 1470 samples per frame, 22050 gives
        // 735 and 48000 gives 1600.
        const int sampleRate = recorder.FinalSampleRate().Value();
        const int samplesPerFrame = sampleRate / 30;
        const auto frames = static_cast<int>(seconds * 30);
        std::vector<float> chunk(static_cast<std::size_t>(samplesPerFrame));
        for (int frame = 0; frame < frames; ++frame) {
            for (float& sample : chunk) {
                // The phase comes from the running count of all samples fed, not from the position
                // in the chunk. Restarting at 0 for each chunk could make the wave jump at frame
                // borders and disturb the detected pitch.
                sample = amplitude *
                         static_cast<float>(std::sin(2.0 * std::numbers::pi * frequencyInHz * fedSamples / sampleRate));
                ++fedSamples;
            }
            microphone.Push("Mic", chunk);
            recorder.Update();
            tracker.Update();
        }
    }

    // The events as MIDI notes in order of arrival, with -1 for an analysis that found no pitch,
    // so that a gap fails a comparison with the expected note.
    std::vector<int> Notes() const {
        std::vector<int> notes;
        for (const auto& pitchEvent : pitchEvents) {
            notes.push_back(pitchEvent ? pitchEvent->MidiNote() : -1);
        }
        return notes;
    }

    // Declared first, so it is listening before the other members are built and until they are
    // destroyed.
    AudioLogRecorder log;
    ScriptedMicrophone microphone;
    Settings settings;
    SceneObject object{"MicSampleRecorder"};
    AudioOutputSourceComponent& outputSource = object.AddComponent<AudioOutputSourceComponent>();
    MicSampleRecorder& recorder = object.AddComponent<MicSampleRecorder>();
    MicPitchTrackerComponent& tracker = object.AddComponent<MicPitchTrackerComponent>();
    std::shared_ptr<Injector> injector = Injector::Create();
    std::vector<std::optional<PitchEvent>> pitchEvents;
    // Declared after pitchEvents and so destroyed before it: the callback cannot write to a list
    // that is gone.
    Subscription pitchSubscription;
    long long fedSamples = 0;
};

struct SineCase {
    EPitchDetectionAlgorithm algorithm;
    int sampleRate;
    double frequencyInHz;
    int midiNote;
};

// GoogleTest finds this function by its name and shows its text for the parameter in place of raw
// bytes.
void PrintTo(const SineCase& sine, std::ostream* stream) {
    *stream << sine.frequencyInHz << " Hz at " << sine.sampleRate << " Hz";
}

class MicPitchTrackerSineTest : public MicPitchTrackerComponentTest, public ::testing::WithParamInterface<SineCase> {};

}  // namespace

TEST_P(MicPitchTrackerSineTest, ReportsTheNoteOfASineRecordedAtTheRecordersRate) {
    const SineCase& sine = GetParam();
    settings.SetPitchDetectionAlgorithm(sine.algorithm);
    FrameValueObservers::PollAll();
    // The profile reaches the recorder directly, as the main screen hands it over.
    recorder.SetMicProfile(Profile(sine.sampleRate));
    recorder.StartRecording();
    ASSERT_TRUE(recorder.IsRecording().Value());

    RecordSine(sine.frequencyInHz, 0.5f, 1.0);

    const std::vector<int> notes = Notes();
    // At least 5 events leave three or more for the loop below, which skips two and would
    // otherwise pass without checking anything.
    ASSERT_GE(notes.size(), 5u);
    // The first analyses may still see the silence before the tone.
    for (std::size_t i = 2; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i], sine.midiNote) << "analysis " << i;
    }
    // A cast to a reference throws if the tracker is of another type, which fails the test.
    const auto& midiTracker = dynamic_cast<const MicPitchTracker&>(tracker.GetTracker());
    EXPECT_EQ(midiTracker.LastMidiNote(), sine.midiNote);
}

// The notes follow from 69 + 12 * log2(f / 440): 440 Hz gives 69, and 261.63 Hz lies nine
// halftones lower at 60.
INSTANTIATE_TEST_SUITE_P(AlgorithmsAndRates, MicPitchTrackerSineTest,
                         ::testing::Values(SineCase{EPitchDetectionAlgorithm::Dywa, 44100, 440.0, 69},
                                           SineCase{EPitchDetectionAlgorithm::Dywa, 22050, 440.0, 69},
                                           SineCase{EPitchDetectionAlgorithm::Dywa, 48000, 261.63, 60},
                                           SineCase{EPitchDetectionAlgorithm::Camd, 44100, 440.0, 69},
                                           SineCase{EPitchDetectionAlgorithm::Camd, 48000, 261.63, 60}),
                         [](const ::testing::TestParamInfo<SineCase>& info) {
                             // Test names must be unique and made of letters and digits, for
                             // example "DywaAt44100HzNote69".
                             return std::string(info.param.algorithm == EPitchDetectionAlgorithm::Dywa ? "Dywa"
                                                                                                       : "Camd") +
                                    "At" + std::to_string(info.param.sampleRate) + "HzNote" +
                                    std::to_string(info.param.midiNote);
                         });

TEST_F(MicPitchTrackerComponentTest, AmplifiesACopyAndLeavesTheRecordersBufferAsRecorded) {
    // A quiet tone passes the noise gate (5 % of full scale) only amplified by 20 dB.
    for (int amplification : {0, 20}) {
        // 20 dB is a factor of 10: the peak of 0.03 becomes 0.3 and passes the gate at 0.05, while
        // with 0 dB it stays below.
        recorder.SetMicProfile(Profile(44100, amplification));
        recorder.StartRecording();
        pitchEvents.clear();

        RecordSine(440.0, 0.03f, 0.5);

        ASSERT_FALSE(pitchEvents.empty());
        EXPECT_EQ(pitchEvents.back().has_value(), amplification == 20) << amplification;
        // Amplifying in place would leave peaks near 0.3 here, ten times what was fed.
        float loudest = 0.0f;
        for (float sample : recorder.MicSamples()) {
            loudest = std::max(loudest, std::abs(sample));
        }
        EXPECT_LE(loudest, 0.03f) << "the recorder's buffer was amplified in place";
        recorder.StopRecording();
    }
}

TEST_F(MicPitchTrackerComponentTest, CollectsNewSamplesUntilEnoughForAnAnalysis) {
    recorder.SetMicProfile(Profile(44100));
    recorder.StartRecording();
    recorder.Update();  // the sample that was there at the start
    ASSERT_TRUE(pitchEvents.empty());

    // 600 and 500 new samples count as 599 and 499: the second batch completes 1024.
    microphone.Push("Mic", std::vector<float>(600, 0.0f));
    // 599 samples are short of 1024, so no event may come yet. The tracker's own update is not
    // called in this test: the recorder's update alone leads to the analysis.
    recorder.Update();
    EXPECT_TRUE(pitchEvents.empty());
    microphone.Push("Mic", std::vector<float>(500, 0.0f));
    recorder.Update();
    ASSERT_EQ(pitchEvents.size(), 1u);
    EXPECT_FALSE(pitchEvents[0].has_value());  // silence
    // 599 + 499 = 1098, yet nothing is carried over: the 74 samples beyond 1024 do not count
    // towards the next analysis.
    EXPECT_EQ(dynamic_cast<const MicPitchTracker&>(tracker.GetTracker()).BufferedNotAnalyzedSampleCount(), 0);
}

TEST_F(MicPitchTrackerComponentTest, DetectorFollowsTheSettingsAlgorithmOnlyWhileTheRecorderHasAProfile) {
    // Asks the tracker anew each time, because a change of algorithm can replace the detector.
    auto detector = [this] { return tracker.GetTracker().AudioSamplesAnalyzer(); };
    ASSERT_NE(dynamic_cast<DywaAudioSamplesAnalyzer*>(detector()), nullptr);
    FrameValueObservers::PollAll();

    // Without a profile the old detector stays.
    settings.SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm::Camd);
    FrameValueObservers::PollAll();
    EXPECT_NE(dynamic_cast<DywaAudioSamplesAnalyzer*>(detector()), nullptr);

    // With one, the next frame brings a new detector of the chosen kind.
    recorder.SetMicProfile(Profile(44100));
    // Back to Dywa first, so that the later switch to Camd is a real change made while a profile
    // is set.
    settings.SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm::Dywa);
    FrameValueObservers::PollAll();
    EXPECT_NE(dynamic_cast<DywaAudioSamplesAnalyzer*>(detector()), nullptr);
    // Kept only to compare addresses; it must not be dereferenced once the detector may have been
    // replaced.
    IAudioSamplesAnalyzer* before = detector();
    settings.SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm::Camd);
    FrameValueObservers::PollAll();
    EXPECT_NE(dynamic_cast<CamdAudioSamplesAnalyzer*>(detector()), nullptr);
    EXPECT_NE(detector(), before);
    // A frame without a change keeps it.
    before = detector();
    FrameValueObservers::PollAll();
    EXPECT_EQ(detector(), before);

    // The continuation bias reaches a CAMD detector in the frame update.
    tracker.GetTracker().SetHalftoneContinuationBias(0.4f);
    tracker.Update();
    EXPECT_FLOAT_EQ(dynamic_cast<CamdAudioSamplesAnalyzer*>(detector())->HalftoneContinuationBias(), 0.4f);
}

TEST_F(MicPitchTrackerComponentTest, AProfileGivenThroughTheTrackerReachesTheRecorderWithADetectorOfTheSettings) {
    // The algorithm changed while the recorder had no profile: the old detector stayed.
    settings.SetPitchDetectionAlgorithm(EPitchDetectionAlgorithm::Camd);
    FrameValueObservers::PollAll();
    FrameValueObservers::PollAll();
    // Without this precondition the last check could pass even if setting the profile did nothing
    // to the detector.
    ASSERT_NE(dynamic_cast<DywaAudioSamplesAnalyzer*>(tracker.GetTracker().AudioSamplesAnalyzer()), nullptr);
    const auto profile = Profile(22050);

    // No frame is polled after this call, so recorder, rate and detector must all be up to date
    // when it returns.
    tracker.SetMicProfile(profile);

    // Compares pointers: the recorder must hold this very profile, not an equal copy.
    EXPECT_EQ(recorder.GetMicProfile(), profile);
    EXPECT_EQ(tracker.GetMicProfile(), profile);
    EXPECT_EQ(recorder.FinalSampleRate().Value(), 22050);
    EXPECT_NE(dynamic_cast<CamdAudioSamplesAnalyzer*>(tracker.GetTracker().AudioSamplesAnalyzer()), nullptr);
}
