#include "core/audio/MicPitchTracker.h"

#include "SignalGenerator.h"
#include "core/audio/CamdAudioSamplesAnalyzer.h"
#include "core/audio/DywaAudioSamplesAnalyzer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace vocarix;

namespace {

struct Call {
    int start;
    int end;
    int amplification;
    int noiseSuppression;
};

// Notes the arguments of each analysis and reports note 69 every time, so the number of published
// events equals the number of analyses. The list is held by reference because the tracker takes
// ownership of the recorder while the test still has to read the calls.
class RangeRecorder : public IAudioSamplesAnalyzer {
public:
    explicit RangeRecorder(std::vector<Call>& calls) : calls(calls) {}
    bool ModifySamplesInPlace() const override { return true; }
    void SetModifySamplesInPlace(bool) override {}
    std::optional<PitchEvent> ProcessAudioSamples(std::span<float>, int start, int end, int amplification,
                                                  int noiseSuppression) override {
        calls.push_back({start, end, amplification, noiseSuppression});
        return PitchEvent(69);
    }

private:
    std::vector<Call>& calls;
};

// A one-second buffer and events as the recorder publishes them: n new samples are the range
// length − n to length − 1, which counts n − 1.
class MicPitchTrackerTest : public ::testing::Test {
protected:
    static constexpr int BufferLength = 44100;

    MicPitchTrackerTest() : buffer(BufferLength, 0.0f) {
        subscription = tracker.PitchEventStream().Subscribe(
            [this](const std::optional<PitchEvent>& pitchEvent) { published.push_back(pitchEvent); });
    }

    // The range counts one less than newSamples: Deliver(2049) spans 42051 to 44099 and counts
    // 2048.
    void Deliver(int newSamples, int amplification = 1, int noiseSuppression = 5) {
        tracker.OnRecordingEvent(RecordingEvent(buffer, BufferLength - newSamples, BufferLength - 1), amplification,
                                 noiseSuppression);
    }

    std::vector<float> buffer;
    MicPitchTracker tracker;
    std::vector<std::optional<PitchEvent>> published;
    // Declared last and so destroyed first, while the tracker and the list that the callback
    // writes to still exist.
    Subscription subscription;
};

}  // namespace

TEST_F(MicPitchTrackerTest, BuffersUntilEnoughSamplesThenAnalysesTheNewest) {
    std::vector<Call> calls;
    tracker.ReplaceAudioSamplesAnalyzer(std::make_unique<RangeRecorder>(calls));

    // Events counting 600 and then 500 new samples.
    tracker.OnRecordingEvent(RecordingEvent(buffer, 100, 700), 3, 7);
    // 600 samples are below the minimum of 1024, so they are only counted.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tracker.BufferedNotAnalyzedSampleCount(), 600);
    tracker.OnRecordingEvent(RecordingEvent(buffer, 700, 1200), 3, 7);
    ASSERT_EQ(calls.size(), 1u);
    // The start is derived from the end of the buffer and the total of 600 + 500 samples, not from
    // the indices in the events, which end at 1200.
    EXPECT_EQ(calls[0].start, BufferLength - 1100);
    EXPECT_EQ(calls[0].end, BufferLength);
    EXPECT_EQ(calls[0].amplification, 3);
    EXPECT_EQ(calls[0].noiseSuppression, 7);
    EXPECT_EQ(tracker.BufferedNotAnalyzedSampleCount(), 0);
    EXPECT_EQ(published.size(), 1u);

    // One event of 3000 new samples: only the newest 2048 are used.
    Deliver(3001);
    ASSERT_EQ(calls.size(), 2u);
    // The 952 older samples are dropped and not kept for the next analysis, as the count of 0
    // shows.
    EXPECT_EQ(calls[1].start, BufferLength - 2048);
    EXPECT_EQ(tracker.BufferedNotAnalyzedSampleCount(), 0);

    // Exactly the minimum is analysed; one short of it is not.
    Deliver(1024);
    // Deliver(1024) counts 1023, so nothing happens yet. Deliver(2) adds the one sample that
    // completes 1024.
    EXPECT_EQ(calls.size(), 2u);
    Deliver(2);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].start, BufferLength - 1024);
}

TEST_F(MicPitchTrackerTest, PublishesTheNoteAndNoneAndKeepsTheDisplayFields) {
    tracker.ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Dywa, 44100);
    const std::vector<float> tone = audiotest::Sine(440, 44100, BufferLength);
    std::copy(tone.begin(), tone.end(), buffer.begin());
    // Counts 2048 new samples, enough for a full-length analysis in one event.
    Deliver(2049);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], PitchEvent(69));
    EXPECT_EQ(tracker.LastMidiNote(), 69);
    EXPECT_EQ(tracker.LastMidiNoteName(), "A4");

    std::fill(buffer.begin(), buffer.end(), 0.0f);
    Deliver(2049);
    ASSERT_EQ(published.size(), 2u);
    // Silence is published as an empty value and not skipped, so subscribers learn that the note
    // has ended.
    EXPECT_FALSE(published[1].has_value());
    EXPECT_EQ(tracker.LastMidiNote(), 0);
    EXPECT_EQ(tracker.LastMidiNoteName(), "");
}

TEST_F(MicPitchTrackerTest, WithoutADetectorNothingIsAnalysed) {
    // 4999 samples are well above the minimum, so the absent detector is the only reason for the
    // silence on the stream.
    Deliver(5000);
    EXPECT_TRUE(published.empty());
}

TEST(AbstractMicPitchTrackerTest, CreatesTheDetectorOfTheAlgorithm) {
    auto dywa = AbstractMicPitchTracker::CreateAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Dywa, 48000);
    // The dynamic_cast has to succeed before the static_casts below may treat the object as this
    // type.
    ASSERT_NE(dynamic_cast<DywaAudioSamplesAnalyzer*>(dywa.get()), nullptr);
    EXPECT_EQ(static_cast<DywaAudioSamplesAnalyzer&>(*dywa).MaxSampleLength(), 2048);
    EXPECT_EQ(static_cast<DywaAudioSamplesAnalyzer&>(*dywa).PitchTracker().SampleRateHz(), 48000);
    auto camd = AbstractMicPitchTracker::CreateAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Camd, 44100);
    ASSERT_NE(dynamic_cast<CamdAudioSamplesAnalyzer*>(camd.get()), nullptr);
    EXPECT_EQ(static_cast<CamdAudioSamplesAnalyzer&>(*camd).MaxSampleLength(), 2048);

    try {
        // 2 stands for no known algorithm. The failure after this call is reached only if nothing
        // is thrown, and an exception of another type also fails the test.
        AbstractMicPitchTracker::CreateAudioSamplesAnalyzer(static_cast<EPitchDetectionAlgorithm>(2), 44100);
        ADD_FAILURE() << "no error for an unknown algorithm";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown pitch detection algorithm:2");
    }
}

TEST(AbstractMicPitchTrackerTest, FrameUpdateHandsTheBiasToACamdDetector) {
    MicPitchTracker tracker;
    tracker.ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Camd, 44100);
    auto* camd = dynamic_cast<CamdAudioSamplesAnalyzer*>(tracker.AudioSamplesAnalyzer());
    ASSERT_NE(camd, nullptr);
    // A new detector starts with a bias of 0. The tracker's own value, 0.1 unless set otherwise,
    // arrives with the frame update.
    EXPECT_EQ(camd->HalftoneContinuationBias(), 0.0f);
    tracker.OnFrameUpdate();
    EXPECT_EQ(camd->HalftoneContinuationBias(), 0.1f);
    tracker.SetHalftoneContinuationBias(0.4f);
    tracker.OnFrameUpdate();
    EXPECT_EQ(camd->HalftoneContinuationBias(), 0.4f);

    tracker.ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Dywa, 44100);
    tracker.OnFrameUpdate();  // nothing to hand over
    EXPECT_NE(dynamic_cast<DywaAudioSamplesAnalyzer*>(tracker.AudioSamplesAnalyzer()), nullptr);
}

TEST(AbstractMicPitchTrackerTest, ReplacedDetectorStartsWithoutHistory) {
    MicPitchTracker tracker;
    tracker.ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Dywa, 44100);
    std::vector<float> buffer = audiotest::Sine(220, 44100, 44100);
    for (int i = 0; i < 3; ++i) {
        // Each event counts 2048 samples and triggers one analysis. Three analyses of the same
        // steady tone bring the confidence to 3.
        tracker.OnRecordingEvent(RecordingEvent(buffer, 44100 - 2049, 44099), 1, 5);
    }
    auto& dywa = static_cast<DywaAudioSamplesAnalyzer&>(*tracker.AudioSamplesAnalyzer());
    EXPECT_EQ(dywa.PitchTracker().PitchConfidence(), 3);
    tracker.ReplaceAudioSamplesAnalyzer(EPitchDetectionAlgorithm::Dywa, 44100);
    // The detector is fetched again because dywa refers to the one just replaced. A confidence of
    // -1 is the state before any analysis.
    EXPECT_EQ(static_cast<DywaAudioSamplesAnalyzer&>(*tracker.AudioSamplesAnalyzer()).PitchTracker().PitchConfidence(),
              -1);
}
