#pragma once

#include <span>
#include <vector>

namespace vocarix {

// How periodic a stretch of samples is at a given period: the normalised square difference
// 2 Σ x(t) x(t + τ) / Σ (x(t)² + x(t + τ)²) over the overlap of the stretch with itself shifted by τ
// samples, after the mean is removed. 1 for a perfectly periodic stretch, about 0 for noise, and as
// high at every multiple of the period as at the period itself, so that comparing a period with its
// fractions tells a fundamental from a sub-harmonic. The same can be asked of the later half of the
// stretch alone.
//
// Stretches of 1024 samples or more are examined at half their rate (means of pairs of samples).
// Work memory is allocated in the constructor for the longest stretch expected; a longer stretch
// grows it once.
class PeriodVerifier {
public:
    struct Peak {
        float period = 0;        // in samples, refined between samples
        float periodicity = -1;  // −1: no peak found within the search range
    };

    enum class EPart { Whole, LaterHalf };

    // How a part repeats at one period: its periodicity, and the energy of what does not repeat there
    // (see DifferenceEnergyAt); both −1 where PeriodicityAt would be −1.
    struct Repetition {
        float periodicity = -1;
        float differenceEnergy = -1;
    };

    explicit PeriodVerifier(int maxSampleCount = 2048);

    // Takes the stretch to examine (copied, mean removed).
    void Prepare(std::span<const float> stretch);

    // The local maximum of the periodicity of the part found by climbing from the sample nearest
    // `period` (in samples of the stretch), no further than maxRelativeShift × period away; refined
    // by a parabola through the samples around it. Periodicity −1 when `period` is too short (under
    // two samples of the rate examined) or too long (the overlap would be less than a third of the
    // part).
    Peak FindPeak(float period, float maxRelativeShift, EPart part = EPart::Whole) const;

    // The periodicity of the part at the whole period nearest `period` (one evaluation, no climbing);
    // −1 where FindPeak would find none.
    float PeriodicityAt(float period, EPart part = EPart::Whole) const;

    // The mean square of the difference between the part and itself shifted by the whole period
    // nearest `period` (one evaluation), over their overlap: the energy of what does not repeat at that
    // period (of a note's partials, those that are no multiples of 1 / period), with noise. −1 where
    // PeriodicityAt would be −1.
    float DifferenceEnergyAt(float period, EPart part = EPart::Whole) const;

    // PeriodicityAt and DifferenceEnergyAt together, from one evaluation.
    Repetition RepetitionAt(float period, EPart part = EPart::Whole) const;

    // The highest local maximum of the periodicity of the part at a whole period (of the rate
    // examined, in samples of the stretch) from shortest to longest, not refined; periodicity −1 when
    // there is none (a constant or slowly drifting part repeats ever worse from the shortest period on).
    Peak BestPeakBetween(float shortest, float longest, EPart part = EPart::Whole) const;

private:
    // The periodicity at a whole period (in examined samples) of the samples from `begin` on; 0 for
    // a silent overlap.
    float Periodicity(int period, int begin) const;

    // Σ x(t)² for t < index.
    float EnergyBefore(int index) const;
    // Σ x(t)² + x(t + period)² over the overlap of the samples from `begin` on with themselves shifted
    // by a whole period (in examined samples).
    float OverlapEnergy(int period, int begin) const;
    // The whole period in examined samples nearest `period` (in samples of the stretch) for the part
    // from `begin` on; −1 where it is under ShortestPeriod or the overlap would be less than a third
    // of the part.
    int ExaminedPeriod(float period, int begin) const;

    std::vector<float> centered;
    std::vector<float> squaresWork;
    // Σ x(t)² before each block of 16 samples.
    std::vector<float> blockEnergyBefore;
    // 2 when the stretch is examined at half its rate (centered then holds the means of pairs).
    int step = 1;
    int sampleCount = 0;
};

}  // namespace vocarix
