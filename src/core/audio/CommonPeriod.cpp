#include "core/audio/CommonPeriod.h"

#include "core/audio/PeriodChooser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace vocarix {

namespace {

// Partials are looked for within this share of their frequencies (a note sung a little off).
constexpr double PartialSpread = 0.01;

// The amplitudes of the first Count partials of the pitch at cyclesPerSample in the stretch `probe`
// is prepared with.
template <std::size_t Count>
std::array<double, Count> PartialPeaks(const SpectrumProbe& probe, double cyclesPerSample) {
    std::array<double, Count> frequencies{};
    for (std::size_t partial = 0; partial < Count; ++partial) {
        frequencies[partial] = static_cast<double>(partial + 1) * cyclesPerSample;
    }
    std::array<double, Count> partials{};
    probe.PeakAmplitudesNear(frequencies, PartialSpread, partials);
    return partials;
}

// Whether partial `index` of `partials` (a note's first eight) sounds: it reaches `level` of the
// strongest of them and stands SungFundamentalProminence above `floor`, the spectrum next to it.
bool SoundsAbove(const std::array<double, 8>& partials, std::size_t index, double level, double floor) {
    const double strongest = *std::max_element(partials.begin(), partials.end());
    return strongest > 0 && partials[index] >= level * strongest &&
           partials[index] >= CommonPeriod::SungFundamentalProminence * floor;
}

}  // namespace

int CommonPeriod::MultipleWithin(float value, float of, int maxMultiple, float tolerance) {
    const float multiple = std::round(value / of);
    if (multiple < 2 || multiple > static_cast<float>(maxMultiple) ||
        !(std::fabs(value / (multiple * of) - 1) <= tolerance)) {
        return 0;
    }
    return static_cast<int>(multiple);
}

bool CommonPeriod::IsOctaveApart(int a, int b) {
    const int larger = std::max(a, b);
    const int smaller = std::min(a, b);
    return smaller > 0 && larger % smaller == 0 && std::has_single_bit(static_cast<unsigned>(larger / smaller));
}

PeriodVerifier::Peak CommonPeriod::BestNewNoteInTheMultiple(const PeriodVerifier& verifier, int sampleRateHz,
                                                            float period, int multiple, int maxFraction) {
    // Every multiple of the new note's period repeats about as well as the period itself: of the
    // fractions that repeat about as well as the best one, the shortest is the new note.
    std::array<PeriodVerifier::Peak, LargestFarMultipleLeaptTo> peaks{};
    std::size_t peakCount = 0;
    PeriodVerifier::Peak best;
    for (int fraction = 2; fraction <= std::min(maxFraction, LargestFarMultipleLeaptTo); ++fraction) {
        // The old note's own fractions are its harmonics, and the whole multiples of its period (three
        // times it in six times it) repeat wherever it does. A fifth below it (the half of three times
        // its period) is also the octave of a twelfth below it whose 2nd harmonic is strong, as a
        // choir sings it: of the two, the fifth is the leap sung far more often.
        if (fraction % multiple == 0 || multiple % fraction == 0 || IsOctaveApart(multiple, fraction)) {
            continue;
        }
        const float candidate = period / static_cast<float>(fraction);
        if (static_cast<float>(sampleRateHz) / candidate > PeriodChooser::HighestSungFrequency) {
            continue;
        }
        const PeriodVerifier::Peak peak =
            verifier.FindPeak(candidate, PeakSearchRelativeShift, PeriodVerifier::EPart::LaterHalf);
        peaks[peakCount++] = peak;
        if (peak.periodicity > best.periodicity) {
            best = peak;
        }
    }
    PeriodVerifier::Peak chosen = best;
    for (std::size_t i = 0; i < peakCount; ++i) {
        if (peaks[i].periodicity >= PeriodChooser::ShorterPeriodTolerance * best.periodicity &&
            peaks[i].period < chosen.period) {
            chosen = peaks[i];
        }
    }
    return chosen;
}

PeriodVerifier::Peak CommonPeriod::NewNoteNearItsFirstEstimate(const PeriodVerifier& verifier, int sampleRateHz,
                                                               float period, float beforePeriod, float estimatePeriod) {
    const int ofBefore = MultipleWithin(period, beforePeriod, MaxMultipleOfHeld);
    if (ofBefore < 2) {
        return {};
    }
    const PeriodVerifier::Peak best = BestNewNoteInTheMultiple(verifier, sampleRateHz, period, ofBefore);
    const float atBefore =
        verifier.FindPeak(beforePeriod, PeakSearchRelativeShift, PeriodVerifier::EPart::LaterHalf).periodicity;
    if (std::fabs(best.period - estimatePeriod) <= FirstEstimateAgreement * estimatePeriod &&
        best.periodicity >= PeriodChooser::MinPeriodicity && best.periodicity > atBefore) {
        return best;
    }
    return {};
}

PeriodVerifier::Peak CommonPeriod::NewNoteInTheLeapTakenToIt(const PeriodVerifier& verifier, int sampleRateHz,
                                                             float period, float beforePeriod) {
    const int ofBefore = MultipleWithin(period, beforePeriod, LargestFarMultipleLeaptTo);
    if (ofBefore != 2 && ofBefore < SmallestFarMultipleLeaptTo) {
        return {};
    }
    const PeriodVerifier::Peak best =
        BestNewNoteInTheMultiple(verifier, sampleRateHz, period, ofBefore,
                                 ofBefore >= SmallestFarMultipleLeaptTo ? LargestFarMultipleLeaptTo : MaxFraction);
    const auto laterHalfAt = [&](float near) {
        return verifier.FindPeak(near, PeakSearchRelativeShift, PeriodVerifier::EPart::LaterHalf).periodicity;
    };
    if (best.periodicity >= PeriodChooser::MinPeriodicity && best.periodicity > laterHalfAt(beforePeriod) &&
        best.periodicity >= laterHalfAt(period) - LeapTakenToItMargin) {
        return best;
    }
    return {};
}

bool CommonPeriod::FundamentalSounds(const SpectrumProbe& probe, double cyclesPerSample, int heldMultiple) {
    constexpr int Partials = 6;
    const std::array<double, Partials> partials = PartialPeaks<Partials>(probe, cyclesPerSample);
    std::array<double, 2> halfway{};
    probe.AmplitudesAt(std::array{0.5 * cyclesPerSample, 1.5 * cyclesPerSample}, halfway);
    // The strongest partial that is none of the held note's.
    double strongest = 0;
    for (int partial = 1; partial <= Partials; ++partial) {
        if (partial % heldMultiple != 0) {
            strongest = std::max(strongest, partials[static_cast<std::size_t>(partial - 1)]);
        }
    }
    const double fundamental = partials[0];
    return fundamental > 0 && fundamental >= SungFundamentalLevel * strongest &&
           fundamental >= SungFundamentalProminence * std::max(halfway[0], halfway[1]);
}

bool CommonPeriod::IsNoSungNote(const SpectrumProbe& probe, double cyclesPerSample) {
    const std::array<double, 8> partials = PartialPeaks<8>(probe, cyclesPerSample);
    const double strongest = *std::max_element(partials.begin(), partials.end());
    return strongest > 0 && partials[0] < AbsentFundamentalLevel * strongest &&
           partials[4] < SoundingPartialLevel * strongest;
}

bool CommonPeriod::OddPartialStandsOut(const SpectrumProbe& probe, double cyclesPerSample) {
    const std::array<double, 3> partials = PartialPeaks<3>(probe, cyclesPerSample);
    std::array<double, 4> halfway{};
    probe.AmplitudesAt(
        std::array{0.5 * cyclesPerSample, 1.5 * cyclesPerSample, 2.5 * cyclesPerSample, 3.5 * cyclesPerSample},
        halfway);
    return partials[0] >= SungFundamentalProminence * std::max(halfway[0], halfway[1]) ||
           partials[2] >= SungFundamentalProminence * std::max(halfway[2], halfway[3]);
}

bool CommonPeriod::ThirdPartialSounds(const SpectrumProbe& probe, double cyclesPerSample) {
    const std::array<double, 8> partials = PartialPeaks<8>(probe, cyclesPerSample);
    std::array<double, 2> halfway{};
    probe.AmplitudesAt(std::array{2.5 * cyclesPerSample, 3.5 * cyclesPerSample}, halfway);
    return SoundsAbove(partials, 2, SoundingPartialLevel, std::max(halfway[0], halfway[1]));
}

bool CommonPeriod::OctaveBelowStandsOut(const SpectrumProbe& probe, double cyclesPerSample) {
    const std::array<double, 8> partials = PartialPeaks<8>(probe, cyclesPerSample);
    std::array<double, 3> around{};
    probe.AmplitudesAt(std::array{0.5 * cyclesPerSample, 2.5 * cyclesPerSample, 3.5 * cyclesPerSample}, around);
    return SoundsAbove(partials, 0, AbsentFundamentalLevel, around[0]) ||
           SoundsAbove(partials, 2, SoundingPartialLevel, std::max(around[1], around[2]));
}

int CommonPeriod::SungMultipleOverAnAbsentFundamental(const SpectrumProbe& probe, double cyclesPerSample,
                                                      int heldMultiple) {
    const std::array<double, 8> partials = PartialPeaks<8>(probe, cyclesPerSample);
    const double strongest = *std::max_element(partials.begin(), partials.end());
    if (!(partials[0] < AbsentFundamentalLevel * strongest)) {
        return 1;
    }
    const auto sounds = [&](int partial) {
        return partials[static_cast<std::size_t>(partial - 1)] >= SoundingPartialLevel * strongest;
    };
    if (sounds(5) && sounds(7)) {
        return 1;
    }
    switch (heldMultiple) {
        case 2:
            return sounds(3) ? 3 : 2;
        case 3:
            return sounds(2) ? 2 : sounds(4) ? 4 : 3;
        case 4:
            return sounds(3) ? 3 : 4;
        case 5:
            return sounds(3) ? 3 : sounds(4) ? 4 : sounds(6) ? 6 : sounds(8) ? 8 : 5;
        default:
            return 1;
    }
}

}  // namespace vocarix
