#include "core/audio/DywaPitchTracker.h"

#include "core/util/NumberUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vocarix {

namespace {

constexpr float AcceptedRelativeError = 0.2f;
constexpr int MaxConfidence = 5;
constexpr float NoPitch = -1;

float PowerOfTwo(int exponent) {
    return std::ldexp(1.0f, exponent);
}

}  // namespace

DywaPitchTracker::DywaPitchTracker(int maxSampleCount) {
    EnsureCapacity(FloorPowerOf2(std::max(maxSampleCount, 1)));
}

void DywaPitchTracker::EnsureCapacity(int sampleCount) {
    const auto size = static_cast<std::size_t>(sampleCount);
    if (samplesWork.size() >= size) {
        return;
    }
    samplesWork.resize(size);
    distances.resize(size);
    minimaPositions.resize(size);
    maximaPositions.resize(size);
}

int DywaPitchTracker::FloorPowerOf2(int value) {
    if (value <= 0) {
        return 0;
    }
    unsigned int power = 1;
    while (power <= static_cast<unsigned int>(value) / 2) {
        power *= 2;
    }
    return static_cast<int>(power);
}

void DywaPitchTracker::ClearPitchHistory() {
    prevPitch = -1;
    pitchConfidence = -1;
}

float DywaPitchTracker::ComputePitch(std::span<const float> samples, int startsample, int samplecount) {
    float pitch = ComputeWaveletPitch(samples, startsample, samplecount);
    if (sampleRateHz != WaveletSampleRateHz) {
        pitch *= static_cast<float>(sampleRateHz) / static_cast<float>(WaveletSampleRateHz);
    }
    return DynamicPostProcessing(pitch);
}

void DywaPitchTracker::FindExtrema(int count, float dc, float threshold, int delta) {
    minimaCount = 0;
    maximaCount = 0;
    bool findMax = false;
    bool findMin = false;
    int lastMin = -1000000;
    int lastMax = -1000000;
    float previousDiff = -1000;
    const float* a = samplesWork.data();
    for (int i = 1; i < count; ++i) {
        const float s = a[i] - dc;
        const float s1 = a[i - 1] - dc;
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
                minimaPositions[static_cast<std::size_t>(minimaCount++)] = i - 1;
                findMin = false;
                lastMin = i - 1;
            }
            if (diff <= 0 && previousDiff > 0 && findMax && i - 1 > lastMax + delta && std::fabs(s1) >= threshold) {
                maximaPositions[static_cast<std::size_t>(maximaCount++)] = i - 1;
                findMax = false;
                lastMax = i - 1;
            }
        }
        previousDiff = diff;
    }
}

void DywaPitchTracker::AddDistances(const std::vector<int>& positions, int positionCount) {
    for (int i = 0; i < positionCount; ++i) {
        for (int j = 1; j < DifferenceLevelsN && i + j < positionCount; ++j) {
            const int distance =
                std::abs(positions[static_cast<std::size_t>(i)] - positions[static_cast<std::size_t>(i + j)]);
            ++distances[static_cast<std::size_t>(distance)];
        }
    }
}

// The distance d whose window d − delta to d + delta holds the most counted distances; on a tie the
// double of the best so far wins. The window sum slides along d (integer sums: the same result as
// summing each window anew).
int DywaPitchTracker::FindModeDistance(int count, int delta) const {
    const int* histogram = distances.data();
    int best = -1;
    int bestValue = -1;
    int summed = 0;
    for (int k = 0; k <= std::min(delta, count - 1); ++k) {
        summed += histogram[k];
    }
    for (int d = 0; d < count; ++d) {
        if (d > 0) {
            const int entering = d + delta;
            const int leaving = d - delta - 1;
            if (entering < count) {
                summed += histogram[entering];
            }
            if (leaving >= 0) {
                summed -= histogram[leaving];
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

float DywaPitchTracker::ComputeWaveletPitch(std::span<const float> samples, int startsample, int samplecount) {
    const int sampleCount = FloorPowerOf2(samplecount);
    if (sampleCount <= 0 || startsample < 0 ||
        static_cast<std::size_t>(startsample) + static_cast<std::size_t>(sampleCount) > samples.size()) {
        return 0;
    }
    EnsureCapacity(sampleCount);
    float* a = samplesWork.data();
    std::copy_n(samples.begin() + startsample, sampleCount, a);

    float sum = 0;
    float maxValue = a[0];
    float minValue = a[0];
    for (int i = 0; i < sampleCount; ++i) {
        sum += a[i];
        maxValue = std::max(maxValue, a[i]);
        minValue = std::min(minValue, a[i]);
    }
    const float dc = sum / static_cast<float>(sampleCount);
    const float amplitude = std::max(maxValue - dc, dc - minValue);
    const float threshold = amplitude * MaximaThresholdRatio;

    int level = 0;
    float modeDistance = -1;
    int count = sampleCount;
    while (true) {
        const int delta =
            NumberUtils::TruncateToInt(static_cast<float>(WaveletSampleRateHz) / (MaxFrequency * PowerOfTwo(level)));
        if (count < 2) {
            return 0;
        }
        FindExtrema(count, dc, threshold, delta);
        if (minimaCount == 0 && maximaCount == 0) {
            return 0;
        }

        std::fill_n(distances.begin(), sampleCount, 0);
        AddDistances(minimaPositions, minimaCount);
        AddDistances(maximaPositions, maximaCount);

        const int best = FindModeDistance(count, delta);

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

        if (modeDistance > -1 && std::fabs(2 * distance - modeDistance) <= static_cast<float>(2 * delta)) {
            const float levelFactor = level - 1 <= 0 ? 1.0f : PowerOfTwo(level - 1);
            return static_cast<float>(WaveletSampleRateHz) / (modeDistance * levelFactor);
        }

        modeDistance = distance;
        ++level;
        if (level >= MaxFlwtLevels) {
            return 0;
        }

        for (int i = 0; i < count / 2; ++i) {
            a[i] = (a[2 * i] + a[2 * i + 1]) * 0.5f;
        }
        count /= 2;
    }
}

float DywaPitchTracker::DynamicPostProcessing(float pitch) {
    if (pitch == 0) {
        pitch = NoPitch;
    }

    float result = 0;
    if (pitch == NoPitch) {
        if (prevPitch == NoPitch) {
            result = 0;
        } else if (pitchConfidence <= 0) {
            prevPitch = NoPitch;
            pitchConfidence = 0;
            result = 0;
        } else {
            --pitchConfidence;
            result = pitchConfidence > 0 ? prevPitch : 0;
        }
    } else if (prevPitch == NoPitch) {
        prevPitch = pitch;
        pitchConfidence = 1;
        result = pitch;
    } else if (std::fabs(prevPitch - pitch) / pitch < AcceptedRelativeError) {
        prevPitch = pitch;
        pitchConfidence = std::min(MaxConfidence, pitchConfidence + 1);
        result = pitch;
    } else if (pitchConfidence >= 3 && std::fabs(prevPitch - 2 * pitch) / (2 * pitch) < AcceptedRelativeError) {
        prevPitch = 2 * pitch;
        result = 2 * pitch;
    } else if (pitchConfidence >= 3 && std::fabs(prevPitch - pitch / 2) / (pitch / 2) < AcceptedRelativeError) {
        prevPitch = pitch / 2;
        result = pitch / 2;
    } else if (pitchConfidence >= 1) {
        --pitchConfidence;
        result = pitchConfidence > 0 ? prevPitch : 0;
    } else {
        prevPitch = pitch;
        pitchConfidence = 1;
        result = pitch;
    }
    return result == NoPitch ? 0 : result;
}

}  // namespace vocarix
