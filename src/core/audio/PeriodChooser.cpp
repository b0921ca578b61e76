#include "core/audio/PeriodChooser.h"

namespace vocarix {

namespace {

// The fractions of an estimate are looked up within this share of them.
constexpr float FractionSearchRelativeShift = 0.03f;
// Below ShorterPeriodTolerance times the estimate's periodicity, less this margin, at the exact
// fraction, a fraction is not climbed to its peak.
constexpr float FractionPeriodicityMargin = 0.15f;
// Divisor that marks the double of the estimate among the candidates.
constexpr int DoubledPeriod = 0;
// The double of the estimate is taken only when the samples repeat at the shorter candidates less
// than this well, relative to it: noise and a room's reverberation often repeat a little better at
// a longer lag by chance.
constexpr float DoubledPeriodTolerance = 0.8f;

}  // namespace

void PeriodChooser::Begin(const PeriodVerifier& verifier_, int sampleRateHz, PeriodVerifier::EPart part_) {
    verifier = &verifier_;
    part = part_;
    // Shorter periods than a sung note's are the ringing of a formant, not a pitch.
    shortestPeriod = static_cast<float>(sampleRateHz) / HighestSungFrequency;
    longestPeriod = static_cast<float>(sampleRateHz) / LowestSungFrequency;
    peakCount = 0;
    fractionsPeriod = 0;
}

void PeriodChooser::AddPeak(float period, float maxRelativeShift, int divisor) {
    if (peakCount < static_cast<int>(peaks.size()) && period >= shortestPeriod) {
        PeriodVerifier::Peak& peak = peaks[static_cast<std::size_t>(peakCount)];
        peak = verifier->FindPeak(period, maxRelativeShift, part);
        if (peak.period < shortestPeriod) {
            peak.periodicity = -1;
        }
        peakDivisors[static_cast<std::size_t>(peakCount)] = divisor;
        ++peakCount;
    }
}

void PeriodChooser::Add(float period, float maxRelativeShift) {
    AddPeak(period, maxRelativeShift, 1);
}

bool PeriodChooser::RepeatsClearlyBetterLater(float longer, float shorter) const {
    const float atLonger = verifier->PeriodicityAt(longer, PeriodVerifier::EPart::LaterHalf);
    const float atShorter = verifier->PeriodicityAt(shorter, PeriodVerifier::EPart::LaterHalf);
    return atShorter <= -1 || DoubledPeriodTolerance * atLonger > atShorter;
}

PeriodVerifier::Peak PeriodChooser::AddEstimateAndFractions(float period) {
    const int first = peakCount;
    AddPeak(period, PeakSearchRelativeShift, 1);
    if (peakCount == first) {
        return {};  // out of the sung range, and so are its fractions
    }
    const PeriodVerifier::Peak estimate = peaks[static_cast<std::size_t>(first)];
    // The half, third, quarter and fifth of a sub-harmonic repeat nearly as well right where they are
    // expected; only then is their peak looked for. The fifth too: in noise the wavelet's levels can
    // agree on five periods of a note, and two notes a major third apart share four times the lower
    // one's period and five times the higher one's.
    const float fractionPeriod = estimate.periodicity > -1 ? estimate.period : period;
    for (const int divisor : {2, 3, 4, 5}) {
        const float fraction = fractionPeriod / static_cast<float>(divisor);
        const float atFraction = verifier->PeriodicityAt(fraction, part);
        if (divisor - 2 < static_cast<int>(fractionPeriodicities.size())) {
            fractionPeriodicities[static_cast<std::size_t>(divisor - 2)] = atFraction;
        }
        if (atFraction >= ShorterPeriodTolerance * estimate.periodicity - FractionPeriodicityMargin) {
            AddPeak(fraction, FractionSearchRelativeShift, divisor);
        }
    }
    return {fractionPeriod, estimate.periodicity};
}

void PeriodChooser::AddOneOfSeveral(float period) {
    const std::array<float, 3> fractionPeriodicitiesBefore = fractionPeriodicities;
    AddEstimateAndFractions(period);
    fractionPeriodicities = fractionPeriodicitiesBefore;
}

void PeriodChooser::AddWithFractions(float period) {
    const PeriodVerifier::Peak estimate = AddEstimateAndFractions(period);
    if (estimate.period <= 0) {
        return;
    }
    const float fractionPeriod = estimate.period;
    fractionsPeriod = fractionPeriod;
    // With a very weak fundamental an estimate can be the second harmonic's period; twice it is a
    // candidate when the samples repeat there at least as well right away, also in the later half
    // clearly better (at the start of a note the note before and the new one together repeat at a
    // common multiple of their periods, which the new note alone does not prefer). Being longer, it
    // wins only when the estimate itself repeats clearly worse than it.
    const float doubled = 2 * fractionPeriod;
    if (part == PeriodVerifier::EPart::Whole && doubled <= longestPeriod &&
        verifier->PeriodicityAt(doubled, part) >= estimate.periodicity &&
        RepeatsClearlyBetterLater(doubled, fractionPeriod)) {
        AddPeak(doubled, FractionSearchRelativeShift, DoubledPeriod);
    }
}

void PeriodChooser::AddBestOfSungRange() {
    const PeriodVerifier::Peak best = verifier->BestPeakBetween(shortestPeriod, longestPeriod, part);
    if (best.periodicity > -1) {
        AddWithFractions(best.period);
    }
}

PeriodVerifier::Peak PeriodChooser::Choose() const {
    PeriodVerifier::Peak best;
    int bestIndex = 0;
    for (int i = 0; i < peakCount; ++i) {
        if (peaks[static_cast<std::size_t>(i)].periodicity > best.periodicity) {
            best = peaks[static_cast<std::size_t>(i)];
            bestIndex = i;
        }
    }
    if (best.periodicity < MinPeriodicity) {
        return best;
    }
    PeriodVerifier::Peak chosen = best;
    const float tolerance = peakDivisors[static_cast<std::size_t>(bestIndex)] == DoubledPeriod ? DoubledPeriodTolerance
                                                                                               : ShorterPeriodTolerance;
    for (int i = 0; i < peakCount; ++i) {
        const PeriodVerifier::Peak& peak = peaks[static_cast<std::size_t>(i)];
        if (!(peak.periodicity >= tolerance * best.periodicity && peak.period < chosen.period)) {
            continue;
        }
        // A fraction 1/k of the period is a period too only if the samples also repeat at its next
        // multiple, (k + 1)/k of the period: a lag as long as the period, where a choir's or a
        // room's blurring weighs as much. A strong upper harmonic alone repeats at 1/k but not there.
        const int divisor = peakDivisors[static_cast<std::size_t>(i)];
        if (divisor > 1) {
            const float nextMultiple = verifier->PeriodicityAt(peak.period * static_cast<float>(divisor + 1), part);
            if (nextMultiple > -1 && nextMultiple < tolerance * best.periodicity) {
                continue;
            }
        }
        chosen = peak;
    }
    return chosen;
}

}  // namespace vocarix
