#pragma once

#include "core/audio/HeldNoteCanceller.h"
#include "core/audio/PeriodChooser.h"
#include "core/audio/PeriodVerifier.h"
#include "core/audio/SpectrumProbe.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vocarix {

// Fundamental frequency by the dynamic wavelet method: the most frequent distance between the first
// maximum (and minimum) after each zero crossing is taken as the period, on the signal and on halved
// copies of it, until two consecutive levels agree. The period found is then checked against how
// periodic the samples are (PeriodVerifier): with strong second and third harmonics, in noise or
// in a reverberant room the levels can agree on two, three or four periods, and at the start of a
// note the wavelet still hears the note before. A held note is kept over a sudden octave jump up that
// the stretch before gave no sign of (a weak fundamental). Around a leap the history of the notes
// reported tells the note being sung from the common period of it and the note before, which goes on
// sounding in the room, and from the octave below or above it that the stretch repeats at about as
// well. Where the periodicities cannot tell, a few partials of the spectrum are asked (SpectrumProbe):
// whether a period found far above a low held note is a partial at its formants (FormantPartial), and
// whether one found below the held note has a fundamental of its own (CommonPeriod). A
// post-processing step smooths the result over successive calls and corrects octave jumps of unclear
// analyses. Single-precision arithmetic throughout (the spectrum's filters run in doubles); the
// wavelet computation assumes 44100 Hz and its result is scaled to SampleRateHz.
//
// The work arrays are allocated in the constructor for the longest stretch expected; a longer
// stretch grows them once.
class DywaPitchTracker {
public:
    static constexpr int WaveletSampleRateHz = 44100;
    // Most wavelet levels computed.
    static constexpr int MaxFlwtLevels = 6;
    // Highest frequency looked for, in Hz; sets the minimum distance between extrema.
    static constexpr float MaxFrequency = 3000;
    // Each extremum is paired with the next DifferenceLevelsN − 1 extrema of its kind.
    static constexpr int DifferenceLevelsN = 3;
    // Share of the largest amplitude that an extremum must reach.
    static constexpr float MaximaThresholdRatio = 0.75f;

    explicit DywaPitchTracker(int maxSampleCount = 2048);

    int SampleRateHz() const { return sampleRateHz; }
    void SetSampleRateHz(int value) { sampleRateHz = value; }

    // The smoothed frequency in Hz of samplecount samples from startsample, or 0 for none: the
    // wavelet's frequency, checked against the periodicity of the samples, then post-processed. A
    // leap to a pitch at which the samples, or their later half, repeat clearly is taken at once,
    // except a sudden jump up by one or two octaves (or an octave and a fifth) from a held note at
    // whose period the later half still repeats clearly better: the held note is kept then.
    float ComputePitch(std::span<const float> samples, int startsample, int samplecount);
    void ClearPitchHistory();

    // The raw wavelet frequency in Hz for 44100 Hz sampling, or 0 for none (no smoothing).
    float ComputeWaveletPitch(std::span<const float> samples, int startsample, int samplecount);
    // The wavelet frequency `waveletPitch` (for 44100 Hz sampling, 0 for none) of the same samples,
    // checked against how periodic the samples are near its period, at its half, third, quarter and
    // fifth and at its double (without a wavelet period: at the periods of its levels): a sub-harmonic or
    // a period estimate blurred by noise gives way to the shortest period at which the samples
    // repeat about as well as at the best candidate, and the second harmonic's period of a tone with
    // a weak fundamental to twice it when the samples repeat clearly better there. The later half of the stretch is
    // asked the same (and, when it no longer repeats there, its own wavelet pitch): a different answer there is the
    // note that has just begun. The wavelet's own frequency is kept when the check agrees with it within 0.3 %. 0 when
    // neither the wavelet nor a candidate finds a period. Half the period of a note that ComputePitch has reported for
    // a while, one with a weak fundamental, gives way to that period where the odd multiples of the half repeat worse
    // than the even ones (see OctaveBelowOfWeakFundamental). Where the samples repeat at none of these (in noise
    // the wavelet's levels can agree on a period that is none of the note's, or not agree at all), the period
    // of the sung range at which they repeat best (on stretches of 1024 samples or more) is taken if they repeat
    // there at least MinPeriodicity well and clearly better than at the wavelet's period (a tone above the sung
    // range); one near the pitch of a held note gives that pitch (see PitchOfBestSungPeriod).
    float VerifyWaveletPitch(std::span<const float> samples, int startsample, int samplecount, float waveletPitch);
    // Smooths a raw frequency (already scaled to SampleRateHz) with the history of earlier calls.
    float DynamicPostProcessing(float pitch);

    float PrevPitch() const { return prevPitch; }
    int PitchConfidence() const { return pitchConfidence; }

    // The value itself for a positive power of two, otherwise the next lower power of two; 0 for 0
    // or less.
    static int FloorPowerOf2(int value);

    // The distance d from 0 to count − 1 whose window d − delta to d + delta (within 0 to count − 1)
    // of the histogram holds the most counted distances; on a tie the double of the best so far wins.
    // The window sum slides along d, and the search ends where the histogram does: entries above
    // largestDistance (−1 for an empty histogram) must be 0. The result equals summing each window
    // anew over all d.
    static int FindModeDistance(std::span<const int> histogram, int count, int delta, int largestDistance);

private:
    void EnsureCapacity(int sampleCount);
    // The verified pitch taken at once on a clear leap (or, in a stretch verified, a leap down or up to
    // an octave from a held note that has ended, or up an octave from one whose odd partials are
    // gone), otherwise post-processed.
    float FollowPitch(float pitch, bool isVerified);
    // Whether the later half of the prepared stretch no longer repeats at the held note, clearly less
    // than at `pitch`, a leap down or up to an octave from it at which the samples repeat.
    bool HasLeftTheHeldNote(float pitch) const;
    // Whether `pitch`, an octave above the held note, repeats in the later half of the prepared stretch
    // at least as well as the held period does there: none of the held note's odd partials is left.
    bool HasLeftForTheOctaveAbove(float pitch) const;
    // Whether `pitch` lies within a fifth of the note held before a leap down by more than an octave
    // taken on the analysis just before, where the samples repeat at it (see FollowPitch).
    bool UndoesAFarLeapDown(float pitch) const;
    // Whether `pitch` is the octave below the note held (with HeldConfidence or more) at whose period
    // the later half of the prepared stretch repeats nearly as well (see FollowPitch).
    bool IsOctaveBelowTheHeldNote(float pitch) const;
    // The held note (refined to its peak in the prepared stretch) in place of `pitch` (scaled to
    // SampleRateHz), otherwise `pitch`: on the first analysis after an octave leap down, where `pitch`
    // is the note left and the whole stretch repeats at the held period at least as well as at it
    // (MinPeriodicity or better) and the held note's 3rd partial sounds in `stretch`
    // (CommonPeriod::ThirdPartialSounds).
    float HeldNoteOverTheNoteLeftAbove(std::span<const float> stretch, float pitch);
    // The new note in place of `pitch` (scaled to SampleRateHz) where `pitch` lies a half-tone to a
    // fifth from the held note and, the held note cancelled in `stretch` (HeldNoteCanceller), what
    // remains repeats clearly at a pitch beyond it: the stretch blends the end of the held note with
    // the start of the new one. Otherwise `pitch`.
    float NewNoteOutOfABlendWithTheHeldOne(std::span<const float> stretch, float pitch);
    // The new note in place of `pitch` (scaled to SampleRateHz) where `pitch` lies within a half-tone
    // of the held note, which ends within `stretch` while a new note a half-tone to a fifth from it
    // begins (found with the held note cancelled, HeldNoteCanceller), other than the note before the
    // held one; otherwise `pitch`.
    float NewNoteUnderTheEndOfTheHeldOne(std::span<const float> stretch, float pitch);
    // The held pitch (refined to the later half of the prepared stretch) in place of a sudden octave
    // jump up to `pitch` (scaled to SampleRateHz), otherwise `pitch`: a jump to two, three or four
    // times a held note's frequency at which the later half repeats clearly worse than at the held
    // period, while the stretch before did not repeat at the new period already (clearly, and clearly
    // better than the held note at its half period on average) and the new period does not repeat
    // far better in the later half than in the whole stretch (no better at all where the held period
    // repeats nearly strictly); not just after a leap down to a held note that is no sung note in
    // `stretch` (CommonPeriod::IsNoSungNote).
    float HeldPitchOverOctaveJump(std::span<const float> stretch, float pitch);
    // The held pitch (refined to the later half of the prepared stretch) where a jump to `multiple` (2 to
    // 4) times it is a moment of one of its partials, otherwise −1: the held note's partials that the jump
    // has none of (what does not repeat at the jump's period) sound on in the later half at least
    // OctaveJump::MomentPartialsEnergyShare as strongly as in the stronger of the later halves of the two
    // stretches before (within a quarter-tone of the held period), and the held note is a sung note in
    // `stretch` (CommonPeriod::IsNoSungNote) whose fundamental or 3rd partial stands out of its spectrum
    // (CommonPeriod::OddPartialStandsOut); not on two analyses in a row.
    float HeldNoteOverAMomentOfItsPartial(std::span<const float> stretch, int multiple);
    // The note being sung in place of `pitch` (scaled to SampleRateHz) where its period is the common
    // period of that note and the note before it, both sounding in the prepared stretch as the note
    // before dies away in the room (not where a note sounds at `pitch` with its fundamental in
    // `stretch`: CommonPeriod::FundamentalSounds); otherwise `pitch`.
    float NoteInTheCommonPeriod(std::span<const float> stretch, float pitch);
    // The peak of the later half of the prepared stretch near the period `near`.
    PeriodVerifier::Peak LaterHalfPeak(float near) const;
    // How much better the later half of the prepared stretch repeats at its peak near `period` than
    // the whole stretch does (a note beginning within the stretch); −2 where either has no peak there.
    float RiseInTheLaterHalf(float period) const;
    // The note an octave above the held one (refined to the later half of the prepared stretch) in
    // place of `pitch` (scaled to SampleRateHz) at the held note's period, where the later halves of
    // the stretch before and of this one (or of this one alone, by still more) repeat at the half of
    // that period far more than the held note did on average (its fundamental was clear), this one
    // clearly; otherwise `pitch`. A note taken so counts as a clear leap.
    float OctaveAboveTheHeldNote(float pitch);
    // The octave above `pitch` (scaled to SampleRateHz, refined to the later half of the prepared
    // stretch) where `pitch` lies below the held note, the octave above is the smaller step from it
    // (up to a fifth, and not the held note itself) and the later half repeats there nearly as well;
    // otherwise `pitch`.
    float OctaveAboveAsTheSmallerStep(float pitch) const;
    // The note being sung in place of `pitch` (scaled to SampleRateHz) where `pitch` lies 2 to 5
    // times below the held note (or, just after a leap, below the note before it) and has no
    // fundamental in `stretch`: the common period of that note and a new note, or a sub-harmonic of it (see
    // CommonPeriod::SungMultipleOverAnAbsentFundamental), for at most
    // CommonPeriod::MaxAnalysesOverAnAbsentFundamental analyses in a row; otherwise `pitch`.
    float NoteOverAnAbsentFundamental(std::span<const float> stretch, float pitch);
    // The held note (refined to the later half of the prepared stretch) in place of `pitch` (scaled to
    // SampleRateHz) where `pitch` lies two octaves less a half-tone or more above it, the later half
    // repeats at the held note's period clearly, and either better than at `pitch` (at no multiple of
    // the held note a leap is sung to) or the held note's partials sound in `stretch` next to the one
    // at `pitch` (HeldNotePartialsSound); where the later half does not repeat clearly there, the held
    // note's partials alone keep it, once it has been reported past the analyses just after a leap;
    // otherwise `pitch`.
    float HeldNoteUnderAFormantPartial(std::span<const float> stretch, float pitch);
    // Whether the held note's 3rd and 5th partials sound in the stretch next to the partial at `pitch`
    // (scaled to SampleRateHz, far above the held note): neither lies far below the partial at
    // `pitch`, and the 3rd stands out of the spectrum halfway to the partials next to it.
    bool HeldNotePartialsSound(std::span<const float> stretch, float pitch);
    // The spectrum of `stretch`, the stretch of this analysis: prepared once however many rules ask.
    const SpectrumProbe& SpectrumOf(std::span<const float> stretch);
    // Whether `pitch` lies two octaves less a half-tone or more above the held note.
    bool IsFarAboveTheHeldNote(float pitch) const;
    // For the next call: how periodic the later half of the prepared stretch is at a half, third and
    // quarter of the held note's period (all −1 without a held note or a verified stretch).
    void RememberHeldFractionPeriodicities(bool isVerified);
    // Whether the octave below that the later half of the prepared stretch repeats at (laterPeriod, in
    // samples of the stretch) is a moment of noise under the held note, found at `pitch` (for 44100
    // Hz sampling) with the later half repeating at laterPeriodicityAtPitch there.
    bool IsNoiseAnOctaveBelowTheHeldNote(std::span<const float> stretch, float pitch, float laterPeriod,
                                         float laterPeriodicityAtPitch);
    // VerifyWaveletPitch up to the search of the whole sung range.
    float CheckWaveletPitch(std::span<const float> samples, int startsample, int samplecount, float waveletPitch);
    // For a prepared stretch at none of whose candidate periods the samples repeat: the pitch (for
    // 44100 Hz sampling) of the period of the sung range at which they repeat best, the held note's
    // own pitch when it is near that, or `fallback` when they repeat nowhere at least MinPeriodicity
    // well or about as well at the wavelet's period (in samples of the stretch, 0 for none).
    float PitchOfBestSungPeriod(float fallback, float waveletPeriod);
    // The shortest period among the wavelet's period, its half, third, quarter, fifth and double (or, without a wavelet
    // period, the periods of the levels) at which the part of the prepared stretch repeats about as
    // well as at the best of them; periodicity below MinPeriodicity when none repeats.
    PeriodVerifier::Peak ChoosePeriod(float waveletPeriod, PeriodVerifier::EPart part);
    // The peak at twice the chosen period of the prepared stretch when the chosen period is the half
    // period of the note held before, one with a weak fundamental: the samples repeat at twice it
    // better, and at its odd multiples (1 and 3) worse than at the even ones around them; periodicity
    // −1 otherwise.
    PeriodVerifier::Peak OctaveBelowOfWeakFundamental(const PeriodVerifier::Peak& chosen) const;
    // How periodic the samples were at the half period of the note the last analyses reported, on
    // average over them (meaningful while a note is held).
    float HeldAverageHalfPeriodicity() const;
    // The lower of that average and the same over the held note's analyses after the first
    // AnalysesAfterALeap: in a reverberant room the ringing of the note before raises the first ones,
    // as the onset of the next note raises the last one of a short note.
    float SettledAverageHalfPeriodicity() const;
    // Whether the note the last analyses reported (at least WeakFundamentalHeldCount of them in a
    // row) repeated at its half period at least WeakFundamentalHalfPeriodicity well all along.
    bool IsHeldNoteOfWeakFundamental() const;
    // Counts the analyses in a row that reported the period of `pitch` (in Hz at SampleRateHz; 0 for
    // none or an unverified stretch), the worst periodicity at its half period in the prepared
    // stretch among them and the sum of those periodicities, and keeps the note before it.
    void RememberHeldPeriod(float pitch);
    void FindExtrema(const float* a, int count, float dc, float threshold, int delta);
    // Counts the distances of each position to the next DifferenceLevelsN − 1; returns the largest.
    int AddDistances(const std::vector<int>& positions, int positionCount);

    int sampleRateHz = WaveletSampleRateHz;
    float prevPitch = -1;
    int pitchConfidence = -1;
    // The pitch refused by the previous call, −1 for none.
    float rejectedPitch = -1;

    std::vector<float> samplesWork;
    std::vector<int> distances;
    std::vector<int> minimaPositions;
    std::vector<int> maximaPositions;
    // Per sample of a level: 1 where the extrema search must look closely.
    std::vector<std::uint8_t> eventMarks;
    int minimaCount = 0;
    int maximaCount = 0;
    // The distance each level of the last wavelet computation found, in samples of the original
    // rate (NaN where a level found none or was not reached).
    std::array<float, MaxFlwtLevels> levelPeriods{};

    // How periodic the samples were at the period of the last verified pitch, or their later half
    // where it repeats more clearly at it (−1: no candidate).
    float lastPeriodicity = -1;
    // The period (in samples) of the pitch the last analyses reported, how many of them in a row
    // reported it and the lowest periodicity at its half among them and their sum (−1 and 0: none),
    // and the sum over those after the first AnalysesAfterALeap.
    float heldNotePeriod = -1;
    int heldPeriodCount = 0;
    float heldHalfPeriodicity = -1;
    float heldHalfPeriodicitySum = 0;
    float settledHalfPeriodicitySum = 0;
    // The period of the pitch reported before heldNotePeriod (−1: none, or a pause between them), the
    // lowest periodicity at its half while it was reported (1: none), and how many analyses in a row
    // reported it (0: none).
    float noteBeforePeriod = -1;
    float noteBeforeHalfPeriodicity = 1;
    int noteBeforeCount = 0;
    PeriodVerifier periodVerifier;
    HeldNoteCanceller heldNoteCanceller;
    // The period whose half, third and quarter the later half of the stretch was last checked at
    // (0: not checked), and how periodic it was there.
    float laterHalfFractionsPeriod = 0;
    std::array<float, 3> laterHalfFractionPeriodicities{};
    // How periodic the later half of the previous stretch was at a half, third and quarter of the
    // then held period (−1: unknown).
    std::array<float, 3> heldFractionPeriodicities{-1, -1, -1};
    // The energy of what did not repeat there (PeriodVerifier::DifferenceEnergyAt; −1: unknown) and
    // the period then held, and the same of the stretch before that; neither changes on an analysis
    // that took a jump for a moment of the held note's partial (see HeldNoteOverAMomentOfItsPartial).
    std::array<float, 3> heldFractionDifferenceEnergies{-1, -1, -1};
    float heldFractionDifferencePeriod = -1;
    std::array<float, 3> earlierHeldFractionDifferenceEnergies{-1, -1, -1};
    float earlierHeldFractionDifferencePeriod = -1;
    // Whether this analysis (and the one before it) took a jump for such a moment.
    bool isMomentOfAPartial = false;
    bool wasMomentOfAPartial = false;
    PeriodChooser periodChooser;
    // Prepared with the stretch being analysed on first use in the analysis (see SpectrumOf).
    SpectrumProbe spectrumProbe;
    bool isSpectrumPrepared = false;
    // Whether this analysis took the note over a pitch found without its fundamental, and how many
    // analyses in a row have.
    bool isOverAnAbsentFundamental = false;
    int analysesOverAnAbsentFundamental = 0;
};

}  // namespace vocarix
