#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vocarix {

// The dynamic wavelet estimate of a stretch's fundamental period: the most frequent distance between
// the first maximum (and minimum) after each zero crossing, on the signal and on halved copies of it
// (the levels of a fast lifting wavelet transform), until two consecutive levels agree. Fast and
// without a notion of what is sung: with strong 2nd and 3rd harmonics, in noise or in a room the
// levels can agree on two, three or four periods, or on none (DywaPitchTracker checks its answer).
//
// The work arrays are allocated in the constructor for the longest stretch expected; a longer
// stretch grows them once.
class DywaWavelet {
public:
    // The distances assume this sampling rate; the frequencies found are for it.
    static constexpr int SampleRateHz = 44100;
    // Most levels computed.
    static constexpr int MaxLevels = 6;
    // Highest frequency looked for, in Hz; sets the minimum distance between extrema.
    static constexpr float MaxFrequency = 3000;
    // Each extremum is paired with the next DifferenceLevelsN − 1 extrema of its kind.
    static constexpr int DifferenceLevelsN = 3;
    // Share of the largest amplitude that an extremum must reach.
    static constexpr float MaximaThresholdRatio = 0.75f;

    explicit DywaWavelet(int maxSampleCount = 2048);

    // The frequency in Hz (for SampleRateHz sampling) of the largest power of two up to samplecount
    // samples from startsample, or 0 for none (the levels did not agree, or the stretch does not lie
    // within the samples).
    float ComputePitch(std::span<const float> samples, int startsample, int samplecount);
    // The distance each level of the last computation found, in samples of the original rate (NaN
    // where a level found none or was not reached).
    const std::array<float, MaxLevels>& LevelPeriods() const { return levelPeriods; }

    // The distance d from 0 to count − 1 whose window d − delta to d + delta (within 0 to count − 1)
    // of the histogram holds the most counted distances; on a tie the double of the best so far wins.
    // The window sum slides along d, and the search ends where the histogram does: entries above
    // largestDistance (−1 for an empty histogram) must be 0. The result equals summing each window
    // anew over all d.
    static int FindModeDistance(std::span<const int> histogram, int count, int delta, int largestDistance);
    // Whether sampleCount samples from startsample lie within the samples (and there are any).
    static bool CoversStretch(std::span<const float> samples, int startsample, int sampleCount);

private:
    void EnsureCapacity(int sampleCount);
    void FindExtrema(const float* a, int count, float dc, float threshold, int delta);
    // Counts the distances of each position to the next DifferenceLevelsN − 1; returns the largest.
    int AddDistances(const std::vector<int>& positions, int positionCount);

    std::vector<float> samplesWork;
    std::vector<int> distances;
    std::vector<int> minimaPositions;
    std::vector<int> maximaPositions;
    // Per sample of a level: 1 where the extrema search must look closely.
    std::vector<std::uint8_t> eventMarks;
    int minimaCount = 0;
    int maximaCount = 0;
    std::array<float, MaxLevels> levelPeriods{};
};

}  // namespace vocarix
