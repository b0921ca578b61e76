#include "core/audio/DywaPitchTracker.h"

#include "core/audio/CommonPeriod.h"
#include "core/audio/FormantPartial.h"
#include "core/audio/OctaveJump.h"

#include "core/util/CpuTargets.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vocarix {

namespace {

constexpr float AcceptedRelativeError = 0.2f;
constexpr int MaxConfidence = 5;
constexpr float NoPitch = -1;
// Confidence given to a pitch taken on a leap (as to a refused pitch brought again).
constexpr int LeapConfidence = 2;
// From this periodicity on, a pitch is taken as sung (see ComputePitch).
constexpr float ClearPeriodicity = 0.6f;
// A leap down, or up to this frequency ratio (an octave, and a little less than a half-tone more), is
// taken at once in noise where the held note no longer repeats in the later half of the stretch, this
// much less than the new pitch does.
constexpr float LargestStepWithoutClearPeriodicity = 2.1f;
constexpr float EndedNoteMargin = 0.2f;
// The octave below a held note is a moment of it where the later half of the stretch repeats at the
// held period no more than this much worse than at the pitch found.
constexpr float OctaveBelowHeldMargin = 0.1f;
// From this confidence on a pitch counts as a held note: the post-processing corrects an octave jump
// away from it, and ComputePitch keeps it over a sudden octave jump (see HeldPitchOverOctaveJump).
constexpr int HeldConfidence = 3;
// A jump to 2, 3 or 4 times the held frequency, within this share, is an octave jump (an octave, an
// octave and a fifth, two octaves).
constexpr float OctaveJumpTolerance = 0.08f;
// A period's peak is looked up within this share of it.
constexpr float HeldPeriodSearchRelativeShift = 0.03f;
// Within this share of the held period, the fractions of a period the later half was checked at are
// those of the held period.
constexpr float MeasuredPeriodAgreement = 0.01f;

// The octave of a pitch found is the held note itself within this share of the held pitch (a
// quarter-tone); see DynamicPostProcessing.
constexpr float OctaveCorrectionAgreement = 0.03f;

bool IsNear(float reference, float candidate) {
    return std::fabs(reference - candidate) / candidate < AcceptedRelativeError;
}

// The later half of a stretch has another pitch when its period differs by more than this share
// (a quarter-tone).
constexpr float LaterPeriodAgreement = 0.03f;
// Stretches from this length on are checked for a new note in their later half.
constexpr int LaterHalfMinSampleCount = 1024;
// From this length on the later half of a stretch (1024 samples and more) holds enough periods of a
// sung note for its own estimate to be the more precise one where it differs from the whole
// stretch's by more than this share (about 17 cents) and repeats at least as clearly: the whole
// stretch then blends the end of the note before into its estimate.
constexpr int PreciseLaterHalfMinSampleCount = 2048;
constexpr float LaterEstimateAgreement = 0.01f;
// The later half's estimate is the more precise one where it repeats up to this much less clearly than
// the whole stretch, where it holds at least this many of the note's periods (see CheckWaveletPitch).
constexpr float LaterPeriodicityMargin = 0.1f;
constexpr float LaterHalfMinPeriods = 4;
// Stretches from this length on are searched over the whole sung range where no candidate repeats.
constexpr int SungRangeSearchMinSampleCount = 1024;
// A stretch that repeats only loosely (a choir's detuned voices in loud noise) can place the held
// note's period up to this share off (a little more than a half-tone); an estimate farther from the
// held note is a step to another note.
constexpr float LooseEstimateAgreement = 0.08f;
// From this periodicity on, the period found by the search of the whole sung range is an estimate of
// the note being sung, however near the held note (see PitchOfBestSungPeriod).
constexpr float ClearEstimatePeriodicity = 0.9f;
// A wavelet period that had no candidate checked is looked up within this share of it.
constexpr float WaveletPeakSearchRelativeShift = 0.03f;
// Within this share of the wavelet's period (about 5 cents) the wavelet's own frequency is kept.
constexpr float WaveletPeriodAgreement = 0.003f;
// A note whose fundamental is weak repeats at its half period almost as well as at its period. It
// is recognised as held when the analyses before took its period at least this many times in a row
// and the samples never repeated at its half period worse than this: its odd harmonics carried less
// than about 30 % of its energy all along (a note with a clear fundamental is anti-correlated there).
constexpr int WeakFundamentalHeldCount = 2;
constexpr float WeakFundamentalHalfPeriodicity = 0.4f;
// How much worse the samples must repeat at the odd multiples of a period than at the even ones
// around them (the 3rd against the mean of the 2nd and 4th) for the odd ones to be the held note's
// weak fundamental rather than chance.
constexpr float OddMultipleDip = 0.03f;
// The peak at twice a period is looked up within this share of it.
constexpr float DoubledPeriodSearchRelativeShift = 0.03f;

// A held period within this share of the one before (less than a whole tone) is no new note for the
// note before it (see RememberHeldPeriod).
constexpr float NoteBeforeAgreement = 0.1f;
// For this many analyses after a leap, the note before it may still sound in the room.
constexpr int AnalysesAfterALeap = 2;
// A note whose samples repeated at its half period at most this well, all along, has a clear
// fundamental (it is anti-correlated there): its octave above is no octave error of a weak one.
constexpr float ClearFundamentalHalfPeriodicity = -0.6f;
// An octave above a period found below the held note is taken where it is a step of at most this
// frequency ratio (a fifth) from the held note, smaller than the step to the period found, and the
// later half of the stretch repeats there no more than SmallerStepMargin worse.
constexpr float LargestSmallerStep = 1.5f;
constexpr float SmallerStepMargin = 0.15f;

// A period found FormantPartial::SmallestRatio or more above the held note is a partial at the
// formants of a low note where the later half of the stretch repeats at the held note's period at
// least FormantPartialMargin better than at the period found, except within SungMultipleTolerance of
// the held note's 4, 5 or 6 times; or where the held note's partials sound next to it (see
// HeldNoteUnderAFormantPartial).
constexpr float FormantPartialMargin = 0.05f;
constexpr int LargestSungMultiple = 6;
constexpr float SungMultipleTolerance = 0.02f;
// A leap up that far is taken at once (as a clear leap) only where the samples repeat at least this
// well at the new pitch, sung in tune or not.
constexpr float FarLeapClearPeriodicity = 0.9f;

// A pitch found a half-tone to a fifth from the held note can be the two blended at the start of the
// new one (see NewNoteOutOfABlendWithTheHeldOne). The held note cancelled, the new note is taken
// where at least this share of the stretch's energy remains, repeats at least this well within this
// share of the pitch found (about three half-tones), or clearly where it begins within the stretch
// (RiseInTheLaterHalf), and lies a quarter-tone or more beyond it. A stretch that repeats at the
// pitch found this strictly holds one note alone.
constexpr float BlendNearlyStrictPeriodicity = 0.97f;
constexpr float BlendSmallestStep = 1.059f;
constexpr float BlendLargestStep = 1.5f;
constexpr float BlendSmallestResidualShare = 0.12f;
constexpr float BlendNewNotePeriodicity = 0.8f;
constexpr float BlendSearchRelativeShift = 0.2f;
constexpr float BlendSmallestMove = 1.029f;
// The held note ends within the stretch where its later half repeats at the held period at least this
// much worse than the whole stretch, and a new note begins where the later half repeats at its period
// this much better (see NewNoteUnderTheEndOfTheHeldOne). Cancelled out of the stretch, the held note
// leaves a new note that repeats at least this well, or at least this weakly where its later half
// repeats at it this much better than the whole stretch (a note swelling in slowly).
constexpr float EndingOrBeginningNoteChange = 0.05f;
constexpr float BeginningNotePeriodicity = 0.65f;
constexpr float WeakBeginningNotePeriodicity = 0.4f;
constexpr float StrongBeginningRise = 0.25f;

// The frequency ratio of the step between two pitches, 1 or more whichever is higher.
float StepRatio(float a, float b) {
    return a > b ? a / b : b / a;
}

// Whether sampleCount samples from startsample lie within the samples (and there are any).
bool CoversStretch(std::span<const float> samples, int startsample, int sampleCount) {
    return sampleCount > 0 && startsample >= 0 &&
           static_cast<std::size_t>(startsample) + static_cast<std::size_t>(sampleCount) <= samples.size();
}

float PowerOfTwo(int exponent) {
    return std::ldexp(1.0f, exponent);
}

// The next wavelet level: the average of each pair of samples, into another buffer (so that the loop
// is vectorised).
VOCARIX_ALSO_FOR_AVX2 void HalveInto(const float* __restrict from, int halfCount, float* __restrict to) {
    for (int i = 0; i < halfCount; ++i) {
        to[i] = (from[2 * i] + from[2 * i + 1]) * 0.5f;
    }
}

struct SampleRange {
    double sum = 0;
    float lowest = 0;
    float highest = 0;
};

// The sum, lowest and highest of count (at least 1) samples. The sum is kept in doubles, where adding
// up a stretch of samples of a 16-bit or 24-bit source is exact: the same in whatever order it is
// done, which lets eight running sums side by side (a vectorised loop) give the sum of a plain loop.
VOCARIX_ALSO_FOR_AVX2 SampleRange RangeOf(const float* a, int count) {
    constexpr int Lanes = 8;
    std::array<double, Lanes> sums{};
    std::array<float, Lanes> lowest;
    std::array<float, Lanes> highest;
    lowest.fill(a[0]);
    highest.fill(a[0]);
    const int laneEnd = count - count % Lanes;
    for (int i = 0; i < laneEnd; i += Lanes) {
        for (int k = 0; k < Lanes; ++k) {
            sums[k] += static_cast<double>(a[i + k]);
            lowest[k] = std::min(lowest[k], a[i + k]);
            highest[k] = std::max(highest[k], a[i + k]);
        }
    }
    SampleRange range{0, a[0], a[0]};
    for (int k = 0; k < Lanes; ++k) {
        range.sum += sums[k];
        range.lowest = std::min(range.lowest, lowest[k]);
        range.highest = std::max(range.highest, highest[k]);
    }
    for (int i = laneEnd; i < count; ++i) {
        range.sum += static_cast<double>(a[i]);
        range.lowest = std::min(range.lowest, a[i]);
        range.highest = std::max(range.highest, a[i]);
    }
    return range;
}

// The first index from `from` on whose mark is set, or count; eight marks are tested at once.
int NextMark(const std::uint8_t* marks, int from, int count) {
    int i = from;
    if constexpr (std::endian::native == std::endian::little) {
        while (i + 8 <= count) {
            std::uint64_t word;
            std::memcpy(&word, marks + i, sizeof word);
            if (word != 0) {
                return i + std::countr_zero(word) / 8;
            }
            i += 8;
        }
    }
    while (i < count && marks[i] == 0) {
        ++i;
    }
    return i;
}

}  // namespace

DywaPitchTracker::DywaPitchTracker(int maxSampleCount)
    : periodVerifier(FloorPowerOf2(std::max(maxSampleCount, 1))),
      heldNoteCanceller(FloorPowerOf2(std::max(maxSampleCount, 1))),
      spectrumProbe(FloorPowerOf2(std::max(maxSampleCount, 1))) {
    EnsureCapacity(FloorPowerOf2(std::max(maxSampleCount, 1)));
}

void DywaPitchTracker::EnsureCapacity(int sampleCount) {
    const auto size = static_cast<std::size_t>(sampleCount);
    if (samplesWork.size() >= size) {
        return;
    }
    // Each level after the first goes after the one before: all of them fit in twice the stretch.
    samplesWork.resize(2 * size);
    distances.resize(size);
    minimaPositions.resize(size);
    maximaPositions.resize(size);
    eventMarks.resize(size);
}

int DywaPitchTracker::FloorPowerOf2(int value) {
    if (value <= 0) {
        return 0;
    }
    unsigned int power = 1;
    while (power <= static_cast<unsigned int>(value) / 2) {
        power *= 2;
    }
    return static_cast<int>(power);
}

void DywaPitchTracker::ClearPitchHistory() {
    prevPitch = -1;
    analysesOverAnAbsentFundamental = 0;
    pitchConfidence = -1;
    rejectedPitch = -1;
    heldFractionPeriodicities.fill(-1);
    heldFractionDifferenceEnergies.fill(-1);
    heldFractionDifferencePeriod = -1;
    earlierHeldFractionDifferenceEnergies.fill(-1);
    earlierHeldFractionDifferencePeriod = -1;
    isMomentOfAPartial = false;
    wasMomentOfAPartial = false;
    heldNotePeriod = -1;
    heldPeriodCount = 0;
    noteBeforePeriod = -1;
    noteBeforeHalfPeriodicity = 1;
    noteBeforeCount = 0;
}

float DywaPitchTracker::ComputePitch(std::span<const float> samples, int startsample, int samplecount) {
    float pitch = ComputeWaveletPitch(samples, startsample, samplecount);
    pitch = VerifyWaveletPitch(samples, startsample, samplecount, pitch);
    if (sampleRateHz != WaveletSampleRateHz) {
        pitch *= static_cast<float>(sampleRateHz) / static_cast<float>(WaveletSampleRateHz);
    }
    const bool isVerified = CoversStretch(samples, startsample, FloorPowerOf2(samplecount));
    isOverAnAbsentFundamental = false;
    isMomentOfAPartial = false;
    if (isVerified) {
        const std::span<const float> stretch = samples.subspan(static_cast<std::size_t>(startsample),
                                                               static_cast<std::size_t>(FloorPowerOf2(samplecount)));
        pitch = NewNoteOutOfABlendWithTheHeldOne(stretch, pitch);
        pitch = NewNoteUnderTheEndOfTheHeldOne(stretch, pitch);
        pitch = HeldNoteOverTheNoteLeftAbove(stretch, pitch);
        pitch = HeldPitchOverOctaveJump(stretch, pitch);
        pitch = NoteInTheCommonPeriod(stretch, pitch);
        pitch = OctaveAboveTheHeldNote(pitch);
        pitch = OctaveAboveAsTheSmallerStep(pitch);
        pitch = NoteOverAnAbsentFundamental(stretch, pitch);
        pitch = HeldNoteUnderAFormantPartial(stretch, pitch);
    }
    analysesOverAnAbsentFundamental = isOverAnAbsentFundamental ? analysesOverAnAbsentFundamental + 1 : 0;
    const float result = FollowPitch(pitch, isVerified);
    RememberHeldPeriod(isVerified ? result : 0);
    RememberHeldFractionPeriodicities(isVerified);
    wasMomentOfAPartial = isMomentOfAPartial;
    return result;
}

float DywaPitchTracker::FollowPitch(float pitch, bool isVerified) {
    // A leap to a pitch at which the samples repeat clearly is a sung note, not an outlier of the
    // wavelet: it is taken at once. Refusing it once (as the post-processing does) would report the
    // whole second beat of every new note as the old one, and at the start of a note the first
    // analysis often still hears the note before it.
    const bool isLeap = pitch > 0 && prevPitch != NoPitch && !IsNear(prevPitch, pitch);
    // Leaps up by two octaves or more are rare in singing, and the period of a partial at the formants
    // of a low note lies there (see HeldNoteUnderAFormantPartial): where the samples repeat at it only
    // fairly clearly, as they do at such a partial, the post-processing judges it (it refuses a single
    // moment). That holds for two octaves in tune as well: a formant of "a" lies on the 4th partial of
    // a low note, and where the spectrum cannot tell the held note's 3rd partial next to it (on the
    // short stretch of a fast song's beat it blurs into the spread of the partial), nothing else
    // can. A leap sung that far is taken at once where the samples repeat at it that strictly (a dry
    // voice), otherwise from the next analysis on, or a stretch or two later where the note before
    // rings on.
    const bool isFarLeapUp = IsFarAboveTheHeldNote(pitch);
    const bool isClear = pitch > 0 && lastPeriodicity >= (isFarLeapUp ? FarLeapClearPeriodicity : ClearPeriodicity);
    // A pitch below the lowest sung note (a moment of mains hum, a knock on the phone) is none of them,
    // nor is the octave below a held note as long as its period goes on repeating (see
    // IsOctaveBelowTheHeldNote): the post-processing judges them (it refuses a single moment).
    const bool isSungPitch = pitch >= PeriodChooser::LowestSungFrequency;
    if (isLeap && isSungPitch && !(isVerified && IsOctaveBelowTheHeldNote(pitch)) &&
        (isClear ||
         (isVerified && (HasLeftTheHeldNote(pitch) || HasLeftForTheOctaveAbove(pitch) || UndoesAFarLeapDown(pitch))))) {
        prevPitch = pitch;
        pitchConfidence = LeapConfidence;
        rejectedPitch = NoPitch;
        return pitch;
    }
    return DynamicPostProcessing(pitch);
}

bool DywaPitchTracker::IsFarAboveTheHeldNote(float pitch) const {
    return pitch > 0 && prevPitch > 0 && pitch >= FormantPartial::SmallestRatio * prevPitch;
}

// Every multiple of a period repeats about as well as the period itself, and in loud noise the
// stretch can repeat at twice the held note's period better for a moment. A note sung an octave lower
// does not repeat at its half period (its fundamental is anti-correlated there): where the later half
// of the stretch still repeats at the held note's period nearly as well as at the pitch found, the
// held note goes on.
bool DywaPitchTracker::IsOctaveBelowTheHeldNote(float pitch) const {
    if (pitchConfidence < HeldConfidence || !(prevPitch > 0) ||
        CommonPeriod::MultipleWithin(prevPitch, pitch, 2, OctaveJumpTolerance) != 2) {
        return false;
    }
    return LaterHalfPeak(static_cast<float>(sampleRateHz) / prevPitch).periodicity >=
           lastPeriodicity - OctaveBelowHeldMargin;
}

// A note an octave above the held one repeats at the held period too (twice its own), so the rule of
// HasLeftTheHeldNote never finds it, and in noise the post-processing took such a leap for a moment of
// the held note's octave: the new note's second beat came out as the held note. What repeats at the
// held period and not at its half is the held note's odd partials; where the samples repeat at the
// pitch found (MinPeriodicity or better, as the period check measured them) and the later half of
// the prepared stretch repeats there at least as well as at the held period, none of them is left
// and the leap is taken at once. A held note whose 2nd partial grows for a moment keeps its odd
// partials, and its period repeats better than the half.
bool DywaPitchTracker::HasLeftForTheOctaveAbove(float pitch) const {
    if (!(prevPitch > 0) || !(pitch > prevPitch) || lastPeriodicity < PeriodChooser::MinPeriodicity ||
        CommonPeriod::MultipleWithin(pitch, prevPitch, 2, OctaveJumpTolerance) != 2) {
        return false;
    }
    const float rate = static_cast<float>(sampleRateHz);
    return LaterHalfPeak(rate / pitch).periodicity >= LaterHalfPeak(rate / prevPitch).periodicity;
}

// In noise the first analysis of a new note can hear the common period of it and the note before (two
// octaves below the lower note of a third), or noise, far below both, and take it as a leap down.
// Where the next analysis finds a pitch the samples repeat at within a fifth of the note held before
// that leap (for two analyses or more: a moment far above a low note, a partial at its formants, is
// left by such a leap too), the leap was none: the new note is taken at once, however far above the
// pitch taken it is (otherwise a leap up that far, as from the lowest notes, is refused once without a
// clear periodicity).
bool DywaPitchTracker::UndoesAFarLeapDown(float pitch) const {
    if (heldPeriodCount != 1 || noteBeforeCount < 2 || !(noteBeforePeriod > 0) || !(prevPitch > 0) ||
        lastPeriodicity < PeriodChooser::MinPeriodicity) {
        return false;
    }
    const float noteBefore = static_cast<float>(sampleRateHz) / noteBeforePeriod;
    return prevPitch * LargestStepWithoutClearPeriodicity < noteBefore &&
           StepRatio(pitch, noteBefore) <= LargestSmallerStep;
}

// In noise a sung note repeats less clearly than ClearPeriodicity, and refusing the first analysis
// of each new note would report the note before for a whole beat. A leap down, or up by at most an
// octave, is taken at once where the samples repeat at the new pitch (MinPeriodicity or better) and
// the later half of the prepared stretch repeats at the held note's period clearly worse: the note
// before has ended (an octave error of a weak fundamental goes on repeating at the held period).
// Larger jumps up still need a clear periodicity: in noise a choir's lowest notes come out two
// octaves up for a moment.
bool DywaPitchTracker::HasLeftTheHeldNote(float pitch) const {
    if (!(prevPitch > 0) || lastPeriodicity < PeriodChooser::MinPeriodicity) {
        return false;
    }
    if (pitch > prevPitch && pitch / prevPitch > LargestStepWithoutClearPeriodicity) {
        return false;
    }
    const float atHeld = LaterHalfPeak(static_cast<float>(sampleRateHz) / prevPitch).periodicity;
    return atHeld < lastPeriodicity - EndedNoteMargin;
}

// Just after an octave leap down the note left rings on an octave above the new one, and the detuned
// voices of a choir meet in phase on the new note's 2nd partial now and then: the next analysis can
// find the note left again before the new note has a history to judge such a moment by (see
// HeldPitchOverOctaveJump). The new note is still sung where the whole stretch repeats at its period
// at least as well as at the note left and its 3rd partial, which the note left does not have,
// sounds (CommonPeriod::ThirdPartialSounds). A leap down that was an octave error, taken to a low
// note still ringing in the room from before, finds little more of that note than its fundamental.
float DywaPitchTracker::HeldNoteOverTheNoteLeftAbove(std::span<const float> stretch, float pitch) {
    if (pitchConfidence != LeapConfidence || heldPeriodCount != 1 || !(noteBeforePeriod > 0) || !(prevPitch > 0) ||
        !(pitch > prevPitch) || CommonPeriod::MultipleWithin(pitch, prevPitch, 2, OctaveJumpTolerance) != 2) {
        return pitch;
    }
    const float rate = static_cast<float>(sampleRateHz);
    if (!(std::fabs(rate / noteBeforePeriod / pitch - 1) <= OctaveJumpTolerance)) {
        return pitch;
    }
    const PeriodVerifier::Peak held = periodVerifier.FindPeak(rate / prevPitch, HeldPeriodSearchRelativeShift);
    if (held.periodicity < PeriodChooser::MinPeriodicity ||
        held.periodicity < periodVerifier.FindPeak(rate / pitch, HeldPeriodSearchRelativeShift).periodicity ||
        !CommonPeriod::ThirdPartialSounds(SpectrumOf(stretch), static_cast<double>(prevPitch) / sampleRateHz)) {
        return pitch;
    }
    lastPeriodicity = held.periodicity;
    return rate / held.period;
}

// At the start of a note the stretch holds the end of the held note and the beginning of the new
// one, and where they lie a few half-tones apart the samples repeat best at a period between the two:
// the pitch found is neither note (a step from D4 to F4 comes out as E4). With the held note
// cancelled, what remains repeats at the new note's period; it is taken where it lies beyond the
// pitch found, away from the held note, repeats nearly strictly or clearly and growing (only on
// stretches of 2048 samples or more: on shorter ones in noise what remains of a blend grows a little
// beyond the new note as well), and holds enough of the stretch's energy not to be the held note's own
// unsteadiness. Over a step of less than a half-tone the peaks of the two notes blend into one that
// the cancellation pushes away from the held note by itself.
float DywaPitchTracker::NewNoteOutOfABlendWithTheHeldOne(std::span<const float> stretch, float pitch) {
    if (!(pitch > 0) || !(prevPitch > 0) || pitchConfidence < HeldConfidence ||
        lastPeriodicity >= BlendNearlyStrictPeriodicity) {
        return pitch;
    }
    const float step = StepRatio(pitch, prevPitch);
    if (step < BlendSmallestStep || step > BlendLargestStep) {
        return pitch;
    }
    const float rate = static_cast<float>(sampleRateHz);
    if (!heldNoteCanceller.Cancel(stretch, rate / prevPitch) ||
        heldNoteCanceller.ResidualShare() < BlendSmallestResidualShare) {
        return pitch;
    }
    const PeriodVerifier::Peak remaining = heldNoteCanceller.FindPeak(rate / pitch, BlendSearchRelativeShift);
    const bool isClearlyBegun = remaining.periodicity >= ClearPeriodicity &&
                                static_cast<int>(stretch.size()) >= PreciseLaterHalfMinSampleCount &&
                                RiseInTheLaterHalf(remaining.period) >= EndingOrBeginningNoteChange;
    if (!(remaining.periodicity >= BlendNewNotePeriodicity || isClearlyBegun)) {
        return pitch;
    }
    const float newPitch = rate / remaining.period;
    const bool isBeyond = pitch > prevPitch ? newPitch > pitch : newPitch < pitch;
    if (!isBeyond || StepRatio(newPitch, pitch) < BlendSmallestMove || newPitch > PeriodChooser::HighestSungFrequency ||
        newPitch < PeriodChooser::LowestSungFrequency) {
        return pitch;
    }
    lastPeriodicity = std::max(lastPeriodicity, remaining.periodicity);
    return newPitch;
}

// Where the new note begins a little into the stretch, or swells in slowly while the held note rings
// on, the samples still repeat best at the held note's period (or within a half-tone of it) and
// nothing in the pitch found tells of the new one. Its sign is in the halves of the stretch: the held
// note repeats clearly worse in the later half than over the whole stretch (it ends), and, with the
// held note cancelled, what remains repeats a half-tone to a fifth from it at a period at which the
// later half repeats better than the whole stretch (it begins), the more so the more weakly it
// repeats. Not at the period of the note before the held one, which can ring on under it as well.
float DywaPitchTracker::NewNoteUnderTheEndOfTheHeldOne(std::span<const float> stretch, float pitch) {
    if (!(pitch > 0) || !(prevPitch > 0) || pitchConfidence < HeldConfidence ||
        lastPeriodicity >= BlendNearlyStrictPeriodicity || StepRatio(pitch, prevPitch) >= BlendSmallestStep) {
        return pitch;
    }
    const float rate = static_cast<float>(sampleRateHz);
    const float heldPeriod = rate / prevPitch;
    const float wholeAtHeld = periodVerifier.FindPeak(heldPeriod, HeldPeriodSearchRelativeShift).periodicity;
    const float laterAtHeld = LaterHalfPeak(heldPeriod).periodicity;
    if (!(wholeAtHeld - laterAtHeld >= EndingOrBeginningNoteChange)) {
        return pitch;
    }
    if (!heldNoteCanceller.Cancel(stretch, heldPeriod) ||
        heldNoteCanceller.ResidualShare() < BlendSmallestResidualShare) {
        return pitch;
    }
    const float shortest = std::max(heldPeriod / BlendLargestStep, rate / PeriodChooser::HighestSungFrequency);
    const float longest = std::min(heldPeriod * BlendLargestStep, rate / PeriodChooser::LowestSungFrequency);
    PeriodVerifier::Peak best = heldNoteCanceller.BestPeakBetween(shortest, heldPeriod / BlendSmallestStep);
    const PeriodVerifier::Peak below = heldNoteCanceller.BestPeakBetween(heldPeriod * BlendSmallestStep, longest);
    if (below.periodicity > best.periodicity) {
        best = below;
    }
    if (!(best.periodicity >= WeakBeginningNotePeriodicity) || best.period < shortest || best.period > longest ||
        StepRatio(best.period, heldPeriod) < BlendSmallestStep) {
        return pitch;
    }
    if (noteBeforePeriod > 0 && std::fabs(best.period - noteBeforePeriod) <= LaterPeriodAgreement * noteBeforePeriod) {
        return pitch;
    }
    const float rise = RiseInTheLaterHalf(best.period);
    if (!(rise >= (best.periodicity >= BeginningNotePeriodicity ? EndingOrBeginningNoteChange : StrongBeginningRise))) {
        return pitch;
    }
    lastPeriodicity = std::max(lastPeriodicity, best.periodicity);
    return rate / best.period;
}

// A jump up by an octave, an octave and a fifth or two octaves from a held note is a moment of it
// where the samples' history says so (OctaveJump): a voice with a very weak fundamental comes out that
// high for a few analyses. Not where the held note, just leapt down to, has neither a fundamental nor
// a 5th partial in the spectrum: in a reverberant room the note before rings on and the leap can have
// been to the octave below of the note sung after it (the fraction of their common period at which
// the ringing note's strong 2nd partial repeats too), which repeats at its half period as such a voice does.
float DywaPitchTracker::HeldPitchOverOctaveJump(std::span<const float> stretch, float pitch) {
    if (!(pitch > prevPitch) || prevPitch <= 0 || pitchConfidence < HeldConfidence) {
        return pitch;
    }
    const int multiple = CommonPeriod::MultipleWithin(
        pitch, prevPitch, 1 + static_cast<int>(heldFractionPeriodicities.size()), OctaveJumpTolerance);
    if (multiple == 0) {
        return pitch;
    }
    // Just after a leap down the held note can be the octave below of the note sung after it, its
    // common period with the note before mapped there: no note of its own sounds at it.
    const bool isJustAfterALeapDown = heldPeriodCount <= AnalysesAfterALeap && noteBeforePeriod > 0 &&
                                      prevPitch < static_cast<float>(sampleRateHz) / noteBeforePeriod;
    if (isJustAfterALeapDown) {
        if (CommonPeriod::IsNoSungNote(SpectrumOf(stretch), static_cast<double>(prevPitch) / sampleRateHz)) {
            return pitch;
        }
    }
    const float rate = static_cast<float>(sampleRateHz);
    const PeriodVerifier::Peak held = OctaveJump::HeldNoteOverTheJump(
        periodVerifier, rate / prevPitch, rate / pitch,
        heldFractionPeriodicities[static_cast<std::size_t>(multiple) - 2], HeldAverageHalfPeriodicity());
    if (held.periodicity > -1) {
        return rate / held.period;
    }
    const float heldPitch = HeldNoteOverAMomentOfItsPartial(stretch, multiple);
    if (heldPitch > 0) {
        isMomentOfAPartial = true;
        return heldPitch;
    }
    return pitch;
}

// The detuned voices of a choir meet in phase now and then on one of their partials, most of all on
// the 2nd: for a moment it grows by 10 dB or more, the samples repeat at its period, and the note
// comes out an octave (or an octave and a fifth, or two octaves) high while the held note's other
// partials sound on as before. After a leap up the note left fades: the new note has none of the
// partials of the held one that do not repeat at its period (the odd ones after an octave).
float DywaPitchTracker::HeldNoteOverAMomentOfItsPartial(std::span<const float> stretch, int multiple) {
    const auto fraction = static_cast<std::size_t>(multiple) - 2;
    const float rate = static_cast<float>(sampleRateHz);
    const float heldPeriod = rate / prevPitch;
    float before = heldFractionDifferenceEnergies[fraction];
    if (earlierHeldFractionDifferencePeriod > 0 &&
        std::fabs(earlierHeldFractionDifferencePeriod - heldPeriod) <= LaterPeriodAgreement * heldPeriod) {
        before = std::max(before, earlierHeldFractionDifferenceEnergies[fraction]);
    }
    if (wasMomentOfAPartial || !(before > 0)) {
        return -1;
    }
    const float now =
        periodVerifier.DifferenceEnergyAt(heldPeriod / static_cast<float>(multiple), PeriodVerifier::EPart::LaterHalf);
    if (now < OctaveJump::MomentPartialsEnergyShare * before) {
        return -1;
    }
    const PeriodVerifier::Peak held = LaterHalfPeak(heldPeriod);
    if (!(held.periodicity > -1)) {
        return -1;
    }
    // In noise the energy of what does not repeat is mostly the noise's, the held note's partials
    // gone or not: they must stand out of the spectrum.
    const SpectrumProbe& spectrum = SpectrumOf(stretch);
    const double heldCyclesPerSample = static_cast<double>(prevPitch) / sampleRateHz;
    if (CommonPeriod::IsNoSungNote(spectrum, heldCyclesPerSample) ||
        !CommonPeriod::OddPartialStandsOut(spectrum, heldCyclesPerSample)) {
        return -1;
    }
    return rate / held.period;
}

// After a leap the note before goes on sounding in the room for a few beats, and the two notes
// together repeat at their common period: a multiple of both (an octave below the lower note of a
// fifth, two octaves below the higher note of a fourth), where the samples repeat better than at
// either note. That period is no sung note. Either the held note is the one just leapt to and the
// period found a common multiple of it and the note before (the new note is kept where it repeats in
// the later half of the stretch at least as well as the note before), or the held note is the old one
// and the period found a multiple of it (the new note is the fraction of the period found, other than
// the held note and its octaves, that repeats best in the later half, where it repeats better there
// than the held note, and where the period found has no fundamental of its own: a note sung there
// with a strong 2nd partial repeats at its half period as well, but its fundamental sounds).
float DywaPitchTracker::NoteInTheCommonPeriod(std::span<const float> stretch, float pitch) {
    if (!(pitch > 0) || prevPitch <= 0 || pitchConfidence < LeapConfidence) {
        return pitch;
    }
    const float rate = static_cast<float>(sampleRateHz);
    const float period = rate / pitch;
    const float heldPeriod = rate / prevPitch;
    const bool isJustAfterALeap = noteBeforePeriod > 0 && heldPeriodCount <= AnalysesAfterALeap;
    const int ofHeld = CommonPeriod::MultipleWithin(period, heldPeriod, CommonPeriod::MaxMultipleOfHeld);
    if (ofHeld < 2) {
        if (!isJustAfterALeap) {
            return pitch;
        }
        if (!(std::fabs(period - heldPeriod) <= LaterPeriodAgreement * heldPeriod)) {
            // A multiple of the note before only: the common period of it and the note just leapt
            // to, whose first estimate (the held one) may have been a little off.
            const PeriodVerifier::Peak best = CommonPeriod::NewNoteNearItsFirstEstimate(
                periodVerifier, sampleRateHz, period, noteBeforePeriod, heldPeriod);
            return best.periodicity > -1 ? rate / best.period : pitch;
        }
        // The leap just taken may itself have been to the common period: an octave below the note
        // before, which a note a fifth (or a tenth) above that one shares with it, or far below it,
        // which a note a third or a sixth away shares with it.
        const PeriodVerifier::Peak best =
            CommonPeriod::NewNoteInTheLeapTakenToIt(periodVerifier, sampleRateHz, period, noteBeforePeriod);
        return best.periodicity > -1 ? rate / best.period : pitch;
    }
    const PeriodVerifier::Peak held = LaterHalfPeak(heldPeriod);
    if (isJustAfterALeap && ofHeld == 2 && noteBeforeHalfPeriodicity < ClearFundamentalHalfPeriodicity &&
        std::fabs(period - noteBeforePeriod) <= LaterPeriodAgreement * noteBeforePeriod) {
        // Just after an octave leap up from a note with a clear fundamental, that note goes on
        // sounding in the room, and together with the new one the samples repeat at its period about
        // as strictly as it alone did: the new note goes on where the later half repeats at it.
        return held.periodicity >= PeriodChooser::MinPeriodicity ? rate / held.period : pitch;
    }
    if (isJustAfterALeap) {
        const int ofBefore = CommonPeriod::MultipleWithin(period, noteBeforePeriod, CommonPeriod::MaxFraction);
        if (ofBefore >= 2 && !CommonPeriod::IsOctaveApart(ofHeld, ofBefore)) {
            if (held.periodicity >= PeriodChooser::MinPeriodicity &&
                held.periodicity >= LaterHalfPeak(noteBeforePeriod).periodicity) {
                return rate / held.period;
            }
            return pitch;
        }
    }
    const PeriodVerifier::Peak best =
        CommonPeriod::BestNewNoteInTheMultiple(periodVerifier, sampleRateHz, period, ofHeld);
    if (!(best.periodicity >= PeriodChooser::MinPeriodicity && best.periodicity > held.periodicity)) {
        return pitch;
    }
    return CommonPeriod::FundamentalSounds(SpectrumOf(stretch), static_cast<double>(pitch) / sampleRateHz, ofHeld)
               ? pitch
               : rate / best.period;
}

PeriodVerifier::Peak DywaPitchTracker::LaterHalfPeak(float near) const {
    return periodVerifier.FindPeak(near, HeldPeriodSearchRelativeShift, PeriodVerifier::EPart::LaterHalf);
}

float DywaPitchTracker::RiseInTheLaterHalf(float period) const {
    const float whole = periodVerifier.FindPeak(period, HeldPeriodSearchRelativeShift).periodicity;
    const float later = LaterHalfPeak(period).periodicity;
    return whole > -1 && later > -1 ? later - whole : -2;
}

// An octave leap up from a note with a clear fundamental, hidden under its ringing in a reverberant
// room, is followed where the history of the stretches says it has begun (OctaveJump).
float DywaPitchTracker::OctaveAboveTheHeldNote(float pitch) {
    if (!(pitch > 0) || prevPitch <= 0 || pitchConfidence < HeldConfidence ||
        !(std::fabs(pitch - prevPitch) <= LaterPeriodAgreement * prevPitch)) {
        return pitch;
    }
    const float rate = static_cast<float>(sampleRateHz);
    const PeriodVerifier::Peak half = OctaveJump::OctaveAboveUnderTheRinging(
        periodVerifier, sampleRateHz, rate / pitch, heldFractionPeriodicities[0], SettledAverageHalfPeriodicity());
    if (!(half.periodicity > -1)) {
        return pitch;
    }
    lastPeriodicity = std::max(lastPeriodicity, half.periodicity);
    return rate / half.period;
}

// At a step of a third or a fourth from a note that dies away over the start of the stretch, the
// whole stretch can repeat at twice the new note's period better than at its period, and the period
// found lies an octave below the new note, far below the note before. Of the two, the octave above
// is the smaller step from the note before: it is the note sung where the later half of the stretch
// repeats there nearly as well. Not where that octave is the held note itself (a leap down an
// octave from it is sung as it is).
float DywaPitchTracker::OctaveAboveAsTheSmallerStep(float pitch) const {
    if (!(pitch > 0) || !(prevPitch > 0) || pitchConfidence < 1 || !(pitch < prevPitch)) {
        return pitch;
    }
    const float up = 2 * pitch;
    const float upStep = StepRatio(up, prevPitch);
    if (upStep > LargestSmallerStep || upStep <= 1 + LaterPeriodAgreement || !(upStep < prevPitch / pitch)) {
        return pitch;
    }
    const float rate = static_cast<float>(sampleRateHz);
    const PeriodVerifier::Peak atUp = LaterHalfPeak(rate / up);
    if (atUp.periodicity >= PeriodChooser::MinPeriodicity &&
        atUp.periodicity >= LaterHalfPeak(rate / pitch).periodicity - SmallerStepMargin) {
        return rate / atUp.period;
    }
    return pitch;
}

// A choir's low notes (C2 to D3 singing "a") have partials at the formants far stronger than their
// fundamental, and on many stretches the wavelet's levels agree on the period of one of them, two to
// three octaves above the note; the post-processing then takes it as a clear leap. The samples still
// repeat at the held note's period, and mostly better than at the partial's, whose neighbours do not
// repeat there. A leap up by two octaves, two octaves and a third or two octaves and a fifth sung in
// tune repeats at the held note's period as well (a whole multiple of its own), and under the ringing
// of the note before even better: there the periodicities cannot tell, nor where the voices of the
// choir, detuned against each other, blur the held note's long period. The spectrum can: the held
// note's 3rd and 5th partials lie below the partial found and are none of its own partials; after a
// leap they fade with the note before, under a formant they go on sounding next to it.
float DywaPitchTracker::HeldNoteUnderAFormantPartial(std::span<const float> stretch, float pitch) {
    if (pitchConfidence < 1 || !IsFarAboveTheHeldNote(pitch)) {
        return pitch;
    }
    const PeriodVerifier::Peak held = LaterHalfPeak(static_cast<float>(sampleRateHz) / prevPitch);
    if (held.periodicity < PeriodChooser::MinPeriodicity) {
        // Where a choir's voices spread wide, the held note's period no longer repeats clearly: its
        // partials are the evidence then, once it has been held past the analyses just after a leap
        // (in them the held note can be the common period of the note leapt to and the one before,
        // whose partials ring on).
        return heldPeriodCount > AnalysesAfterALeap && HeldNotePartialsSound(stretch, pitch) ? prevPitch : pitch;
    }
    const bool isSungInTune =
        CommonPeriod::MultipleWithin(pitch, prevPitch, LargestSungMultiple, SungMultipleTolerance) != 0;
    const bool repeatsBetter = !isSungInTune && held.periodicity >= lastPeriodicity + FormantPartialMargin;
    if (!repeatsBetter && !HeldNotePartialsSound(stretch, pitch)) {
        return pitch;
    }
    lastPeriodicity = std::max(lastPeriodicity, held.periodicity);
    return static_cast<float>(sampleRateHz) / held.period;
}

bool DywaPitchTracker::HeldNotePartialsSound(std::span<const float> stretch, float pitch) {
    const auto rate = static_cast<double>(sampleRateHz);
    return FormantPartial::HeldNotePartialsSound(SpectrumOf(stretch), prevPitch / rate, pitch / rate);
}

const SpectrumProbe& DywaPitchTracker::SpectrumOf(std::span<const float> stretch) {
    if (!isSpectrumPrepared) {
        spectrumProbe.Prepare(stretch);
        isSpectrumPrepared = true;
    }
    return spectrumProbe;
}

// In a reverberant room the note before rings on under the one just leapt to, and after a fifth or a
// fourth the two together repeat at their common period for several beats, longer than the
// periodicities can tell (see NoteInTheCommonPeriod). The spectrum can: that period has no
// fundamental of its own (CommonPeriod::SungMultipleOverAnAbsentFundamental).
float DywaPitchTracker::NoteOverAnAbsentFundamental(std::span<const float> stretch, float pitch) {
    if (pitchConfidence < 1 || !(pitch > 0) || !(prevPitch > 0)) {
        return pitch;
    }
    const auto multipleBelow = [&](float reference) {
        return pitch < reference ? CommonPeriod::MultipleWithin(reference, pitch, CommonPeriod::MaxMultipleBelowHeld,
                                                                CommonPeriod::SungMultipleTolerance)
                                 : 0;
    };
    // Just after a leap the held note can be neither note but a blend of the two, the note before
    // ringing on: the common period is then a multiple of the note before.
    float reference = prevPitch;
    int heldMultiple = multipleBelow(prevPitch);
    if (heldMultiple < 2 && noteBeforePeriod > 0 && heldPeriodCount <= AnalysesAfterALeap) {
        reference = static_cast<float>(sampleRateHz) / noteBeforePeriod;
        heldMultiple = multipleBelow(reference);
    }
    if (heldMultiple < 2 || analysesOverAnAbsentFundamental >= CommonPeriod::MaxAnalysesOverAnAbsentFundamental) {
        return pitch;
    }
    const int sung = CommonPeriod::SungMultipleOverAnAbsentFundamental(
        SpectrumOf(stretch), static_cast<double>(pitch) / sampleRateHz, heldMultiple);
    if (sung == 1) {
        return pitch;
    }
    isOverAnAbsentFundamental = true;
    return sung == heldMultiple ? reference : static_cast<float>(sung) * pitch;
}

void DywaPitchTracker::RememberHeldFractionPeriodicities(bool isVerified) {
    if (!isVerified || prevPitch <= 0 || pitchConfidence < HeldConfidence) {
        heldFractionPeriodicities.fill(-1);
        heldFractionDifferenceEnergies.fill(-1);
        heldFractionDifferencePeriod = -1;
        earlierHeldFractionDifferenceEnergies.fill(-1);
        earlierHeldFractionDifferencePeriod = -1;
        return;
    }
    const float heldPeriod = static_cast<float>(sampleRateHz) / prevPitch;
    // The check of the later half has mostly looked there already.
    const bool isMeasured = std::fabs(laterHalfFractionsPeriod - heldPeriod) <= MeasuredPeriodAgreement * heldPeriod;
    // A moment of a partial is measured against the held note as it sounded before it.
    const bool remembersDifferenceEnergies = !isMomentOfAPartial;
    if (remembersDifferenceEnergies) {
        earlierHeldFractionDifferenceEnergies = heldFractionDifferenceEnergies;
        earlierHeldFractionDifferencePeriod = heldFractionDifferencePeriod;
        heldFractionDifferencePeriod = heldPeriod;
    }
    for (std::size_t i = 0; i < heldFractionPeriodicities.size(); ++i) {
        const float fractionPeriod = heldPeriod / static_cast<float>(i + 2);
        if (isMeasured) {
            heldFractionPeriodicities[i] = laterHalfFractionPeriodicities[i];
            if (remembersDifferenceEnergies) {
                heldFractionDifferenceEnergies[i] =
                    periodVerifier.DifferenceEnergyAt(fractionPeriod, PeriodVerifier::EPart::LaterHalf);
            }
            continue;
        }
        const PeriodVerifier::Repetition repetition =
            periodVerifier.RepetitionAt(fractionPeriod, PeriodVerifier::EPart::LaterHalf);
        heldFractionPeriodicities[i] = repetition.periodicity;
        if (remembersDifferenceEnergies) {
            heldFractionDifferenceEnergies[i] = repetition.differenceEnergy;
        }
    }
}

// The first maximum after each upward zero crossing and the first minimum after each downward one,
// at least delta apart and at least threshold away from the DC. Nothing changes at a sample that is
// neither a zero crossing nor a loud turn of the slope, which is most samples: a first pass without
// loop-carried state (which the compiler vectorises) marks the others, and only those run the full
// conditions. previousDiff at sample i is the diff of sample i − 1, computed from the same values.
VOCARIX_ALSO_FOR_AVX2 void DywaPitchTracker::FindExtrema(const float* a, int count, float dc, float threshold,
                                                         int delta) {
    minimaCount = 0;
    maximaCount = 0;
    std::uint8_t* marks = eventMarks.data();
    marks[0] = 0;
    marks[1] = 1;  // previousDiff is −1000 here: handled by the full conditions
    for (int i = 2; i < count; ++i) {
        const float s = a[i] - dc;
        const float s1 = a[i - 1] - dc;
        const float s2 = a[i - 2] - dc;
        const float diff = s - s1;
        const float previousDiff = s1 - s2;
        const bool crossing = ((s1 <= 0) & (s > 0)) | ((s1 >= 0) & (s < 0));
        const bool turn = ((diff >= 0) & (previousDiff < 0)) | ((diff <= 0) & (previousDiff > 0));
        marks[i] = static_cast<std::uint8_t>(crossing | (turn & (std::fabs(s1) >= threshold)));
    }

    bool findMax = false;
    bool findMin = false;
    int lastMin = -1000000;
    int lastMax = -1000000;
    int* minima = minimaPositions.data();
    int* maxima = maximaPositions.data();
    for (int i = NextMark(marks, 1, count); i < count; i = NextMark(marks, i + 1, count)) {
        const float s = a[i] - dc;
        const float s1 = a[i - 1] - dc;
        const float previousDiff = i == 1 ? -1000.0f : s1 - (a[i - 2] - dc);
        if (s1 <= 0 && s > 0) {
            findMax = true;
            findMin = false;
        }
        if (s1 >= 0 && s < 0) {
            findMin = true;
            findMax = false;
        }
        const float diff = s - s1;
        if (previousDiff > -1000) {
            if (diff >= 0 && previousDiff < 0 && findMin && i - 1 > lastMin + delta && std::fabs(s1) >= threshold) {
                minima[minimaCount++] = i - 1;
                findMin = false;
                lastMin = i - 1;
            }
            if (diff <= 0 && previousDiff > 0 && findMax && i - 1 > lastMax + delta && std::fabs(s1) >= threshold) {
                maxima[maximaCount++] = i - 1;
                findMax = false;
                lastMax = i - 1;
            }
        }
    }
}

int DywaPitchTracker::AddDistances(const std::vector<int>& positions, int positionCount) {
    int largestDistance = -1;
    for (int i = 0; i < positionCount; ++i) {
        for (int j = 1; j < DifferenceLevelsN && i + j < positionCount; ++j) {
            const int distance =
                std::abs(positions[static_cast<std::size_t>(i)] - positions[static_cast<std::size_t>(i + j)]);
            ++distances[static_cast<std::size_t>(distance)];
            largestDistance = std::max(largestDistance, distance);
        }
    }
    return largestDistance;
}

int DywaPitchTracker::FindModeDistance(std::span<const int> histogram, int count, int delta, int largestDistance) {
    // Beyond largestDistance + delta every window sum is 0: it can neither exceed the best sum (at
    // least 0 from d = 0 on) nor tie it at twice the best (a best sum of 0 means best = 0).
    const int lastDistance = std::max(0, std::min(count - 1, largestDistance + delta));
    const int windowEnd = count - 1;
    int best = -1;
    int bestValue = -1;
    int summed = 0;
    for (int k = 0; k <= std::min(delta, windowEnd); ++k) {
        summed += histogram[static_cast<std::size_t>(k)];
    }
    for (int d = 0; d <= lastDistance; ++d) {
        if (d > 0) {
            const int entering = d + delta;
            const int leaving = d - delta - 1;
            if (entering <= windowEnd) {
                summed += histogram[static_cast<std::size_t>(entering)];
            }
            if (leaving >= 0) {
                summed -= histogram[static_cast<std::size_t>(leaving)];
            }
        }
        if (summed == bestValue && d == 2 * best) {
            best = d;
        } else if (summed > bestValue) {
            bestValue = summed;
            best = d;
        }
    }
    return best;
}

float DywaPitchTracker::ComputeWaveletPitch(std::span<const float> samples, int startsample, int samplecount) {
    const int sampleCount = FloorPowerOf2(samplecount);
    if (!CoversStretch(samples, startsample, sampleCount)) {
        return 0;
    }
    EnsureCapacity(sampleCount);
    float* a = samplesWork.data();
    std::copy_n(samples.begin() + startsample, sampleCount, a);

    const SampleRange range = RangeOf(a, sampleCount);
    const auto dc = static_cast<float>(range.sum / sampleCount);
    const float amplitude = std::max(range.highest - dc, dc - range.lowest);
    const float threshold = amplitude * MaximaThresholdRatio;

    levelPeriods.fill(std::numeric_limits<float>::quiet_NaN());
    int level = 0;
    float modeDistance = -1;
    int count = sampleCount;
    while (true) {
        const int delta =
            NumberUtils::TruncateToInt(static_cast<float>(WaveletSampleRateHz) / (MaxFrequency * PowerOfTwo(level)));
        if (count < 2) {
            return 0;
        }
        FindExtrema(a, count, dc, threshold, delta);
        if (minimaCount == 0 && maximaCount == 0) {
            return 0;
        }

        // The histogram is all zeros here; the entries used are cleared again below.
        const int largestDistance =
            std::max(AddDistances(minimaPositions, minimaCount), AddDistances(maximaPositions, maximaCount));
        const int best = FindModeDistance(distances, count, delta, largestDistance);

        int weightSum = 0;
        float weightedIndexSum = 0;
        for (int i = std::max(best - delta, 0); i <= std::min(best + delta, sampleCount - 1); ++i) {
            const int entry = distances[static_cast<std::size_t>(i)];
            if (entry > 0) {
                weightSum += entry;
                weightedIndexSum += static_cast<float>(entry * i);
            }
        }
        // Without pairs there is no distance at this level (NaN never agrees with another level).
        const float distance =
            weightSum > 0 ? weightedIndexSum / static_cast<float>(weightSum) : std::numeric_limits<float>::quiet_NaN();
        std::fill_n(distances.begin(), largestDistance + 1, 0);
        levelPeriods[static_cast<std::size_t>(level)] = distance * PowerOfTwo(level);

        if (modeDistance > -1 && std::fabs(2 * distance - modeDistance) <= static_cast<float>(2 * delta)) {
            const float levelFactor = level - 1 <= 0 ? 1.0f : PowerOfTwo(level - 1);
            return static_cast<float>(WaveletSampleRateHz) / (modeDistance * levelFactor);
        }

        modeDistance = distance;
        ++level;
        if (level >= MaxFlwtLevels) {
            return 0;
        }

        float* nextLevel = a + count;
        HalveInto(a, count / 2, nextLevel);
        a = nextLevel;
        count /= 2;
    }
}

void DywaPitchTracker::RememberHeldPeriod(float pitch) {
    if (!(pitch > 0)) {
        heldNotePeriod = -1;
        noteBeforePeriod = -1;
        noteBeforeCount = 0;
        heldPeriodCount = 0;
        return;
    }
    const float period = static_cast<float>(sampleRateHz) / pitch;
    const float atHalf = periodVerifier.PeriodicityAt(period / 2, PeriodVerifier::EPart::Whole);
    if (heldNotePeriod > 0 && std::fabs(period - heldNotePeriod) <= LaterPeriodAgreement * heldNotePeriod) {
        ++heldPeriodCount;
        heldHalfPeriodicity = std::min(heldHalfPeriodicity, atHalf);
        heldHalfPeriodicitySum += atHalf;
    } else {
        // A held period that moves by less than a whole tone (its estimate refined from one blended
        // stretch to the next, a half-tone step) leaves the note before as it was: the rules just
        // after a leap look for the note left, ringing on under the new one (notes a half-tone apart
        // share no common period in the sung range).
        if (!(heldNotePeriod > 0 && std::fabs(period - heldNotePeriod) <= NoteBeforeAgreement * heldNotePeriod)) {
            noteBeforePeriod = heldNotePeriod;
            noteBeforeHalfPeriodicity = heldNotePeriod > 0 ? heldHalfPeriodicity : 1;
            noteBeforeCount = heldNotePeriod > 0 ? heldPeriodCount : 0;
        }
        heldPeriodCount = 1;
        heldHalfPeriodicity = atHalf;
        heldHalfPeriodicitySum = atHalf;
        settledHalfPeriodicitySum = 0;
    }
    if (heldPeriodCount > AnalysesAfterALeap) {
        settledHalfPeriodicitySum += atHalf;
    }
    heldNotePeriod = period;
}

float DywaPitchTracker::HeldAverageHalfPeriodicity() const {
    return heldHalfPeriodicitySum / static_cast<float>(std::max(heldPeriodCount, 1));
}

float DywaPitchTracker::SettledAverageHalfPeriodicity() const {
    const float average = HeldAverageHalfPeriodicity();
    return heldPeriodCount > AnalysesAfterALeap
               ? std::min(average, settledHalfPeriodicitySum / static_cast<float>(heldPeriodCount - AnalysesAfterALeap))
               : average;
}

bool DywaPitchTracker::IsHeldNoteOfWeakFundamental() const {
    return heldPeriodCount >= WeakFundamentalHeldCount && heldHalfPeriodicity >= WeakFundamentalHalfPeriodicity;
}

PeriodVerifier::Peak DywaPitchTracker::OctaveBelowOfWeakFundamental(const PeriodVerifier::Peak& chosen) const {
    constexpr auto Whole = PeriodVerifier::EPart::Whole;
    const float doubledPeriod = 2 * chosen.period;
    // Only the note held before, recognised as one with a weak fundamental: after a leap up from a
    // note with a clear fundamental, the room's reverberation of it repeats at the odd multiples of
    // the new period just as weakly.
    if (chosen.periodicity < PeriodChooser::MinPeriodicity || !IsHeldNoteOfWeakFundamental() ||
        !(std::fabs(doubledPeriod - heldNotePeriod) <= LaterPeriodAgreement * heldNotePeriod)) {
        return {};
    }
    const PeriodVerifier::Peak doubled =
        periodVerifier.FindPeak(doubledPeriod, DoubledPeriodSearchRelativeShift, Whole);
    if (doubled.periodicity < PeriodChooser::MinPeriodicity || !(doubled.periodicity > chosen.periodicity)) {
        return {};
    }
    // Noise lowers the periodicity at every lag alike; the weak fundamental lowers it at the odd
    // multiples of the half period only, at the third as at the first.
    const float atTriple = periodVerifier.PeriodicityAt(3 * chosen.period, Whole);
    float atQuadruple = periodVerifier.PeriodicityAt(4 * chosen.period, Whole);
    if (atQuadruple <= -1) {
        atQuadruple = doubled.periodicity;
    }
    if (atTriple <= -1 || !((doubled.periodicity + atQuadruple) / 2 - atTriple > OddMultipleDip)) {
        return {};
    }
    return doubled;
}

PeriodVerifier::Peak DywaPitchTracker::ChoosePeriod(float waveletPeriod, PeriodVerifier::EPart part) {
    periodChooser.Begin(periodVerifier, sampleRateHz, part);
    if (waveletPeriod > 0) {
        periodChooser.AddWithFractions(waveletPeriod);
        if (part == PeriodVerifier::EPart::LaterHalf && periodChooser.FractionsPeriod() > 0) {
            laterHalfFractionsPeriod = periodChooser.FractionsPeriod();
            laterHalfFractionPeriodicities = periodChooser.FractionPeriodicities();
        }
    } else {
        // The levels disagreed: what each of them found. Over the whole stretch each answer brings its
        // fractions along: in noise a coarse level can find twice the note's period while no other
        // level finds the period itself. Not over the later half: examined over half the samples, a
        // fraction's peak lies where the noise puts it, as much as a half-tone off the note.
        for (float period : levelPeriods) {
            if (!(period > 0)) {
                continue;
            }
            if (part == PeriodVerifier::EPart::Whole) {
                periodChooser.AddOneOfSeveral(period);
            } else {
                periodChooser.Add(period);
            }
        }
    }
    return periodChooser.Choose();
}

// In loud noise the later half of a held low note's stretch can repeat at twice the note's period
// clearly for a moment (pink noise is strongest at low frequencies), and its own wavelet then finds
// the octave below while the samples still repeat at the held note's period (MinPeriodicity or
// better). A note sung there, begun within the stretch, stands out of the stretch's spectrum
// (CommonPeriod::OctaveBelowStandsOut); noise does not, and the held note goes on.
bool DywaPitchTracker::IsNoiseAnOctaveBelowTheHeldNote(std::span<const float> stretch, float pitch, float laterPeriod,
                                                       float laterPeriodicityAtPitch) {
    if (pitchConfidence < HeldConfidence || !(prevPitch > 0) || !(pitch > 0) ||
        laterPeriodicityAtPitch < PeriodChooser::MinPeriodicity) {
        return false;
    }
    constexpr float WaveletRate = static_cast<float>(WaveletSampleRateHz);
    const float heldPitch = prevPitch * WaveletRate / static_cast<float>(sampleRateHz);
    const float octaveBelowPeriod = 2 * WaveletRate / pitch;
    if (!(std::fabs(heldPitch - pitch) <= LaterPeriodAgreement * pitch) ||
        !(std::fabs(laterPeriod - octaveBelowPeriod) <= OctaveJumpTolerance * octaveBelowPeriod)) {
        return false;
    }
    return !CommonPeriod::OctaveBelowStandsOut(SpectrumOf(stretch), 1 / static_cast<double>(laterPeriod));
}

float DywaPitchTracker::VerifyWaveletPitch(std::span<const float> samples, int startsample, int samplecount,
                                           float waveletPitch) {
    const float pitch = CheckWaveletPitch(samples, startsample, samplecount, waveletPitch);
    // A shorter stretch holds too few periods of most sung notes to be searched for them (256 samples
    // reach down to about 260 Hz only), and the search would cost more than the whole analysis.
    const int sampleCount = FloorPowerOf2(samplecount);
    if (lastPeriodicity < PeriodChooser::MinPeriodicity && sampleCount >= SungRangeSearchMinSampleCount &&
        CoversStretch(samples, startsample, sampleCount)) {
        return PitchOfBestSungPeriod(pitch, waveletPitch > 0 ? WaveletSampleRateHz / waveletPitch : 0);
    }
    return pitch;
}

// In noise the wavelet's levels can agree on a period that is none of the note's (or not agree at
// all), and neither the period found nor its fractions nor the later half repeat then. Handing on
// such a pitch costs the post-processing its confidence in the held note, or reports nothing, while
// the samples may well repeat clearly enough at the note's period.
float DywaPitchTracker::PitchOfBestSungPeriod(float fallback, float waveletPeriod) {
    periodChooser.Begin(periodVerifier, sampleRateHz, PeriodVerifier::EPart::Whole);
    periodChooser.AddBestOfSungRange();
    const PeriodVerifier::Peak chosen = periodChooser.Choose();
    if (chosen.periodicity < PeriodChooser::MinPeriodicity) {
        return fallback;
    }
    // A wavelet period shorter than any sung one had no candidate checked; where the samples repeat
    // at it about as well, the tone is above the sung range, and the period found a multiple of it.
    if (waveletPeriod > 0 && periodVerifier.FindPeak(waveletPeriod, WaveletPeakSearchRelativeShift).periodicity >=
                                 PeriodChooser::ShorterPeriodTolerance * chosen.periodicity) {
        return fallback;
    }
    lastPeriodicity = chosen.periodicity;
    constexpr float WaveletRate = static_cast<float>(WaveletSampleRateHz);
    const float pitch = WaveletRate / chosen.period;
    // A stretch that repeats this loosely is no estimate of a small change of the note being sung
    // (one taken on a clear leap or found twice in a row at least): within LooseEstimateAgreement of
    // it the note goes on at its own pitch. Farther off it is a step to another note, which the
    // post-processing takes as it stands (its accepted error reaches three half-tones). The search
    // also runs where the wavelet found nothing in a stretch that repeats clearly (a click in it is
    // enough): from ClearEstimatePeriodicity on, the period found is the note being sung.
    if (prevPitch > 0 && pitchConfidence >= LeapConfidence && chosen.periodicity < ClearEstimatePeriodicity) {
        const float heldPitch = prevPitch * WaveletRate / static_cast<float>(sampleRateHz);
        if (std::fabs(heldPitch - pitch) / pitch < LooseEstimateAgreement) {
            return heldPitch;
        }
    }
    return pitch;
}

float DywaPitchTracker::CheckWaveletPitch(std::span<const float> samples, int startsample, int samplecount,
                                          float waveletPitch) {
    lastPeriodicity = -1;
    laterHalfFractionsPeriod = 0;
    isSpectrumPrepared = false;
    const int sampleCount = FloorPowerOf2(samplecount);
    if (!CoversStretch(samples, startsample, sampleCount)) {
        return waveletPitch;
    }
    const std::span<const float> stretch =
        samples.subspan(static_cast<std::size_t>(startsample), static_cast<std::size_t>(sampleCount));

    // Periods in samples of the stretch (the wavelet's frequencies assume 44100 Hz sampling).
    constexpr float WaveletRate = static_cast<float>(WaveletSampleRateHz);
    const float waveletPeriod = waveletPitch > 0 ? WaveletRate / waveletPitch : 0;
    periodVerifier.Prepare(stretch);
    PeriodVerifier::Peak chosen = ChoosePeriod(waveletPeriod, PeriodVerifier::EPart::Whole);
    // A held note with a weak fundamental can repeat at its half period about as well as at its
    // period for a moment (its 2nd harmonic carries most of its energy): it stays the held note.
    const PeriodVerifier::Peak octaveBelow = OctaveBelowOfWeakFundamental(chosen);
    const bool isOctaveBelow = octaveBelow.periodicity >= PeriodChooser::MinPeriodicity;
    if (isOctaveBelow) {
        chosen = octaveBelow;
    }
    lastPeriodicity = chosen.periodicity;
    float pitch = waveletPitch;
    if (chosen.periodicity >= PeriodChooser::MinPeriodicity &&
        !(waveletPeriod > 0 && std::fabs(chosen.period - waveletPeriod) <= WaveletPeriodAgreement * waveletPeriod)) {
        pitch = WaveletRate / chosen.period;
    }

    // At the start of a note the stretch begins with the end of the note before it, which the
    // wavelet hears over the whole stretch (or, together with the new note, as their common period).
    // The later half is asked again: where it repeats best near the period found or at a fraction
    // of it, and, when it no longer repeats there, what its own wavelet pitch is. Its answer, when it
    // differs by more than a quarter-tone, is the note being sung now; when it differs less (a
    // half-tone step blended into the estimate of the whole stretch) but repeats at least as clearly,
    // it is the more precise estimate of that note.
    if (sampleCount < LaterHalfMinSampleCount) {
        return pitch;
    }
    const float period = pitch > 0 ? WaveletRate / pitch : 0;
    PeriodVerifier::Peak later =
        pitch > 0 ? ChoosePeriod(period, PeriodVerifier::EPart::LaterHalf) : PeriodVerifier::Peak{};
    const float heldPeriodicity = later.periodicity;
    if (heldPeriodicity < ClearPeriodicity) {
        const float laterWaveletPitch =
            ComputeWaveletPitch(stretch.subspan(static_cast<std::size_t>(sampleCount / 2)), 0, sampleCount / 2);
        later =
            ChoosePeriod(laterWaveletPitch > 0 ? WaveletRate / laterWaveletPitch : 0, PeriodVerifier::EPart::LaterHalf);
        if (!(later.periodicity > heldPeriodicity) ||
            IsNoiseAnOctaveBelowTheHeldNote(stretch, pitch, later.period, heldPeriodicity)) {
            return pitch;
        }
    }
    if (isOctaveBelow && std::fabs(2 * later.period - period) <= LaterPeriodAgreement * period) {
        // The later half repeats at the half period of the held note for the same reason.
        return pitch;
    }
    const float laterShift = std::fabs(later.period - period);
    const bool isAnotherNote = !(laterShift <= LaterPeriodAgreement * period);
    // Measured over half the samples, the later half's periodicity comes out a little lower in noise
    // even where it holds the note alone. Where the held note is no longer just after a leap (the
    // note before it no longer rings in the later half) and the later half holds enough of the note's
    // periods, its estimate is the more precise one within that margin too.
    const float precisionMargin =
        heldPeriodCount > AnalysesAfterALeap && LaterHalfMinPeriods * period <= static_cast<float>(sampleCount / 2)
            ? LaterPeriodicityMargin
            : 0;
    const bool isMorePrecise = sampleCount >= PreciseLaterHalfMinSampleCount &&
                               !(laterShift <= LaterEstimateAgreement * period) &&
                               later.periodicity >= lastPeriodicity - precisionMargin;
    if (later.periodicity >= ClearPeriodicity && (isAnotherNote || isMorePrecise)) {
        lastPeriodicity = later.periodicity;
        return WaveletRate / later.period;
    }
    if (later.periodicity >= ClearPeriodicity) {
        // The note sounds clearly in the later half, after the end of the note before it and the
        // breath of its onset: a leap to it is a sung note (see ComputePitch), even where the whole
        // stretch repeats only loosely.
        lastPeriodicity = std::max(lastPeriodicity, later.periodicity);
    }
    return pitch;
}

// Smooths over calls and corrects octave jumps: a pitch far from the previous one is refused once
// (answered with the previous pitch, or its octave-corrected self), and taken when the next call
// brings it again. A single outlier, octave errors included, is thus suppressed, while a sustained
// new note, octave leaps included, is followed by the second call: at beat rate (one call per 50 to
// 150 ms) waiting for the confidence to run out would report the old note for up to half a second.
float DywaPitchTracker::DynamicPostProcessing(float pitch) {
    if (pitch == 0) {
        pitch = NoPitch;
    }

    float result = 0;
    if (pitch == NoPitch) {
        rejectedPitch = NoPitch;
        if (prevPitch == NoPitch) {
            result = 0;
        } else if (pitchConfidence <= 0) {
            prevPitch = NoPitch;
            pitchConfidence = 0;
            result = 0;
        } else {
            --pitchConfidence;
            result = pitchConfidence > 0 ? prevPitch : 0;
        }
    } else if (prevPitch == NoPitch) {
        rejectedPitch = NoPitch;
        prevPitch = pitch;
        pitchConfidence = 1;
        result = pitch;
    } else if (IsNear(prevPitch, pitch)) {
        rejectedPitch = NoPitch;
        prevPitch = pitch;
        pitchConfidence = std::min(MaxConfidence, pitchConfidence + 1);
        result = pitch;
    } else if (rejectedPitch != NoPitch && IsNear(rejectedPitch, pitch)) {
        // Refused in the previous call and here again: the singer has moved to it.
        rejectedPitch = NoPitch;
        prevPitch = pitch;
        pitchConfidence = LeapConfidence;
        result = pitch;
    } else {
        rejectedPitch = pitch;
        const float octaveOfPitch = IsNear(prevPitch, 2 * pitch)   ? 2 * pitch
                                    : IsNear(prevPitch, pitch / 2) ? pitch / 2
                                                                   : NoPitch;
        if (pitchConfidence >= HeldConfidence && octaveOfPitch != NoPitch) {
            // An octave jump away from a held note is a moment of it. The accepted error lets the
            // octave of the pitch found lie up to three half-tones from the held pitch, and only within
            // a quarter-tone is it the held note: farther off, the held pitch is reported as it stands,
            // not a note that was neither sung nor heard.
            if (std::fabs(octaveOfPitch - prevPitch) / prevPitch < OctaveCorrectionAgreement) {
                prevPitch = octaveOfPitch;
            }
            result = prevPitch;
        } else if (pitchConfidence >= 1) {
            --pitchConfidence;
            result = pitchConfidence > 0 ? prevPitch : 0;
        } else {
            rejectedPitch = NoPitch;
            prevPitch = pitch;
            pitchConfidence = 1;
            result = pitch;
        }
    }
    return result == NoPitch ? 0 : result;
}

}  // namespace vocarix
