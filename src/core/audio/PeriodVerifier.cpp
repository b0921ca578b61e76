/*
 * Scores how well a stretch repeats when it is shifted by a candidate period. Prepare has to run
 * first: it leaves the mean-free samples and the running block energies that the const queries
 * then share and only read. A query turns its period into examined samples, makes sure enough
 * overlap remains, and divides twice the dot product of the part with its shifted self by the
 * energy of both. The energy comes from differences of running sums, so the dot product is the
 * main cost of each period tried. Periods found are scaled back to samples of the stretch.
 */
#include "core/audio/PeriodVerifier.h"

#include "core/util/CpuTargets.h"

#include <algorithm>
#include <cmath>

namespace vocarix {

namespace {

// Shortest period examined: two samples per period are the least that can carry one.
constexpr int ShortestPeriod = 2;
// Stretches of at least this many samples are examined at half their rate: the periods of sung
// notes span dozens of samples even then, and a quarter of the work is left.
constexpr int HalvedFromSampleCount = 1024;
// The samples whose energy is summed at once.
constexpr int EnergyBlockSize = 16;
// Partial sums kept side by side, so that the additions overlap (in vector registers).
constexpr int Lanes = 16;

float SumOfLanes(const float (&partial)[Lanes]) {
    float sum = 0;
    for (float value : partial) {
        sum += value;
    }
    return sum;
}

// Σ a[i] b[i] for i < count.
VOCARIX_ALSO_FOR_AVX2 float DotProduct(const float* a, const float* b, int count) {
    // Whole groups of 16 go into the lanes and the rest is added one by one: a count of 40 takes
    // two groups and a tail of 8. Adding per lane changes the order of the additions, so the last
    // bits may differ from those of a plain loop.
    float partial[Lanes] = {};
    int i = 0;
    for (; i + Lanes <= count; i += Lanes) {
        for (int k = 0; k < Lanes; ++k) {
            partial[k] += a[i + k] * b[i + k];
        }
    }
    float sum = SumOfLanes(partial);
    for (; i < count; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

}  // namespace

// squaresWork takes its size from centered, so centered must stay declared before it. At least one
// element is allocated even for a zero or negative count.
PeriodVerifier::PeriodVerifier(int maxSampleCount)
    : centered(static_cast<std::size_t>(std::max(maxSampleCount, 1))),
      squaresWork(centered.size()),
      blockEnergyBefore(static_cast<std::size_t>(std::max(maxSampleCount, 1)) / EnergyBlockSize + 1) {}

VOCARIX_ALSO_FOR_AVX2 void PeriodVerifier::Prepare(std::span<const float> stretch) {
    const int length = static_cast<int>(stretch.size());
    // 1023 samples stay 1023 at step 1, while 2048 become 1024 at step 2. An odd last sample is
    // dropped when halving.
    step = length >= HalvedFromSampleCount ? 2 : 1;
    sampleCount = length / step;
    // One entry more than there are full blocks, because EnergyBefore is also asked for
    // sampleCount itself: with 1024 samples that reads entry 64, the 65th.
    const int blockCount = sampleCount / EnergyBlockSize + 1;
    // The buffers grow but do not shrink, so sampleCount, not their size, tells how much of them
    // is valid.
    if (centered.size() < static_cast<std::size_t>(sampleCount)) {
        centered.resize(static_cast<std::size_t>(sampleCount));
        squaresWork.resize(static_cast<std::size_t>(sampleCount));
    }
    if (blockEnergyBefore.size() < static_cast<std::size_t>(blockCount)) {
        blockEnergyBefore.resize(static_cast<std::size_t>(blockCount));
    }
    const float* x = stretch.data();
    float* c = centered.data();
    float partial[Lanes] = {};
    int i = 0;
    if (step == 2) {
        for (; i + Lanes <= sampleCount; i += Lanes) {
            for (int k = 0; k < Lanes; ++k) {
                c[i + k] = (x[2 * (i + k)] + x[2 * (i + k) + 1]) * 0.5f;
                partial[k] += c[i + k];
            }
        }
        for (; i < sampleCount; ++i) {
            c[i] = (x[2 * i] + x[2 * i + 1]) * 0.5f;
            partial[0] += c[i];
        }
    } else {
        for (; i + Lanes <= sampleCount; i += Lanes) {
            for (int k = 0; k < Lanes; ++k) {
                c[i + k] = x[i + k];
                partial[k] += c[i + k];
            }
        }
        for (; i < sampleCount; ++i) {
            c[i] = x[i];
            partial[0] += c[i];
        }
    }
    const float mean = sampleCount > 0 ? SumOfLanes(partial) / static_cast<float>(sampleCount) : 0;

    float* squares = squaresWork.data();
    for (int k = 0; k < sampleCount; ++k) {
        // The mean has to go before the squares are taken: a constant offset would match itself at
        // every shift and raise the periodicity everywhere.
        c[k] -= mean;
        squares[k] = c[k] * c[k];
    }
    // Energies before every block start; EnergyBefore adds the rest of a block.
    float energy = 0;
    int block = 0;
    for (; (block + 1) * EnergyBlockSize <= sampleCount; ++block) {
        blockEnergyBefore[static_cast<std::size_t>(block)] = energy;
        const float* blockSquares = squares + block * EnergyBlockSize;
        float blockSum[4] = {};
        for (int k = 0; k < EnergyBlockSize; k += 4) {
            for (int j = 0; j < 4; ++j) {
                blockSum[j] += blockSquares[k + j];
            }
        }
        energy += (blockSum[0] + blockSum[1]) + (blockSum[2] + blockSum[3]);
    }
    // The entry after the last full block holds the energy of all full blocks; EnergyBefore starts
    // from it for indices in the tail.
    blockEnergyBefore[static_cast<std::size_t>(block)] = energy;
}

// Takes an index from 0 to sampleCount and adds at most 15 squares to a stored sum: for index 37
// it is entry 2 plus the squares of samples 32 to 36.
float PeriodVerifier::EnergyBefore(int index) const {
    const int block = index / EnergyBlockSize;
    const float* c = centered.data();
    float energy = blockEnergyBefore[static_cast<std::size_t>(block)];
    for (int i = block * EnergyBlockSize; i < index; ++i) {
        energy += c[i] * c[i];
    }
    return energy;
}

float PeriodVerifier::OverlapEnergy(int period, int begin) const {
    // With 1000 samples, begin 0 and period 300, the overlap is 700: the energies of samples 0 to
    // 699 and 300 to 999 are added, those in both ranges counting twice.
    const int overlap = sampleCount - begin - period;
    return (EnergyBefore(begin + overlap) - EnergyBefore(begin)) +
           (EnergyBefore(sampleCount) - EnergyBefore(begin + period));
}

float PeriodVerifier::Periodicity(int period, int begin) const {
    const float energy = OverlapEnergy(period, begin);
    // The negated test catches NaN as well as zero, so neither reaches the division.
    if (!(energy > 0)) {
        return 0;
    }
    const float* x = centered.data() + begin;
    // Since 2ab is at most a² + b², the quotient stays within −1 and 1 apart from rounding. The
    // period is not checked here; callers must keep it below the length of the part.
    return 2 * DotProduct(x, x + period, sampleCount - begin - period) / energy;
}

int PeriodVerifier::ExaminedPeriod(float period, int begin) const {
    const float scaled = period / static_cast<float>(step);
    // Written as a negation so that a NaN period is rejected too. Both bounds are whole numbers,
    // so rounding afterwards cannot leave the range; for 1000 samples from begin 0 the longest
    // period is 666.
    if (!(scaled >= static_cast<float>(ShortestPeriod) &&
          scaled <= static_cast<float>((sampleCount - begin) * 2 / 3))) {
        return -1;
    }
    return static_cast<int>(std::lround(scaled));
}

float PeriodVerifier::PeriodicityAt(float period, EPart part) const {
    // The later half has its own, shorter reach: of 1000 examined samples it keeps 500, which
    // allows periods up to 333.
    const int begin = part == EPart::LaterHalf ? sampleCount / 2 : 0;
    const int examined = ExaminedPeriod(period, begin);
    return examined > 0 ? Periodicity(examined, begin) : -1;
}

float PeriodVerifier::DifferenceEnergyAt(float period, EPart part) const {
    return RepetitionAt(period, part).differenceEnergy;
}

PeriodVerifier::Repetition PeriodVerifier::RepetitionAt(float period, EPart part) const {
    const int begin = part == EPart::LaterHalf ? sampleCount / 2 : 0;
    const int examined = ExaminedPeriod(period, begin);
    if (examined <= 0) {
        return {};
    }
    const int overlap = sampleCount - begin - examined;
    const float* x = centered.data() + begin;
    const float energy = OverlapEnergy(examined, begin);
    const float twiceProduct = 2 * DotProduct(x, x + examined, overlap);
    // Σ (a − b)² equals Σ (a² + b²) − 2 Σ ab, so both results come from the same two sums.
    // Rounding can push the difference just below zero, hence the clamp; it also keeps −1 free to
    // mean out of reach.
    return {energy > 0 ? twiceProduct / energy : 0,
            std::max(0.0f, energy - twiceProduct) / static_cast<float>(overlap)};
}

PeriodVerifier::Peak PeriodVerifier::BestPeakBetween(float shortest, float longest, EPart part) const {
    const int begin = part == EPart::LaterHalf ? sampleCount / 2 : 0;
    const float rateStep = static_cast<float>(step);
    // A peak needs a neighbour on either side within reach.
    const int lowest = std::max(ShortestPeriod + 1, static_cast<int>(std::ceil(shortest / rateStep)));
    // The limits round inwards, so no period outside the requested range is returned. With 1024
    // examined samples from begin 0 the highest is 681, which leaves 682 as its upper neighbour.
    const int highest = std::min((sampleCount - begin) * 2 / 3 - 1, static_cast<int>(std::floor(longest / rateStep)));
    Peak best;
    if (lowest > highest) {
        return best;
    }
    float before = Periodicity(lowest - 1, begin);
    float value = Periodicity(lowest, begin);
    for (int at = lowest; at <= highest; ++at) {
        const float after = Periodicity(at + 1, begin);
        // Strict on the left and not on the right, so a plateau counts at its shortest period. Of
        // equal peaks the shorter stays, as a later one must be higher to replace it.
        if (value > before && value >= after && value > best.periodicity) {
            best = {static_cast<float>(at * step), value};
        }
        // Sliding the three values along evaluates each period just once.
        before = value;
        value = after;
    }
    return best;
}

PeriodVerifier::Peak PeriodVerifier::FindPeak(float period, float maxRelativeShift, EPart part) const {
    const int begin = part == EPart::LaterHalf ? sampleCount / 2 : 0;
    // The overlap keeps at least a third of the part.
    const int minPeriod = ShortestPeriod;
    const int maxPeriod = (sampleCount - begin) * 2 / 3;
    const float scaled = period / static_cast<float>(step);
    if (!(scaled >= static_cast<float>(minPeriod) && scaled <= static_cast<float>(maxPeriod))) {
        return {};
    }
    // Rounded outwards to whole periods, then cut to the reach of the part: a scaled period of 100
    // with a shift of 0.25 searches 75 to 125.
    const int lowest = std::max(minPeriod, static_cast<int>(std::floor(scaled * (1 - maxRelativeShift))));
    const int highest = std::min(maxPeriod, static_cast<int>(std::ceil(scaled * (1 + maxRelativeShift))));
    // Lower than a periodicity can be, so the climb does not step over the edge of the search
    // range.
    constexpr float Outside = -2.0f;
    auto periodicityAt = [&](int at) { return at >= lowest && at <= highest ? Periodicity(at, begin) : Outside; };
    int at = std::clamp(static_cast<int>(std::lround(scaled)), lowest, highest);
    float value = Periodicity(at, begin);
    float below = periodicityAt(at - 1);
    float above = periodicityAt(at + 1);
    // Climb towards the higher neighbour until neither is higher.
    while (true) {
        // Each step needs one new evaluation and strictly raises the value, so the climb ends.
        // When both neighbours are higher it goes to the shorter period.
        if (below > value) {
            above = value;
            value = below;
            --at;
            below = periodicityAt(at - 1);
        } else if (above > value) {
            below = value;
            value = above;
            ++at;
            above = periodicityAt(at + 1);
        } else {
            break;
        }
    }
    Peak peak{static_cast<float>(at), value};
    // At an edge of the range one neighbour was not evaluated, so the whole period is kept
    // unrefined.
    if (below > Outside && above > Outside) {
        const float curvature = below - 2 * value + above;
        if (curvature < 0) {
            // For 0.80, 0.90 and 0.86 the curvature is −0.14, the shift about 0.21 and the refined
            // periodicity about 0.903. As neither neighbour is higher than the middle, the shift
            // stays within half a sample. A flat top has no curvature and is left out to avoid
            // dividing by zero.
            const float shift = 0.5f * (below - above) / curvature;
            peak.period += shift;
            peak.periodicity = value - 0.25f * (below - above) * shift;
        }
    }
    peak.period *= static_cast<float>(step);
    return peak;
}

}  // namespace vocarix
