/*
 * Reduces a sample buffer to one minimum and maximum per texture column and paints each pair as a
 * vertical bar. A drawing clears the texture, refills the stored bounds, draws from them and
 * finally applies the texture, in that order. The bounds vector keeps its capacity between
 * drawings.
 */
#include "ui/audio/AudioWaveFormVisualization.h"

#include <algorithm>
#include <limits>

#include "core/util/NumberUtils.h"

namespace vocarix {

AudioWaveFormVisualization::AudioWaveFormVisualization(QWidget& element) : texture(element) {
    // A negative width would turn into a huge size in the cast, hence the lower limit of 0.
    minAndMaxValues.reserve(static_cast<std::size_t>(std::max(texture.TextureWidth(), 0)));
}

void AudioWaveFormVisualization::Resize(int textureWidth, int textureHeight) {
    texture.Init(textureWidth, textureHeight);
    minAndMaxValues.reserve(static_cast<std::size_t>(std::max(textureWidth, 0)));
}

void AudioWaveFormVisualization::DrawWaveFormMinAndMaxValues(std::span<const float> samples) {
    if (samples.empty() || !texture.IsInitialized()) {
        return;
    }
    texture.ClearTexture();
    CalculateMinAndMaxValues(samples);
    DrawMinAndMaxValuesToTexture();
}

std::pair<float, float> AudioWaveFormVisualization::FindMinAndMaxValues(std::span<const float> samples, int offset,
                                                                        int length) {
    float min = std::numeric_limits<float>::max();
    // The negated maximum is needed because min() of a float type is the smallest positive value,
    // which would be wrong for a signal that is negative throughout.
    float max = -std::numeric_limits<float>::max();
    if (length <= 0 || offset < 0) {
        return {min, max};
    }
    const std::size_t end =
        std::min(samples.size(), static_cast<std::size_t>(offset) + static_cast<std::size_t>(length));
    for (std::size_t i = static_cast<std::size_t>(offset); i < end; ++i) {
        min = std::min(min, samples[i]);
        max = std::max(max, samples[i]);
    }
    return {min, max};
}

void AudioWaveFormVisualization::CalculateMinAndMaxValues(std::span<const float> samples) {
    const int width = texture.TextureWidth();
    minAndMaxValues.clear();
    if (width < 1) {
        return;
    }
    // Integer division: 1000 samples on 300 columns give 3 per column, so 900 are used. With fewer
    // samples than columns the length is 0 and every column gets the empty pair.
    const int length = static_cast<int>(samples.size() / static_cast<std::size_t>(width));
    int offset = 0;
    for (int i = 0; i < width; ++i) {
        minAndMaxValues.push_back(FindMinAndMaxValues(samples, offset, length));
        offset += length;
    }
}

void AudioWaveFormVisualization::DrawMinAndMaxValuesToTexture() {
    const float height = static_cast<float>(texture.TextureHeight());
    for (std::size_t i = 0; i < minAndMaxValues.size(); ++i) {
        // Maps samples from -1..1 to 0..height: at a height of 100, bounds of -0.5 and 0.5 become
        // 25 and 75.
        const auto [min, max] = minAndMaxValues[i];
        // A column without samples has bounds of the largest float: its bar is empty, not undefined.
        const int low = NumberUtils::TruncateToInt((min + 1.0f) * height * 0.5f);
        const int high = NumberUtils::TruncateToInt((max + 1.0f) * height * 0.5f);
        texture.DrawColumn(static_cast<int>(i), low, high, WaveformColor);
    }
    texture.ApplyTexture();
}

}  // namespace vocarix
