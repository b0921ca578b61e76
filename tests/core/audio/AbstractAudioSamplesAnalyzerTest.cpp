/*
 * Tests the steps that come before pitch detection, using a subclass that records what it is given
 * in place of a real detector. ProcessAudioSamples limits the range to the buffer, takes the
 * largest power of two that fits from its start, amplifies that stretch and applies the noise
 * gate. Only then does it call AnalyzeStretch, or OnNoPitchDetected if the gate rejects the
 * stretch. The two counters show which way a call went, and when both stay zero the range was too
 * short.
 */
#include "core/audio/AbstractAudioSamplesAnalyzer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace vocarix;

namespace {

// Records what the frame hands to the detector.
class RecordingAnalyzer : public AbstractAudioSamplesAnalyzer {
public:
    explicit RecordingAnalyzer(int maxSampleLength = 2048) : AbstractAudioSamplesAnalyzer(maxSampleLength) {}

    // Used only to compare addresses, which tells whether the detector worked on the caller's
    // buffer or on a copy.
    const float* stretchStart = nullptr;
    // The samples are copied, because the span is lent to the detector just for the duration of
    // the call.
    std::vector<float> stretch;
    int analyses = 0;
    int gateRejections = 0;

protected:
    std::optional<PitchEvent> AnalyzeStretch(std::span<const float> samples) override {
        ++analyses;
        stretchStart = samples.data();
        stretch.assign(samples.begin(), samples.end());
        // Always reports a pitch, so an empty result from ProcessAudioSamples means that the
        // detector was never reached.
        return PitchEvent(60);
    }
    void OnNoPitchDetected() override { ++gateRejections; }
};

// Values run from 0.1 to 0.1999, above the 0.05 needed at noise suppression 5, so the gate never
// interferes with the length tests.
std::vector<float> Ramp(int length) {
    std::vector<float> samples(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        samples[static_cast<std::size_t>(i)] = 0.1f + 0.0001f * static_cast<float>(i % 1000);
    }
    return samples;
}

// For example, a range of 1023 samples from index 3 gives a stretch of 512. The longest stretch
// need not be a power of two itself: 5000 samples with a limit of 1500 give 1024.
struct LengthRow {
    int start;
    int rangeLength;
    int maxSampleLength;
    int expectedStretchLength;  // 0: no analysis
};

class StretchLengthTest : public ::testing::TestWithParam<LengthRow> {};

}  // namespace

TEST_P(StretchLengthTest, AnalysesTheOldestPowerOfTwoOfTheRange) {
    const LengthRow row = GetParam();
    std::vector<float> buffer = Ramp(8000);
    RecordingAnalyzer analyzer(row.maxSampleLength);
    const auto result = analyzer.ProcessAudioSamples(buffer, row.start, row.start + row.rangeLength, 1, 5);
    if (row.expectedStretchLength == 0) {
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(analyzer.analyses, 0);
        // A range under 256 samples ends the call before the gate, so it does not count as a
        // rejection by noise.
        EXPECT_EQ(analyzer.gateRejections, 0);
        return;
    }
    ASSERT_EQ(analyzer.analyses, 1);
    EXPECT_EQ(static_cast<int>(analyzer.stretch.size()), row.expectedStretchLength);
    // The stretch begins where the range begins, so what is dropped are the newest samples. A
    // range of 1027 from index 11 uses 11 to 1034 and leaves out the last three.
    EXPECT_EQ(analyzer.stretchStart, buffer.data() + row.start);
}

INSTANTIATE_TEST_SUITE_P(Rows, StretchLengthTest,
                         ::testing::Values(LengthRow{0, 255, 2048, 0}, LengthRow{0, 256, 2048, 256},
                                           LengthRow{7, 257, 2048, 256}, LengthRow{3, 1023, 2048, 512},
                                           LengthRow{1, 1024, 2048, 1024}, LengthRow{5, 1025, 2048, 1024},
                                           LengthRow{11, 1027, 2048, 1024}, LengthRow{0, 1500, 2048, 1024},
                                           LengthRow{9, 2047, 2048, 1024}, LengthRow{0, 2048, 2048, 2048},
                                           LengthRow{13, 2049, 2048, 2048}, LengthRow{0, 5000, 2048, 2048},
                                           LengthRow{0, 5000, 1024, 1024}, LengthRow{0, 5000, 1500, 1024}));

TEST(AbstractAudioSamplesAnalyzerTest, RangeOutsideTheBufferIsLimitedToIt) {
    std::vector<float> buffer = Ramp(1000);
    RecordingAnalyzer analyzer;
    // -50 becomes 0 and 5000 becomes 1000. The largest power of two within 1000 samples is 512.
    ASSERT_TRUE(analyzer.ProcessAudioSamples(buffer, -50, 5000, 1, 5).has_value());
    EXPECT_EQ(analyzer.stretch.size(), 512u);
    EXPECT_EQ(analyzer.stretchStart, buffer.data());
    EXPECT_FALSE(analyzer.ProcessAudioSamples(buffer, 900, 5000, 1, 5).has_value());  // 100 samples left
    EXPECT_FALSE(analyzer.ProcessAudioSamples(buffer, 600, 100, 1, 5).has_value());   // inverted
    EXPECT_EQ(analyzer.analyses, 1);
}

TEST(AbstractAudioSamplesAnalyzerTest, AmplifiesTheStretchInPlaceOnly) {
    std::vector<float> buffer(3000, 0.01f);
    RecordingAnalyzer analyzer;
    // The range holds 1300 samples, so the stretch has 1024 and ends at index 1123. Without
    // amplification the level of 0.01 would fail the gate, so the gate must come second.
    ASSERT_TRUE(analyzer.ProcessAudioSamples(buffer, 100, 1400, 10, 5).has_value());
    // The stretch is 1024 samples from 100; the gate sees 0.1 ≥ 0.05.
    EXPECT_FLOAT_EQ(analyzer.stretch.front(), 0.1f);
    EXPECT_FLOAT_EQ(buffer[100], 0.1f);
    EXPECT_FLOAT_EQ(buffer[1123], 0.1f);
    // Index 1124 still belongs to the requested range but not to the stretch, and so keeps its
    // value.
    EXPECT_FLOAT_EQ(buffer[1124], 0.01f);
    EXPECT_FLOAT_EQ(buffer[99], 0.01f);
}

TEST(AbstractAudioSamplesAnalyzerTest, WithoutModifyingInPlaceTheCallersBufferStaysUntouched) {
    std::vector<float> buffer(3000, 0.01f);
    RecordingAnalyzer analyzer;
    analyzer.SetModifySamplesInPlace(false);
    ASSERT_TRUE(analyzer.ProcessAudioSamples(buffer, 0, 2048, 10, 5).has_value());
    EXPECT_FLOAT_EQ(analyzer.stretch[5], 0.1f);
    // The detector gets amplified samples from other storage, while the caller's buffer keeps 0.01
    // everywhere.
    EXPECT_NE(analyzer.stretchStart, buffer.data());
    for (float sample : buffer) {
        ASSERT_FLOAT_EQ(sample, 0.01f);
    }
}

// The gate compares the loudest absolute value after amplification with the suppression factor in
// percent, and equality passes. For example, 0.03 amplified by 2 is 0.06 and passes 0.05, while
// 0.3 amplified by 0 is silence and fails.
TEST(AbstractAudioSamplesAnalyzerTest, NoiseGate) {
    struct Row {
        float loudestSample;
        int amplification;
        int noiseSuppression;
        bool analysed;
    };
    const Row rows[] = {
        {0.049f, 1, 5, false}, {0.05f, 1, 5, true}, {-0.05f, 1, 5, true},  {0.0f, 1, 0, true},
        {0.3f, 0, 5, false},   {0.03f, 2, 5, true}, {0.9f, 1, 100, false}, {1.0f, 1, 100, true},
    };
    for (const Row& row : rows) {
        std::vector<float> buffer(1024, 0.0f);
        // One loud sample among zeros is enough, so the gate looks at the peak and not at an
        // average.
        buffer[700] = row.loudestSample;
        RecordingAnalyzer analyzer;
        const auto result = analyzer.ProcessAudioSamples(buffer, 0, 1024, row.amplification, row.noiseSuppression);
        EXPECT_EQ(result.has_value(), row.analysed) << row.loudestSample << " x" << row.amplification;
        EXPECT_EQ(analyzer.gateRejections, row.analysed ? 0 : 1) << row.loudestSample;
    }
}

TEST(AbstractAudioSamplesAnalyzerTest, StaticHelpers) {
    std::vector<float> buffer(10, 1.0f);
    AbstractAudioSamplesAnalyzer::ApplyAmplification(buffer, 8, 20, 3);  // stops at the end of the buffer
    EXPECT_FLOAT_EQ(buffer[7], 1.0f);
    EXPECT_FLOAT_EQ(buffer[8], 3.0f);
    EXPECT_FLOAT_EQ(buffer[9], 3.0f);
    // The end index is exclusive: samples 0 and 1 become zero, sample 2 stays.
    AbstractAudioSamplesAnalyzer::ApplyAmplification(buffer, 0, 2, 0);
    EXPECT_FLOAT_EQ(buffer[0], 0.0f);
    EXPECT_FLOAT_EQ(buffer[2], 1.0f);

    // The range from 5 to 5 is empty and counts as level 0, which reaches a threshold of 0 but not
    // one of 0.05.
    EXPECT_TRUE(AbstractAudioSamplesAnalyzer::IsAboveNoiseSuppressionThreshold(buffer, 5, 5, 0));
    EXPECT_FALSE(AbstractAudioSamplesAnalyzer::IsAboveNoiseSuppressionThreshold(buffer, 5, 5, 5));

    struct Row {
        int x;
        int expected;
    };
    // Zero and negative numbers give 0. The largest int gives 1 << 30, the highest power of two an
    // int can hold.
    for (const Row row : {Row{0, 0}, Row{-4, 0}, Row{1, 1}, Row{2, 2}, Row{3, 2}, Row{255, 128}, Row{256, 256},
                          Row{1500, 1024}, Row{2049, 2048}, Row{std::numeric_limits<int>::max(), 1 << 30}}) {
        EXPECT_EQ(AbstractAudioSamplesAnalyzer::PreviousPowerOfTwo(row.x), row.expected) << row.x;
    }
}

TEST(AbstractAudioSamplesAnalyzerTest, RejectsTooShortLongestStretch) {
    // 256 is the shortest stretch that is analysed, so a smaller limit could never lead to an
    // analysis and is refused by the constructor.
    EXPECT_THROW(RecordingAnalyzer(255), std::invalid_argument);
}
