#include "core/audio/HeldNoteCanceller.h"

#include "SignalGenerator.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vocarix {
namespace {

constexpr int SampleRate = 44100;
constexpr int Count = 2048;
const std::vector<double> Timbre = {0.6, 1, 0.5, 0.3, 0.2};

std::vector<float> Mix(double firstHz, double firstGain, double secondHz, double secondGain) {
    const std::vector<double> first = audiotest::HarmonicTone(firstHz, Timbre, SampleRate, Count, 3);
    const std::vector<double> second = audiotest::HarmonicTone(secondHz, Timbre, SampleRate, Count, 5);
    std::vector<float> samples(first.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(0.3 * (firstGain * first[i] + secondGain * second[i]));
    }
    return samples;
}

// A steady note cancelled at its own period (a fraction of a sample off the whole period) leaves next
// to nothing; cancelled in a blend with a note three half-tones above, it leaves that note, whose
// period is found from an estimate between the two.
TEST(HeldNoteCancellerTest, LeavesTheOtherNoteOfABlend) {
    const double held = audiotest::NoteFrequency(62);
    const double other = audiotest::NoteFrequency(65);
    HeldNoteCanceller canceller(Count);

    ASSERT_TRUE(canceller.Cancel(Mix(held, 1, other, 0), static_cast<float>(SampleRate / held)));
    EXPECT_LT(canceller.ResidualShare(), 0.001f);

    ASSERT_TRUE(canceller.Cancel(Mix(held, 1, other, 0.7), static_cast<float>(SampleRate / held)));
    EXPECT_GT(canceller.ResidualShare(), 0.12f);
    const PeriodVerifier::Peak remaining =
        canceller.FindPeak(static_cast<float>(SampleRate / audiotest::NoteFrequency(64)), 0.2f);
    EXPECT_GT(remaining.periodicity, 0.95f);
    EXPECT_NEAR(remaining.period, SampleRate / other, 0.005 * SampleRate / other);
}

// Too short a stretch for the shift, no period (or none that is a number), or silence: nothing is
// cancelled, and nothing remains to be searched.
TEST(HeldNoteCancellerTest, RefusesWhatItCannotJudge) {
    HeldNoteCanceller canceller(Count);
    const std::vector<float> note = Mix(110, 1, 220, 0);
    EXPECT_FALSE(canceller.Cancel(std::span<const float>(note).first(500), 401));
    EXPECT_FALSE(canceller.Cancel(note, 0));
    EXPECT_FALSE(canceller.Cancel(note, std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(canceller.Cancel(note, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(canceller.FindPeak(401, 0.2f).periodicity, -1);
    EXPECT_FALSE(canceller.Cancel(std::vector<float>(Count, 0.0f), 401));
}

}  // namespace
}  // namespace vocarix
