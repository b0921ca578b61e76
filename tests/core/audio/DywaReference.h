/*
 * Estimates the pitch of a block of samples in Hz from the spacing of its peaks and troughs, and
 * returns 0 when no pitch is found. Each level collects strong extrema, counts the distances
 * between near neighbours and takes the commonest as a period in samples. The signal is then
 * halved in length, and a pitch is returned once two successive levels agree on the period. The
 * offset and threshold measured on the full block serve all levels.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vocarix::audiotest {

// The wavelet pitch computation written as plainly as possible: every array cleared and every window
// summed anew. The tracker's optimised version must give bit-identical results.
inline float ReferenceWaveletPitch(const float* samples, int sampleCount) {
    constexpr float SampleRate = 44100;
    constexpr float MaxFrequency = 3000;
    constexpr int MaxLevels = 6;
    constexpr int DifferenceLevels = 3;
    // Rounds down to a power of two so that each halving is exact: 3000 samples use the first
    // 2048. At least one sample is required, since a[0] is read even for a count of 0.
    int n = 1;
    while (n * 2 <= sampleCount) {
        n *= 2;
    }
    std::vector<float> a(samples, samples + n);
    std::vector<int> histogram(static_cast<std::size_t>(n));
    std::vector<int> minima;
    std::vector<int> maxima;

    double sum = 0;
    float maxValue = a[0];
    float minValue = a[0];
    for (int i = 0; i < n; ++i) {
        sum += a[i];
        if (a[i] > maxValue) {
            maxValue = a[i];
        }
        if (a[i] < minValue) {
            minValue = a[i];
        }
    }
    const auto dc = static_cast<float>(sum / n);
    const float amplitude = std::fmax(maxValue - dc, dc - minValue);
    const float threshold = amplitude * 0.75f;

    int level = 0;
    float modeDistance = -1;
    int count = n;
    while (true) {
        // The tolerance in samples shrinks with the level: 44100 / 3000 gives 14 at level 0, then
        // 7, 3, 1 and 0.
        const int delta = static_cast<int>(SampleRate / (MaxFrequency * std::ldexp(1.0f, level)));
        if (count < 2) {
            return 0;
        }
        minima.clear();
        maxima.clear();
        bool findMax = false;
        bool findMin = false;
        int lastMin = -1000000;
        int lastMax = -1000000;
        float previousDiff = -1000;
        for (int i = 1; i < count; ++i) {
            const float s = a[i] - dc;
            const float s1 = a[i - 1] - dc;
            // A zero crossing arms the search for one extremum; an unsuitable candidate leaves it
            // armed for a later one before the next crossing.
            if (s1 <= 0 && s > 0) {
                findMax = true;
                findMin = false;
            }
            if (s1 >= 0 && s < 0) {
                findMin = true;
                findMax = false;
            }
            const float diff = s - s1;
            if (previousDiff > -1000) {
                if (diff >= 0 && previousDiff < 0 && findMin && i - 1 > lastMin + delta && std::fabs(s1) >= threshold) {
                    minima.push_back(i - 1);
                    findMin = false;
                    lastMin = i - 1;
                }
                if (diff <= 0 && previousDiff > 0 && findMax && i - 1 > lastMax + delta && std::fabs(s1) >= threshold) {
                    maxima.push_back(i - 1);
                    findMax = false;
                    lastMax = i - 1;
                }
            }
            previousDiff = diff;
        }
        if (minima.empty() && maxima.empty()) {
            return 0;
        }
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const std::vector<int>* positions : {&minima, &maxima}) {
            for (std::size_t i = 0; i < positions->size(); ++i) {
                // Pairs each extremum with the next two: positions 0, 100 and 200 count distance
                // 100 twice and 200 once.
                for (std::size_t j = 1; j < DifferenceLevels && i + j < positions->size(); ++j) {
                    ++histogram[static_cast<std::size_t>(std::abs((*positions)[i] - (*positions)[i + j]))];
                }
            }
        }
        int best = -1;
        int bestValue = -1;
        for (int d = 0; d < count; ++d) {
            int summed = 0;
            for (int k = d - delta; k <= d + delta; ++k) {
                if (k >= 0 && k < count) {
                    summed += histogram[static_cast<std::size_t>(k)];
                }
            }
            // On a tie, exactly double the best distance wins, so 200 replaces 100.
            if (summed == bestValue && d == 2 * best) {
                best = d;
            } else if (summed > bestValue) {
                bestValue = summed;
                best = d;
            }
        }
        int weightSum = 0;
        float weightedSum = 0;
        for (int k = best - delta; k <= best + delta; ++k) {
            if (k >= 0 && k < n && histogram[static_cast<std::size_t>(k)] > 0) {
                weightSum += histogram[static_cast<std::size_t>(k)];
                weightedSum += static_cast<float>(histogram[static_cast<std::size_t>(k)] * k);
            }
        }
        // A single extremum yields no distances, hence NaN, which fails the comparison below at
        // this level and the next.
        const float distance =
            weightSum > 0 ? weightedSum / static_cast<float>(weightSum) : std::numeric_limits<float>::quiet_NaN();
        // The same period spans half as many samples here: 441 followed by 220.5 agrees, and level
        // 1 returns 44100 / 441 = 100 Hz.
        if (modeDistance > -1 && std::fabs(2 * distance - modeDistance) <= static_cast<float>(2 * delta)) {
            const float factor = level - 1 <= 0 ? 1.0f : std::ldexp(1.0f, level - 1);
            return SampleRate / (modeDistance * factor);
        }
        modeDistance = distance;
        ++level;
        if (level >= MaxLevels) {
            return 0;
        }
        // Averaging in place works in ascending order because the reads never fall behind the
        // writes.
        for (int i = 0; i < count / 2; ++i) {
            a[i] = (a[2 * i] + a[2 * i + 1]) * 0.5f;
        }
        count /= 2;
    }
}

}  // namespace vocarix::audiotest
