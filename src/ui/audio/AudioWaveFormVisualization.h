#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/util/FloatColor.h"
#include "ui/texture/DynamicTexture.h"

class QWidget;

namespace vocarix {

// Draws a microphone signal into a texture behind a layout element: one column per screen pixel,
// each a vertical bar from the smallest to the largest sample of its share of the buffer. The texture
// and the per-column bounds are allocated when the size is set, never per drawing.
class AudioWaveFormVisualization {
public:
    // The element must have a size (see DynamicTexture).
    explicit AudioWaveFormVisualization(QWidget& element);

    FloatColor WaveformColor{1, 1, 1, 1};

    // Nothing when the samples are empty or the texture is not initialized; otherwise clears the
    // texture and draws the bounds of every column, then shows the result.
    void DrawWaveFormMinAndMaxValues(std::span<const float> samples);

    // Gives the texture a new size (when the element's size changed); allocates once.
    void Resize(int textureWidth, int textureHeight);

    // The smallest and largest of at most `length` samples from `offset` on, not past the end; for a
    // length of 0 or less the pair (largest float, -largest float).
    static std::pair<float, float> FindMinAndMaxValues(std::span<const float> samples, int offset, int length);
    // One pair per texture column: the bounds of samples.size() / width samples each, in order; the
    // samples beyond width * that count are left out.
    void CalculateMinAndMaxValues(std::span<const float> samples);
    const std::vector<std::pair<float, float>>& GetMinAndMaxValues() const { return minAndMaxValues; }

    DynamicTexture& GetTexture() { return texture; }
    void Destroy() { texture.Destroy(); }

private:
    void DrawMinAndMaxValuesToTexture();

    DynamicTexture texture;
    std::vector<std::pair<float, float>> minAndMaxValues;
};

}  // namespace vocarix
