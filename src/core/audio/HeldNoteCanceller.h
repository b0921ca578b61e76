#pragma once

#include "core/audio/PeriodVerifier.h"

#include <span>
#include <vector>

namespace vocarix {

// At the start of a note the stretch holds the end of the note before and the beginning of the new
// one. Where the two lie a few half-tones apart their peaks of periodicity merge into one between
// them, and the period found is neither note. The stretch less itself shifted by the held note's
// period silences every partial of the held note and keeps the new note's (each weakened or not,
// at its own frequencies): what remains repeats at the new note's period alone.
//
// Work memory is allocated in the constructor for the longest stretch expected; a longer stretch
// grows it once.
class HeldNoteCanceller {
public:
    explicit HeldNoteCanceller(int maxSampleCount = 2048);

    // Cancels the note of heldPeriod (in samples, refined between samples) in `stretch`. False where
    // too little of the stretch would remain (MinRemainingSamples) or the stretch is silent.
    bool Cancel(std::span<const float> stretch, float heldPeriod);

    // The share of the stretch's energy that the held note leaves over (0 where the stretch repeats
    // at its period exactly, about 1 where nothing in it does, up to 2 where it inverts there).
    float ResidualShare() const { return residualShare; }

    // The peak of periodicity of what remains, climbed from `period` no further than
    // maxRelativeShift × period (PeriodVerifier::FindPeak); periodicity −1 without a cancellation.
    // The first call after Cancel prepares what remains for the verifier.
    PeriodVerifier::Peak FindPeak(float period, float maxRelativeShift);

    // The highest peak of periodicity of what remains between the two periods (in samples), refined
    // (PeriodVerifier::BestPeakBetween and FindPeak); periodicity −1 where there is none.
    PeriodVerifier::Peak BestPeakBetween(float shortest, float longest);

    // Fewer samples than this left after the shift leave too few periods to be judged.
    static constexpr int MinRemainingSamples = 256;
    // A peak found between two periods is refined within this share of it.
    static constexpr float RefinementRelativeShift = 0.03f;

private:
    // Prepares what remains for the verifier once per cancellation; false without one.
    bool PrepareRemaining();

    std::vector<float> remaining;
    PeriodVerifier verifier;
    std::size_t remainingCount = 0;
    bool isPrepared = false;
    float residualShare = 1;
};

}  // namespace vocarix
