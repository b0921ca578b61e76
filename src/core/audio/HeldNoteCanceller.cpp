/*
 * Subtracts from a stretch its own copy one held period later and searches the difference for the
 * period of another note. Cancel fills the buffer of differences, and the peak searches hand it to
 * the verifier on first use, so reading only the residual share costs no preparation. Each Cancel
 * discards the result before it, even when it fails.
 */
#include "core/audio/HeldNoteCanceller.h"

#include <algorithm>

namespace vocarix {

HeldNoteCanceller::HeldNoteCanceller(int maxSampleCount)
    : remaining(static_cast<std::size_t>(std::max(maxSampleCount, 1))), verifier(std::max(maxSampleCount, 1)) {}

bool HeldNoteCanceller::Cancel(std::span<const float> stretch, float heldPeriod) {
    remainingCount = 0;
    isPrepared = false;
    // Also false for a period that is no number or longer than the stretch.
    if (!(heldPeriod >= 1 && heldPeriod + 1 + MinRemainingSamples <= static_cast<float>(stretch.size()))) {
        return false;
    }
    const auto whole = static_cast<std::size_t>(heldPeriod);
    const float fraction = heldPeriod - static_cast<float>(whole);
    // The interpolation also reads the sample after the shifted one, hence one less: 2048 samples
    // at a period of 100.25 leave 1947, and the last step reads index 1946 + 101 = 2047.
    const std::size_t count = stretch.size() - whole - 1;
    if (remaining.size() < count) {
        remaining.resize(count);
    }
    double energy = 0;
    double residualEnergy = 0;
    for (std::size_t t = 0; t < count; ++t) {
        const float shifted = stretch[t + whole] + fraction * (stretch[t + whole + 1] - stretch[t + whole]);
        const float difference = stretch[t] - shifted;
        remaining[t] = difference;
        energy += static_cast<double>(stretch[t]) * stretch[t] + static_cast<double>(shifted) * shifted;
        residualEnergy += static_cast<double>(difference) * difference;
    }
    // Written as a negation so that an energy that is no number fails too, before the division.
    if (!(energy > 0)) {
        return false;
    }
    residualShare = static_cast<float>(residualEnergy / energy);
    remainingCount = count;
    return true;
}

bool HeldNoteCanceller::PrepareRemaining() {
    if (remainingCount == 0) {
        return false;
    }
    if (!isPrepared) {
        verifier.Prepare(std::span<const float>(remaining.data(), remainingCount));
        isPrepared = true;
    }
    return true;
}

PeriodVerifier::Peak HeldNoteCanceller::FindPeak(float period, float maxRelativeShift) {
    return PrepareRemaining() ? verifier.FindPeak(period, maxRelativeShift) : PeriodVerifier::Peak{};
}

PeriodVerifier::Peak HeldNoteCanceller::BestPeakBetween(float shortest, float longest) {
    if (!PrepareRemaining()) {
        return {};
    }
    const PeriodVerifier::Peak best = verifier.BestPeakBetween(shortest, longest);
    // A periodicity of −1 is passed on as it is, since there is no peak to climb from.
    return best.periodicity > -1 ? verifier.FindPeak(best.period, RefinementRelativeShift) : best;
}

}  // namespace vocarix
