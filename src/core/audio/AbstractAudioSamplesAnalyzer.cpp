/*
 * Prepares microphone samples for a pitch detector. AnalyzeBeat turns a beat of the song into an
 * index range, counted back from the newest sample, and hands it to the given analyzer.
 * ProcessAudioSamples limits a range to the buffer, shortens it to a power of two, amplifies it,
 * applies the noise gate and passes what is left to the detector's AnalyzeStretch. A range that is
 * too short ends without a pitch and without telling the detector, while a stretch stopped by the
 * gate also triggers OnNoPitchDetected.
 */
#include "core/audio/AbstractAudioSamplesAnalyzer.h"

#include "core/logging/Console.h"
#include "core/song/SongMeta.h"
#include "core/util/NumberUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vocarix {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the beat arithmetic relies on IEEE infinities and NaN");

namespace {

struct Range {
    int start;
    int end;
};

// Limits the range to the buffer; an inverted range becomes empty.
Range LimitToBuffer(std::size_t bufferLength, int startIndexInclusive, int endIndexExclusive) {
    const long long length = static_cast<long long>(bufferLength);
    const long long start = NumberUtils::Clamp(startIndexInclusive, 0, length);
    // The lower limit is start, not 0, so in a long enough buffer 300 to 200 becomes the empty
    // range 300 to 300.
    const long long end = NumberUtils::Clamp(endIndexExclusive, start, length);
    return {static_cast<int>(start), static_cast<int>(end)};
}

// Narrows to float without the undefined conversion of a double beyond the float range.
float ToFloat(double value) {
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < std::numeric_limits<float>::lowest()) {
        return -std::numeric_limits<float>::infinity();
    }
    // NaN fails both comparisons above and stays NaN here.
    return static_cast<float>(value);
}

}  // namespace

AbstractAudioSamplesAnalyzer::AbstractAudioSamplesAnalyzer(int maxSampleLength)
    : maxSampleLength(PreviousPowerOfTwo(maxSampleLength)) {
    // The plain name means the parameter, as the caller gave it; the member is already rounded
    // down, for example from 3000 to 2048.
    if (maxSampleLength < MinSampleLength) {
        throw std::invalid_argument("The longest stretch to analyse must be at least " +
                                    std::to_string(MinSampleLength) + " samples, not " +
                                    std::to_string(maxSampleLength));
    }
    // Sized once to the rounded member, which is also the upper limit of every stretch, so the
    // copy in ProcessAudioSamples fits without growing.
    stretchCopy.resize(static_cast<std::size_t>(this->maxSampleLength));
}

std::optional<PitchEvent> AbstractAudioSamplesAnalyzer::ProcessAudioSamples(std::span<float> sampleBuffer,
                                                                            int startIndexInclusive,
                                                                            int endIndexExclusive,
                                                                            int amplificationFactor,
                                                                            int noiseSuppressionFactor) {
    const Range range = LimitToBuffer(sampleBuffer.size(), startIndexInclusive, endIndexExclusive);
    int sampleCount = range.end - range.start;
    // Checked before rounding. The minimum of 256 is itself a power of two, so rounding cannot
    // bring an accepted count below it.
    if (sampleCount < MinSampleLength) {
        return std::nullopt;
    }
    // A range of 1000 samples gives 512, counted from its start; the newest 488 are not analysed.
    sampleCount = std::min(PreviousPowerOfTwo(sampleCount), maxSampleLength);

    std::span<float> stretch =
        sampleBuffer.subspan(static_cast<std::size_t>(range.start), static_cast<std::size_t>(sampleCount));
    // When working in place, the amplified values stay in the caller's buffer, so a sample
    // processed twice is amplified twice.
    if (!modifySamplesInPlace) {
        std::copy(stretch.begin(), stretch.end(), stretchCopy.begin());
        stretch = std::span<float>(stretchCopy.data(), static_cast<std::size_t>(sampleCount));
    }
    // Runs before the gate, so the noise threshold applies to the amplified samples.
    ApplyAmplification(stretch, 0, sampleCount, amplificationFactor);
    if (!IsAboveNoiseSuppressionThreshold(stretch, 0, sampleCount, noiseSuppressionFactor)) {
        OnNoPitchDetected();
        return std::nullopt;
    }
    return AnalyzeStretch(stretch);
}

void AbstractAudioSamplesAnalyzer::ApplyAmplification(std::span<float> sampleBuffer, int fromIndexInclusive,
                                                      int toIndexExclusive, int amplificationFactor) {
    const Range range = LimitToBuffer(sampleBuffer.size(), fromIndexInclusive, toIndexExclusive);
    if (amplificationFactor == 1 || range.start == range.end) {
        return;
    }
    const float factor = static_cast<float>(amplificationFactor);
    for (int i = range.start; i < range.end; ++i) {
        // The product is not limited, so loud samples may go beyond -1 to 1.
        sampleBuffer[static_cast<std::size_t>(i)] *= factor;
    }
}

bool AbstractAudioSamplesAnalyzer::IsAboveNoiseSuppressionThreshold(std::span<const float> sampleBuffer,
                                                                    int startIndexInclusive, int endIndexExclusive,
                                                                    int noiseSuppressionPercent) {
    if (noiseSuppressionPercent == 0) {
        return true;
    }
    const Range range = LimitToBuffer(sampleBuffer.size(), startIndexInclusive, endIndexExclusive);
    if (range.start == range.end) {
        return false;
    }
    // 5 percent gives 0.05, so a single sample of -0.06 is enough to open the gate.
    const float threshold = static_cast<float>(noiseSuppressionPercent) / 100.0f;
    for (int i = range.start; i < range.end; ++i) {
        if (std::fabs(sampleBuffer[static_cast<std::size_t>(i)]) >= threshold) {
            return true;
        }
    }
    return false;
}

int AbstractAudioSamplesAnalyzer::PreviousPowerOfTwo(int x) {
    if (x <= 0) {
        return 0;
    }
    unsigned int power = 1;
    // Comparing with half of x avoids doubling past the int range: the largest int stops at
    // 1073741824. An exact power is kept: for 512, 256 is doubled once more and 512 ends the loop.
    while (power <= static_cast<unsigned int>(x) / 2) {
        power *= 2;
    }
    return static_cast<int>(power);
}

std::optional<PitchEvent> AbstractAudioSamplesAnalyzer::AnalyzeBeat(const SongMeta& songMeta, int beat,
                                                                    double positionInSongInMillis, int micSampleRate,
                                                                    int micDelayInMillis, int micAmplificationFactor,
                                                                    int micNoiseSuppression,
                                                                    std::span<float> micSampleBuffer,
                                                                    IAudioSamplesAnalyzer& audioSamplesAnalyzer) {
    if (micSampleRate <= 0) {
        Console::LogWarning("Sample rate should be a positive value");
        return std::nullopt;
    }
    if (micSampleBuffer.empty()) {
        return std::nullopt;
    }
    const double bpm = static_cast<double>(songMeta.Bpm());
    const double gap = static_cast<double>(songMeta.Gap());
    // A tempo of 0 gives infinitely long beats (spelled out: no division by zero).
    const double beatsPerMinute = bpm * 4;
    // A Bpm of 100 makes 400 beats per minute of 150 ms each. For a zero tempo the infinity takes
    // the sign of the zero.
    const double millisPerBeat = beatsPerMinute != 0
                                     ? 60000 / beatsPerMinute
                                     : std::copysign(std::numeric_limits<double>::infinity(), beatsPerMinute);
    const float beatStartInMillis = ToFloat(millisPerBeat * beat + gap);
    // The beat becomes a double before 1 is added, so the largest int does not overflow. With 150
    // ms per beat and a gap of 1000, beat 10 lasts from 2500 to 2650 ms.
    const float beatEndInMillis = ToFloat(millisPerBeat * (static_cast<double>(beat) + 1) + gap);
    const float delayedPositionInMillis = ToFloat(positionInSongInMillis - micDelayInMillis);

    const float sampleRate = static_cast<float>(micSampleRate);
    // How far the end of the beat lies behind the newest sample. At a delayed position of 2900 ms
    // and 44100 Hz, 250 ms give 11025 samples; the result is negative while the beat has not
    // ended.
    const long long distanceInSamples =
        NumberUtils::TruncateToInt((delayedPositionInMillis - beatEndInMillis) * sampleRate / 1000);
    const long long durationInSamples =
        NumberUtils::TruncateToInt((beatEndInMillis - beatStartInMillis) * sampleRate / 1000);

    // 64-bit index arithmetic: the distance and duration may be the smallest int.
    const long long lastIndex = static_cast<long long>(micSampleBuffer.size()) - 1;
    const long long length = lastIndex + 1;
    auto clamp = [lastIndex](long long value) { return NumberUtils::Clamp(value, 0, lastIndex); };
    // A beat still running counts as distance 0. One older than the buffer gets the largest
    // distance, which leaves a range too short to analyse.
    const long long distance = clamp(distanceInSamples);
    const int endIndexExclusive = static_cast<int>(clamp(length - distance));
    // Continuing the example with 44100 buffered samples and a duration of 6615: the end is 33075
    // and the start 26460.
    const int startIndexInclusive = static_cast<int>(clamp(length - distance - durationInSamples));

    // Equal indices pass as well; ProcessAudioSamples of this class then returns no pitch for the
    // empty range.
    if (endIndexExclusive >= startIndexInclusive) {
        return audioSamplesAnalyzer.ProcessAudioSamples(micSampleBuffer, startIndexInclusive, endIndexExclusive,
                                                        micAmplificationFactor, micNoiseSuppression);
    }
    // Reached only with a negative duration, as a negative tempo gives.
    Console::LogWarning("Cannot analyze from sample " + std::to_string(startIndexInclusive) + " to " +
                        std::to_string(endIndexExclusive) + ". Start index must be smaller than end index.");
    return std::nullopt;
}

}  // namespace vocarix
