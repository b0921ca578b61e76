#pragma once

#include "core/audio/PeriodVerifier.h"

#include <array>

namespace vocarix {

// Chooses the period of a stretch among estimates of it, by how periodic the stretch is at each
// (PeriodVerifier): every candidate is climbed to its nearest peak of periodicity, and of the peaks
// the shortest that repeats about as well as the best one wins. An estimate that may be a
// sub-harmonic brings its half, third, quarter and fifth along (every multiple of the true period
// repeats about as well as the period itself), and one that may be the second harmonic's period of a weak
// fundamental brings its double. Candidates are limited to the periods of sung notes at the rate.
//
// A choice runs from Begin to Choose on one prepared verifier; it allocates nothing.
class PeriodChooser {
public:
    // Below this periodicity no candidate is trusted.
    static constexpr float MinPeriodicity = 0.5f;
    // A candidate is climbed to the nearest peak of the periodicity within this share of it: an
    // estimate can be a few half-tones off in noise.
    static constexpr float PeakSearchRelativeShift = 0.15f;
    // A shorter period wins when the samples repeat at it at least this well, relative to the best
    // candidate: every multiple of the true period repeats about as well as the period itself.
    static constexpr float ShorterPeriodTolerance = 0.9f;
    // Highest frequency a period candidate may have, in Hz: C6, the top of the singable notes, sung half
    // a half-tone sharp.
    static constexpr float HighestSungFrequency = 1100;
    // Lowest frequency a period candidate may have, in Hz: C2, the bottom of the singable notes, sung half
    // a half-tone flat.
    static constexpr float LowestSungFrequency = 63.5f;

    // Starts a choice on `verifier` (prepared with the stretch; it must stay so until Choose), for
    // the given part of the stretch sampled at sampleRateHz.
    void Begin(const PeriodVerifier& verifier, int sampleRateHz, PeriodVerifier::EPart part);

    // An estimate that may be a sub-harmonic, or (for the whole stretch) the second harmonic's period
    // of a weak fundamental: itself, its half, third, quarter and fifth, and its double. Call it first,
    // at most once per choice.
    void AddWithFractions(float period);

    // One of several estimates that disagree (each may be a sub-harmonic): itself and its fractions, as
    // by AddWithFractions, but not its double; FractionsPeriod and FractionPeriodicities stay as they
    // are.
    void AddOneOfSeveral(float period);

    // An estimate taken as it is, climbed to its peak within maxRelativeShift of it.
    void Add(float period, float maxRelativeShift = PeakSearchRelativeShift);

    // Where no estimate repeats: the period of the sung range at which the part repeats best, with
    // its fractions and double as by AddWithFractions (each whole period of the rate examined is
    // tried, so this costs a few dozen times as much as an estimate). In place of AddWithFractions.
    void AddBestOfSungRange();

    // The period whose fractions the last AddWithFractions of this choice looked at (0: none), and how
    // periodic the part is exactly at its half, third and quarter (−1 where out of reach).
    float FractionsPeriod() const { return fractionsPeriod; }
    const std::array<float, 3>& FractionPeriodicities() const { return fractionPeriodicities; }

    // The shortest candidate peak at which the part repeats about as well as at the best one; the
    // best one's periodicity is below MinPeriodicity when none repeats (−1 without candidates).
    PeriodVerifier::Peak Choose() const;

private:
    void AddPeak(float period, float maxRelativeShift, int divisor);
    // The estimate and those of its fractions that repeat nearly as well right where they are expected
    // (the periodicities at its half, third and quarter into fractionPeriodicities). Answers the period the fractions
    // were taken of and the estimate's periodicity; period 0 where the estimate is out of the sung range (nothing is
    // added).
    PeriodVerifier::Peak AddEstimateAndFractions(float period);
    // Whether the later half of the stretch repeats at the longer period clearly better than at the
    // shorter one (true when either is out of its reach).
    bool RepeatsClearlyBetterLater(float longer, float shorter) const;

    const PeriodVerifier* verifier = nullptr;
    PeriodVerifier::EPart part = PeriodVerifier::EPart::Whole;
    float shortestPeriod = 0;
    float longestPeriod = 0;
    std::array<PeriodVerifier::Peak, 16> peaks{};
    // 1 for an estimate, k for the k-th fraction of one, DoubledPeriod for the double.
    std::array<int, 16> peakDivisors{};
    int peakCount = 0;
    float fractionsPeriod = 0;
    std::array<float, 3> fractionPeriodicities{-1, -1, -1};
};

}  // namespace vocarix
