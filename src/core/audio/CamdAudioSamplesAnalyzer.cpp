#include "core/audio/CamdAudioSamplesAnalyzer.h"

#include "core/audio/MidiUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vocarix {

CamdAudioSamplesAnalyzer::CamdAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength)
    : AbstractAudioSamplesAnalyzer(maxSampleLength) {
    const std::vector<float> frequencies = MidiUtils::PrecalculateHalftoneFrequencies(MinNote, NumHalftones);
    const std::vector<int> delays = MidiUtils::PrecalculateHalftoneDelays(sampleRateHz, frequencies);
    std::copy(delays.begin(), delays.end(), halftoneDelays.begin());
    stretchTwice.resize(2 * static_cast<std::size_t>(MaxSampleLength()));
}

void CamdAudioSamplesAnalyzer::OnNoPitchDetected() {
    candidateHistory.Clear();
}

std::optional<PitchEvent> CamdAudioSamplesAnalyzer::AnalyzeStretch(std::span<const float> stretch) {
    CircularAverageMagnitudeDifference(stretch);
    FindCurrentCandidates();
    CalculateNormalizedError();
    // A copy: pushing to the history may overwrite the history entry that won.
    const CamdPitchCandidate bestCandidate = FindBestCandidate();

    if (bestCandidate.halftone >= 6 && bestCandidate.halftone <= 54 && bestCurrentCandidate->halftone >= 7 &&
        bestCurrentCandidate->halftone <= 53) {
        candidateHistory.PushFront(*bestCurrentCandidate);
    }
    return PitchEvent(bestCandidate.halftone + MinNote);
}

// The shift wraps around the stretch (its length is a power of two, so the remainder is a mask).
// The stretch is laid out twice in a row, so that x[(j + shift) mod n] is read straight from
// twice[j + shift mod n]. Each sum runs over j in increasing order, as written; several half-tones
// are summed side by side only so that their additions overlap in the processor.
void CamdAudioSamplesAnalyzer::CircularAverageMagnitudeDifference(std::span<const float> stretch) {
    constexpr int GroupSize = 8;
    const std::size_t n = stretch.size();
    const std::size_t mask = n - 1;
    const float* x = stretch.data();
    float* twice = stretchTwice.data();
    std::copy(stretch.begin(), stretch.end(), twice);
    std::copy(stretch.begin(), stretch.end(), twice + n);

    int k = 0;
    for (; k + GroupSize <= NumHalftones; k += GroupSize) {
        std::array<const float*, GroupSize> shifted;
        std::array<float, GroupSize> sums{};
        for (int g = 0; g < GroupSize; ++g) {
            const auto shift =
                static_cast<std::size_t>(static_cast<unsigned int>(halftoneDelays[static_cast<std::size_t>(k + g)])) &
                mask;
            shifted[static_cast<std::size_t>(g)] = twice + shift;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const float current = x[j];
            for (std::size_t g = 0; g < GroupSize; ++g) {
                sums[g] += std::fabs(shifted[g][j] - current);
            }
        }
        for (int g = 0; g < GroupSize; ++g) {
            correlation[static_cast<std::size_t>(k + g)] = sums[static_cast<std::size_t>(g)];
        }
    }
    for (; k < NumHalftones; ++k) {
        const float* shifted =
            twice +
            (static_cast<std::size_t>(static_cast<unsigned int>(halftoneDelays[static_cast<std::size_t>(k)])) & mask);
        float sum = 0;
        for (std::size_t j = 0; j < n; ++j) {
            sum += std::fabs(shifted[j] - x[j]);
        }
        correlation[static_cast<std::size_t>(k)] = sum;
    }
}

void CamdAudioSamplesAnalyzer::FindCurrentCandidates() {
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.halftone = 0;
        candidate.error = correlation[0];
    }
    for (int k = 1; k < NumHalftones; ++k) {
        for (CamdPitchCandidate& candidate : currentCandidates) {
            if (candidate.error > correlation[k]) {
                candidate.halftone = k;
                candidate.error = correlation[k];
                break;
            }
        }
    }
}

// A recent winner is judged by the difference sum of its half-tone in this analysis, not by the sum
// of the analysis in which it won: sums of different stretches are not comparable (a quieter or
// steadier stretch has smaller sums at every half-tone), and a winner of an earlier stretch would
// otherwise outweigh every current candidate long after its note has ended.
float CamdAudioSamplesAnalyzer::CurrentError(const CamdPitchCandidate& historyCandidate) const {
    return correlation[static_cast<std::size_t>(historyCandidate.halftone)];
}

void CamdAudioSamplesAnalyzer::CalculateNormalizedError() {
    float errorSum = 0;
    for (const CamdPitchCandidate& candidate : currentCandidates) {
        errorSum += candidate.error;
    }
    for (const CamdPitchCandidate& candidate : candidateHistory) {
        errorSum += CurrentError(candidate);
    }
    // All sums 0 (digital silence): no candidate is better than another (NaN compares false).
    auto normalize = [errorSum](float error) {
        return errorSum != 0 ? error / errorSum : std::numeric_limits<float>::quiet_NaN();
    };
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.normalizedError = normalize(candidate.error);
    }
    for (std::size_t i = 0; i < candidateHistory.Count(); ++i) {
        candidateHistory[i].normalizedError = normalize(CurrentError(candidateHistory[i]));
    }
}

const CamdPitchCandidate& CamdAudioSamplesAnalyzer::FindBestCandidate() {
    const bool biasApplies = halftoneContinuationBias >= 0 && halftoneContinuationBias <= 1;
    bestCurrentCandidate = nullptr;
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.normalizedErrorWithBias = candidate.normalizedError;
        if (biasApplies) {
            for (const CamdPitchCandidate& historyCandidate : candidateHistory) {
                if (historyCandidate.halftone == candidate.halftone) {
                    candidate.normalizedErrorWithBias = candidate.normalizedError * (1 - halftoneContinuationBias);
                    break;
                }
            }
        }
        if (candidate.halftone >= 0 &&
            (bestCurrentCandidate == nullptr || bestCurrentCandidate->halftone < 0 ||
             candidate.normalizedErrorWithBias < bestCurrentCandidate->normalizedErrorWithBias)) {
            bestCurrentCandidate = &candidate;
        }
    }

    const CamdPitchCandidate* bestHistoryCandidate = nullptr;
    for (const CamdPitchCandidate& historyCandidate : candidateHistory) {
        if (historyCandidate.halftone >= 0 &&
            (bestHistoryCandidate == nullptr ||
             historyCandidate.normalizedError < bestHistoryCandidate->normalizedError)) {
            bestHistoryCandidate = &historyCandidate;
        }
    }

    // The recent winner, favoured by the same share, keeps answering until a current candidate is
    // clearly better than it.
    if (bestHistoryCandidate != nullptr &&
        bestCurrentCandidate->normalizedErrorWithBias >=
            bestHistoryCandidate->normalizedError * (biasApplies ? 1 - halftoneContinuationBias : 1)) {
        return *bestHistoryCandidate;
    }
    return *bestCurrentCandidate;
}

}  // namespace vocarix
