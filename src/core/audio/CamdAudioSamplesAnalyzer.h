#pragma once

#include "core/audio/AbstractAudioSamplesAnalyzer.h"
#include "core/audio/CamdPitchCandidate.h"
#include "core/util/CircularBuffer.h"

#include <array>
#include <vector>

namespace vocarix {

// Decides which of 61 half-tones (MIDI notes 30 to 90) a stretch sounds like with the circular average
// magnitude difference: for each half-tone, how much the stretch differs from itself shifted by the
// half-tone's period, the stretch taken as circular. Keeps three candidates per analysis and the two
// most recent winners, and favours half-tones that recently won by HalftoneContinuationBias: a recent
// winner, measured on the current stretch, answers until a current candidate is better than it by
// more than that share.
class CamdAudioSamplesAnalyzer : public AbstractAudioSamplesAnalyzer {
public:
    static constexpr int NumHalftones = 61;
    static constexpr int MinNote = 30;
    static constexpr std::size_t CandidateHistoryCapacity = 2;

    CamdAudioSamplesAnalyzer(int sampleRateHz, int maxSampleLength);

    float HalftoneContinuationBias() const { return halftoneContinuationBias; }
    void SetHalftoneContinuationBias(float bias) { halftoneContinuationBias = bias; }

    // Period in samples of each half-tone; entry k belongs to MIDI note 30 + k.
    const std::array<int, NumHalftones>& HalftoneDelays() const { return halftoneDelays; }
    // Difference sum per half-tone of the last analysis.
    const std::array<float, NumHalftones>& Correlation() const { return correlation; }
    // Copies of recent winners, index 0 the newest.
    const CircularBuffer<CamdPitchCandidate>& CandidateHistory() const { return candidateHistory; }

protected:
    std::optional<PitchEvent> AnalyzeStretch(std::span<const float> stretch) override;
    void OnNoPitchDetected() override;

private:
    void CircularAverageMagnitudeDifference(std::span<const float> stretch);
    void FindCurrentCandidates();
    // The difference sum of a history candidate's half-tone in the current analysis.
    float CurrentError(const CamdPitchCandidate& historyCandidate) const;
    void CalculateNormalizedError();
    const CamdPitchCandidate& FindBestCandidate();

    std::array<int, NumHalftones> halftoneDelays{};
    std::array<float, NumHalftones> correlation{};
    std::array<CamdPitchCandidate, 3> currentCandidates;
    CircularBuffer<CamdPitchCandidate> candidateHistory{CandidateHistoryCapacity};
    // The stretch laid out twice in a row, for the circular shifts.
    std::vector<float> stretchTwice;
    const CamdPitchCandidate* bestCurrentCandidate = nullptr;
    float halftoneContinuationBias = 0;
};

}  // namespace vocarix
