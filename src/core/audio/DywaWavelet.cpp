#include "core/audio/DywaWavelet.h"

#include "core/util/CpuTargets.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vocarix {

namespace {

float PowerOfTwo(int exponent) {
    return std::ldexp(1.0f, exponent);
}

// The next wavelet level: the average of each pair of samples, into another buffer (so that the loop
// is vectorised).
VOCARIX_ALSO_FOR_AVX2 void HalveInto(const float* __restrict from, int halfCount, float* __restrict to) {
    for (int i = 0; i < halfCount; ++i) {
        to[i] = (from[2 * i] + from[2 * i + 1]) * 0.5f;
    }
}

struct SampleRange {
    double sum = 0;
    float lowest = 0;
    float highest = 0;
};

// The sum, lowest and highest of count (at least 1) samples. The sum is kept in doubles, where adding
// up a stretch of samples of a 16-bit or 24-bit source is exact: the same in whatever order it is
// done, which lets eight running sums side by side (a vectorised loop) give the sum of a plain loop.
VOCARIX_ALSO_FOR_AVX2 SampleRange RangeOf(const float* a, int count) {
    constexpr int Lanes = 8;
    std::array<double, Lanes> sums{};
    std::array<float, Lanes> lowest;
    std::array<float, Lanes> highest;
    lowest.fill(a[0]);
    highest.fill(a[0]);
    const int laneEnd = count - count % Lanes;
    for (int i = 0; i < laneEnd; i += Lanes) {
        for (int k = 0; k < Lanes; ++k) {
            sums[k] += static_cast<double>(a[i + k]);
            lowest[k] = std::min(lowest[k], a[i + k]);
            highest[k] = std::max(highest[k], a[i + k]);
        }
    }
    SampleRange range{0, a[0], a[0]};
    for (int k = 0; k < Lanes; ++k) {
        range.sum += sums[k];
        range.lowest = std::min(range.lowest, lowest[k]);
        range.highest = std::max(range.highest, highest[k]);
    }
    for (int i = laneEnd; i < count; ++i) {
        range.sum += static_cast<double>(a[i]);
        range.lowest = std::min(range.lowest, a[i]);
        range.highest = std::max(range.highest, a[i]);
    }
    return range;
}

// The first index from `from` on whose mark is set, or count; eight marks are tested at once.
int NextMark(const std::uint8_t* marks, int from, int count) {
    int i = from;
    if constexpr (std::endian::native == std::endian::little) {
        while (i + 8 <= count) {
            std::uint64_t word;
            std::memcpy(&word, marks + i, sizeof word);
            if (word != 0) {
                return i + std::countr_zero(word) / 8;
            }
            i += 8;
        }
    }
    while (i < count && marks[i] == 0) {
        ++i;
    }
    return i;
}

}  // namespace

bool DywaWavelet::CoversStretch(std::span<const float> samples, int startsample, int sampleCount) {
    return sampleCount > 0 && startsample >= 0 &&
           static_cast<std::size_t>(startsample) + static_cast<std::size_t>(sampleCount) <= samples.size();
}

DywaWavelet::DywaWavelet(int maxSampleCount) {
    EnsureCapacity(NumberUtils::FloorPowerOfTwo(std::max(maxSampleCount, 1)));
}

void DywaWavelet::EnsureCapacity(int sampleCount) {
    const auto size = static_cast<std::size_t>(sampleCount);
    if (samplesWork.size() >= size) {
        return;
    }
    // Each level after the first goes after the one before: all of them fit in twice the stretch.
    samplesWork.resize(2 * size);
    distances.resize(size);
    minimaPositions.resize(size);
    maximaPositions.resize(size);
    eventMarks.resize(size);
}

// The first maximum after each upward zero crossing and the first minimum after each downward one,
// at least delta apart and at least threshold away from the DC. Nothing changes at a sample that is
// neither a zero crossing nor a loud turn of the slope, which is most samples: a first pass without
// loop-carried state (which the compiler vectorises) marks the others, and only those run the full
// conditions. previousDiff at sample i is the diff of sample i − 1, computed from the same values.
VOCARIX_ALSO_FOR_AVX2 void DywaWavelet::FindExtrema(const float* a, int count, float dc, float threshold, int delta) {
    minimaCount = 0;
    maximaCount = 0;
    std::uint8_t* marks = eventMarks.data();
    marks[0] = 0;
    marks[1] = 1;  // previousDiff is −1000 here: handled by the full conditions
    for (int i = 2; i < count; ++i) {
        const float s = a[i] - dc;
        const float s1 = a[i - 1] - dc;
        const float s2 = a[i - 2] - dc;
        const float diff = s - s1;
        const float previousDiff = s1 - s2;
        const bool crossing = ((s1 <= 0) & (s > 0)) | ((s1 >= 0) & (s < 0));
        const bool turn = ((diff >= 0) & (previousDiff < 0)) | ((diff <= 0) & (previousDiff > 0));
        marks[i] = static_cast<std::uint8_t>(crossing | (turn & (std::fabs(s1) >= threshold)));
    }

    bool findMax = false;
    bool findMin = false;
    int lastMin = -1000000;
    int lastMax = -1000000;
    int* minima = minimaPositions.data();
    int* maxima = maximaPositions.data();
    for (int i = NextMark(marks, 1, count); i < count; i = NextMark(marks, i + 1, count)) {
        const float s = a[i] - dc;
        const float s1 = a[i - 1] - dc;
        const float previousDiff = i == 1 ? -1000.0f : s1 - (a[i - 2] - dc);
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
                minima[minimaCount++] = i - 1;
                findMin = false;
                lastMin = i - 1;
            }
            if (diff <= 0 && previousDiff > 0 && findMax && i - 1 > lastMax + delta && std::fabs(s1) >= threshold) {
                maxima[maximaCount++] = i - 1;
                findMax = false;
                lastMax = i - 1;
            }
        }
    }
}

int DywaWavelet::AddDistances(const std::vector<int>& positions, int positionCount) {
    int largestDistance = -1;
    for (int i = 0; i < positionCount; ++i) {
        for (int j = 1; j < DifferenceLevelsN && i + j < positionCount; ++j) {
            const int distance =
                std::abs(positions[static_cast<std::size_t>(i)] - positions[static_cast<std::size_t>(i + j)]);
            ++distances[static_cast<std::size_t>(distance)];
            largestDistance = std::max(largestDistance, distance);
        }
    }
    return largestDistance;
}

int DywaWavelet::FindModeDistance(std::span<const int> histogram, int count, int delta, int largestDistance) {
    // Beyond largestDistance + delta every window sum is 0: it can neither exceed the best sum (at
    // least 0 from d = 0 on) nor tie it at twice the best (a best sum of 0 means best = 0).
    const int lastDistance = std::max(0, std::min(count - 1, largestDistance + delta));
    const int windowEnd = count - 1;
    int best = -1;
    int bestValue = -1;
    int summed = 0;
    for (int k = 0; k <= std::min(delta, windowEnd); ++k) {
        summed += histogram[static_cast<std::size_t>(k)];
    }
    for (int d = 0; d <= lastDistance; ++d) {
        if (d > 0) {
            const int entering = d + delta;
            const int leaving = d - delta - 1;
            if (entering <= windowEnd) {
                summed += histogram[static_cast<std::size_t>(entering)];
            }
            if (leaving >= 0) {
                summed -= histogram[static_cast<std::size_t>(leaving)];
            }
        }
        if (summed == bestValue && d == 2 * best) {
            best = d;
        } else if (summed > bestValue) {
            bestValue = summed;
            best = d;
        }
    }
    return best;
}

float DywaWavelet::ComputePitch(std::span<const float> samples, int startsample, int samplecount) {
    const int sampleCount = NumberUtils::FloorPowerOfTwo(samplecount);
    if (!CoversStretch(samples, startsample, sampleCount)) {
        return 0;
    }
    EnsureCapacity(sampleCount);
    float* a = samplesWork.data();
    std::copy_n(samples.begin() + startsample, sampleCount, a);

    const SampleRange range = RangeOf(a, sampleCount);
    const auto dc = static_cast<float>(range.sum / sampleCount);
    const float amplitude = std::max(range.highest - dc, dc - range.lowest);
    const float threshold = amplitude * MaximaThresholdRatio;

    levelPeriods.fill(std::numeric_limits<float>::quiet_NaN());
    int level = 0;
    float modeDistance = -1;
    int count = sampleCount;
    while (true) {
        const int delta =
            NumberUtils::TruncateToInt(static_cast<float>(SampleRateHz) / (MaxFrequency * PowerOfTwo(level)));
        if (count < 2) {
            return 0;
        }
        FindExtrema(a, count, dc, threshold, delta);
        if (minimaCount == 0 && maximaCount == 0) {
            return 0;
        }

        // The histogram is all zeros here; the entries used are cleared again below.
        const int largestDistance =
            std::max(AddDistances(minimaPositions, minimaCount), AddDistances(maximaPositions, maximaCount));
        const int best = FindModeDistance(distances, count, delta, largestDistance);

        int weightSum = 0;
        float weightedIndexSum = 0;
        for (int i = std::max(best - delta, 0); i <= std::min(best + delta, sampleCount - 1); ++i) {
            const int entry = distances[static_cast<std::size_t>(i)];
            if (entry > 0) {
                weightSum += entry;
                weightedIndexSum += static_cast<float>(entry * i);
            }
        }
        // Without pairs there is no distance at this level (NaN never agrees with another level).
        const float distance =
            weightSum > 0 ? weightedIndexSum / static_cast<float>(weightSum) : std::numeric_limits<float>::quiet_NaN();
        std::fill_n(distances.begin(), largestDistance + 1, 0);
        levelPeriods[static_cast<std::size_t>(level)] = distance * PowerOfTwo(level);

        if (modeDistance > -1 && std::fabs(2 * distance - modeDistance) <= static_cast<float>(2 * delta)) {
            const float levelFactor = level - 1 <= 0 ? 1.0f : PowerOfTwo(level - 1);
            return static_cast<float>(SampleRateHz) / (modeDistance * levelFactor);
        }

        modeDistance = distance;
        ++level;
        if (level >= MaxLevels) {
            return 0;
        }

        float* nextLevel = a + count;
        HalveInto(a, count / 2, nextLevel);
        a = nextLevel;
        count /= 2;
    }
}

}  // namespace vocarix
