#include "core/audio/PeriodVerifier.h"

#include <algorithm>
#include <cmath>

namespace vocarix {

namespace {

// Shortest period examined: two samples per period are the least that can carry one.
constexpr int ShortestPeriod = 2;

// Stretches of at least this many samples are examined at half their rate: the periods of sung
// notes span dozens of samples even then, and a quarter of the work is left.
constexpr int HalvedFromSampleCount = 1024;

// The block of samples whose energy is summed at once.
constexpr int EnergyBlockSize = 16;

// Σ a[i] b[i] for i < count (Σ a[i] without b); sixteen partial sums side by side so that the
// additions overlap (the compiler keeps them in vector registers).
float DotProduct(const float* a, const float* b, int count) {
    constexpr int Lanes = 16;
    float partial[Lanes] = {};
    int i = 0;
    if (b == nullptr) {
        for (; i + Lanes <= count; i += Lanes) {
            for (int k = 0; k < Lanes; ++k) {
                partial[k] += a[i + k];
            }
        }
    } else {
        for (; i + Lanes <= count; i += Lanes) {
            for (int k = 0; k < Lanes; ++k) {
                partial[k] += a[i + k] * b[i + k];
            }
        }
    }
    float sum = 0;
    for (int k = 0; k < Lanes; ++k) {
        sum += partial[k];
    }
    for (; i < count; ++i) {
        sum += b == nullptr ? a[i] : a[i] * b[i];
    }
    return sum;
}

}  // namespace

PeriodVerifier::PeriodVerifier(int maxSampleCount)
    : centered(static_cast<std::size_t>(std::max(maxSampleCount, 1))),
      blockEnergyBefore(static_cast<std::size_t>(std::max(maxSampleCount, 1)) / 16 + 1) {}

void PeriodVerifier::Prepare(std::span<const float> stretch) {
    const int length = static_cast<int>(stretch.size());
    step = length >= HalvedFromSampleCount ? 2 : 1;
    sampleCount = length / step;
    const int blockCount = sampleCount / EnergyBlockSize + 1;
    if (centered.size() < static_cast<std::size_t>(sampleCount)) {
        centered.resize(static_cast<std::size_t>(sampleCount));
    }
    if (blockEnergyBefore.size() < static_cast<std::size_t>(blockCount)) {
        blockEnergyBefore.resize(static_cast<std::size_t>(blockCount));
    }
    const float* x = stretch.data();
    float* c = centered.data();
    if (step == 2) {
        for (int i = 0; i < sampleCount; ++i) {
            c[i] = (x[2 * i] + x[2 * i + 1]) * 0.5f;
        }
    } else {
        std::copy_n(x, sampleCount, c);
    }
    const float mean = sampleCount > 0 ? DotProduct(c, nullptr, sampleCount) / static_cast<float>(sampleCount) : 0;
    for (int i = 0; i < sampleCount; ++i) {
        c[i] -= mean;
    }
    // Energies before every block start; EnergyBefore adds the rest of a block.
    float energy = 0;
    for (int block = 0; block < blockCount; ++block) {
        blockEnergyBefore[static_cast<std::size_t>(block)] = energy;
        const int from = block * EnergyBlockSize;
        if (from + EnergyBlockSize <= sampleCount) {
            energy += DotProduct(c + from, c + from, EnergyBlockSize);
        }
    }
    // The overlap keeps at least a third of the stretch.
    minPeriod = ShortestPeriod;
    maxPeriod = std::max(minPeriod - 1, sampleCount * 2 / 3);
}

float PeriodVerifier::EnergyBefore(int index) const {
    const int block = index / EnergyBlockSize;
    const int from = block * EnergyBlockSize;
    const float* c = centered.data();
    float energy = blockEnergyBefore[static_cast<std::size_t>(block)];
    for (int i = from; i < index; ++i) {
        energy += c[i] * c[i];
    }
    return energy;
}

float PeriodVerifier::Periodicity(int period) const {
    const int overlap = sampleCount - period;
    const float* x = centered.data();
    const float energy = EnergyBefore(overlap) + (EnergyBefore(sampleCount) - EnergyBefore(period));
    if (!(energy > 0)) {
        return 0;
    }
    return 2 * DotProduct(x, x + period, overlap) / energy;
}

PeriodVerifier::Peak PeriodVerifier::FindPeak(float period, float maxRelativeShift) const {
    const float scaled = period / static_cast<float>(step);
    if (!(scaled >= static_cast<float>(minPeriod) && scaled <= static_cast<float>(maxPeriod))) {
        return {};
    }
    const int lowest = std::max(minPeriod, static_cast<int>(std::floor(scaled * (1 - maxRelativeShift))));
    const int highest = std::min(maxPeriod, static_cast<int>(std::ceil(scaled * (1 + maxRelativeShift))));
    int at = std::clamp(static_cast<int>(std::lround(scaled)), lowest, highest);
    float value = Periodicity(at);
    float below = at > lowest ? Periodicity(at - 1) : -2.0f;
    float above = at < highest ? Periodicity(at + 1) : -2.0f;
    // Climb towards the higher neighbour until neither is higher.
    while (true) {
        if (below > value && at - 1 >= lowest) {
            above = value;
            value = below;
            --at;
            below = at > lowest ? Periodicity(at - 1) : -2.0f;
        } else if (above > value && at + 1 <= highest) {
            below = value;
            value = above;
            ++at;
            above = at < highest ? Periodicity(at + 1) : -2.0f;
        } else {
            break;
        }
    }
    Peak peak{static_cast<float>(at), value};
    if (below > -2.0f && above > -2.0f) {
        const float curvature = below - 2 * value + above;
        if (curvature < 0) {
            const float shift = 0.5f * (below - above) / curvature;
            peak.period += shift;
            peak.periodicity = value - 0.25f * (below - above) * shift;
        }
    }
    peak.period *= static_cast<float>(step);
    return peak;
}

}  // namespace vocarix
