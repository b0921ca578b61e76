#include "core/audio/CamdAudioSamplesAnalyzer.h"

#include "core/audio/MidiUtils.h"

#include <cmath>
#include <limits>

namespace vocarix {

CamdAudioSamplesAnalyzer::CamdAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength)
    : AbstractAudioSamplesAnalyzer(maxSampleLength) {
    const std::vector<float> frequencies = MidiUtils::PrecalculateHalftoneFrequencies(MinNote, NumHalftones);
    const std::vector<int> delays = MidiUtils::PrecalculateHalftoneDelays(sampleRateHz, frequencies);
    std::copy(delays.begin(), delays.end(), halftoneDelays.begin());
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

// The shift wraps around the stretch (its length is a power of two). The sum runs over j in
// increasing order, as two contiguous runs: before and after the wrap of j + delay.
void CamdAudioSamplesAnalyzer::CircularAverageMagnitudeDifference(std::span<const float> stretch) {
    const int n = static_cast<int>(stretch.size());
    const unsigned int mask = static_cast<unsigned int>(n) - 1;
    const float* x = stretch.data();
    for (int k = 0; k < NumHalftones; ++k) {
        const int shift = static_cast<int>(static_cast<unsigned int>(halftoneDelays[k]) & mask);
        float sum = 0;
        const int firstRunEnd = n - shift;
        for (int j = 0; j < firstRunEnd; ++j) {
            sum += std::fabs(x[j + shift] - x[j]);
        }
        for (int j = firstRunEnd; j < n; ++j) {
            sum += std::fabs(x[j + shift - n] - x[j]);
        }
        correlation[k] = sum;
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

void CamdAudioSamplesAnalyzer::CalculateNormalizedError() {
    float errorSum = 0;
    for (const CamdPitchCandidate& candidate : currentCandidates) {
        errorSum += candidate.error;
    }
    for (const CamdPitchCandidate& candidate : candidateHistory) {
        errorSum += candidate.error;
    }
    // All sums 0 (digital silence): no candidate is better than another (NaN compares false).
    auto normalize = [errorSum](float error) {
        return errorSum != 0 ? error / errorSum : std::numeric_limits<float>::quiet_NaN();
    };
    for (CamdPitchCandidate& candidate : currentCandidates) {
        candidate.normalizedError = normalize(candidate.error);
    }
    for (std::size_t i = 0; i < candidateHistory.Count(); ++i) {
        candidateHistory[i].normalizedError = normalize(candidateHistory[i].error);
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

    if (bestHistoryCandidate != nullptr &&
        bestCurrentCandidate->normalizedErrorWithBias >= bestHistoryCandidate->normalizedError) {
        return *bestHistoryCandidate;
    }
    return *bestCurrentCandidate;
}

}  // namespace vocarix
