/*
 * Checks the waveform display in two layers: how samples are reduced to a smallest and largest
 * value per pixel column, and how the texture beneath draws, clips and follows its widget. The
 * fixture supplies one hidden widget, whose size fixes the number of columns and rows, and reads
 * drawn pixels back by exact colour. Rows count from the bottom in texture coordinates, while the
 * underlying image counts from the top.
 */
#include "ui/audio/AudioWaveFormVisualization.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

using namespace vocarix;

namespace {

constexpr FloatColor White{1, 1, 1, 1};
constexpr FloatColor Transparent{0, 0, 0, 0};

// An element of the given size, not shown: its content area is its size.
class WaveFormTest : public ::testing::Test {
protected:
    // The same widget is resized for each call, so set the size before building what is to be
    // drawn on it.
    QWidget& Element(int width, int height) {
        element.resize(width, height);
        return element;
    }
    // The rows of column x that are drawn, from the bottom.
    static std::vector<int> DrawnRows(const DynamicTexture& texture, int x) {
        std::vector<int> rows;
        for (int y = 0; y < texture.TextureHeight(); ++y) {
            if (texture.GetPixel(x, y) == White) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    // The end is left out, as in the drawn bars, so equal ends give no rows.
    static std::vector<int> Range(int from, int toExclusive) {
        std::vector<int> rows;
        for (int y = from; y < toExclusive; ++y) {
            rows.push_back(y);
        }
        return rows;
    }

    QWidget element;
};

}  // namespace

TEST_F(WaveFormTest, AnElementWithoutSizeCannotCarryATexture) {
    // A width of zero is enough for the constructor to throw; the height is valid here.
    element.resize(0, 40);
    EXPECT_THROW(AudioWaveFormVisualization visualization(element), std::runtime_error);
}

TEST_F(WaveFormTest, ColumnsShareTheBufferEquallyAndLeaveTheRestOut) {
    struct Row {
        int sampleCount;
        int width;
        int samplesPerColumn;
    };
    // 44100 / 300 is exactly 147. 44100 / 400 is 110.25, cut to 110, which leaves the last 100
    // samples unused. 100 / 300 gives 0, so no column gets a sample.
    for (const Row& row : {Row{44100, 300, 147}, Row{44100, 400, 110}, Row{100, 300, 0}}) {
        SCOPED_TRACE(row.width);
        AudioWaveFormVisualization visualization(Element(row.width, 10));
        // Sample i holds i, so a column's bounds tell which samples it took.
        std::vector<float> samples(static_cast<std::size_t>(row.sampleCount));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<float>(i);
        }
        visualization.CalculateMinAndMaxValues(samples);
        const auto& bounds = visualization.GetMinAndMaxValues();
        ASSERT_EQ(static_cast<int>(bounds.size()), row.width);
        if (row.samplesPerColumn == 0) {
            // A column without samples keeps the starting bounds of the search, with the smallest
            // above the largest.
            EXPECT_EQ(bounds[0].first, std::numeric_limits<float>::max());
            EXPECT_EQ(bounds[0].second, -std::numeric_limits<float>::max());
            continue;
        }
        EXPECT_EQ(bounds[0], std::make_pair(0.0f, static_cast<float>(row.samplesPerColumn - 1)));
        // For 400 columns this is 400 * 110 - 1 = 43999. Floats hold whole numbers of this size
        // exactly, so equality is a fair test.
        const float lastUsed = static_cast<float>(row.width * row.samplesPerColumn - 1);
        EXPECT_EQ(bounds.back().second, lastUsed);
    }
}

TEST_F(WaveFormTest, BarsRunFromTheSmallestToTheLargestSampleCountedFromTheBottom) {
    AudioWaveFormVisualization visualization(Element(4, 100));
    // Column 0 silent, 1 between -0.5 and 0.5, 2 the full range, 3 beyond it after amplification.
    const std::vector<float> samples = {0.0f, 0.0f, -0.5f, 0.5f, -1.0f, 1.0f, -3.0f, 0.25f};
    visualization.DrawWaveFormMinAndMaxValues(samples);
    DynamicTexture& texture = visualization.GetTexture();

    EXPECT_TRUE(DrawnRows(texture, 0).empty()) << "low = high = 50";
    EXPECT_EQ(DrawnRows(texture, 1), Range(25, 75));
    EXPECT_EQ(DrawnRows(texture, 2), Range(0, 100)) << "+1 maps to the row just above the top";
    // -3 lies below the texture and is held at row 0; 0.25 gives 62.5, cut to 62.
    EXPECT_EQ(DrawnRows(texture, 3), Range(0, 62));
    // The image stores the top row first: the bottom row of the texture is its last line.
    EXPECT_EQ(texture.GetImage().pixel(1, 99 - 25), qRgba(255, 255, 255, 255));

    // The next drawing starts from a cleared texture.
    visualization.DrawWaveFormMinAndMaxValues(std::vector<float>(8, 0.0f));
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(DrawnRows(texture, x).empty()) << x;
    }
}

TEST_F(WaveFormTest, NothingIsDrawnWithoutSamplesOrWithoutTexture) {
    AudioWaveFormVisualization visualization(Element(2, 10));
    const std::vector<float> fullRange = {-1.0f, 1.0f, -1.0f, 1.0f};
    visualization.DrawWaveFormMinAndMaxValues(fullRange);
    ASSERT_EQ(DrawnRows(visualization.GetTexture(), 0).size(), 10u);

    // An empty buffer leaves the picture alone: the ten rows drawn before are still there.
    visualization.DrawWaveFormMinAndMaxValues({});
    EXPECT_EQ(DrawnRows(visualization.GetTexture(), 0).size(), 10u);

    visualization.Destroy();
    // Drawing after Destroy must neither fail nor create the texture anew.
    visualization.DrawWaveFormMinAndMaxValues(fullRange);
    EXPECT_FALSE(visualization.GetTexture().IsInitialized());
}

TEST_F(WaveFormTest, FindMinAndMaxValuesStopsAtTheEndOfTheBuffer) {
    const std::vector<float> samples = {0.3f, -0.2f, 0.9f, -0.7f};
    EXPECT_EQ(AudioWaveFormVisualization::FindMinAndMaxValues(samples, 1, 2), std::make_pair(-0.2f, 0.9f));
    // The requested length of 100 is cut to the two samples that remain after index 2.
    EXPECT_EQ(AudioWaveFormVisualization::FindMinAndMaxValues(samples, 2, 100), std::make_pair(-0.7f, 0.9f));
    EXPECT_EQ(AudioWaveFormVisualization::FindMinAndMaxValues(samples, 0, 0),
              std::make_pair(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()));
}

TEST_F(WaveFormTest, TextureDrawingPrimitives) {
    DynamicTexture texture(Element(8, 6));
    const FloatColor red{1, 0, 0, 1};

    // Starting at 1, a width of 2 covers columns 1 and 2, and a height of 3 covers rows 1 to 3.
    texture.DrawRectByWidthAndHeight(1, 1, 2, 3, red);
    EXPECT_EQ(texture.GetPixel(1, 1), red);
    EXPECT_EQ(texture.GetPixel(2, 3), red);
    EXPECT_EQ(texture.GetPixel(3, 1), Transparent) << "xEnd is excluded";
    EXPECT_EQ(texture.GetPixel(1, 4), Transparent) << "yEnd is excluded";

    texture.ClearTexture();
    texture.DrawLine(0, 0, 7, 3, White);
    // The whole texture is counted, so a stray pixel away from the line would fail the test too.
    int drawn = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 6; ++y) {
            drawn += texture.GetPixel(x, y) == White ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 8) << "one pixel per column of a flat line";
    EXPECT_EQ(texture.GetPixel(0, 0), White);
    EXPECT_EQ(texture.GetPixel(7, 3), White);

    texture.ClearTexture();
    // This overload smooths its edges: coverage is 0.5 minus the distance plus half the thickness,
    // kept between 0 and 1. Distance 0 gives 1, and distance 2 gives -1, hence nothing.
    texture.DrawLine(0.0f, 2.0f, 7.0f, 2.0f, 1.0f, White);
    EXPECT_EQ(texture.GetPixel(3, 2), White) << "on the segment: full coverage";
    EXPECT_EQ(texture.GetPixel(3, 4), Transparent) << "farther than half the thickness and a half";
    const FloatColor edge = texture.GetPixel(3, 3);
    EXPECT_NEAR(edge.a, 0.0f, 0.01f) << "distance 1: coverage 0.5 - 1 + 0.5";

    // The first point is 4 above the segment, less the radius of 1. The second lies past the end
    // at (6, 0), 3 across and 4 up, which makes 5.
    EXPECT_FLOAT_EQ(DynamicTexture::CapsuleSdf(3, 4, 0, 0, 6, 0, 1), 3.0f);
    EXPECT_FLOAT_EQ(DynamicTexture::CapsuleSdf(9, 4, 0, 0, 6, 0, 0), 5.0f);
    // Alpha is blended like the colours: a quarter of the way from 0 to 1 in each channel.
    EXPECT_EQ(DynamicTexture::AlphaBlend(FloatColor{0, 0, 0, 0}, FloatColor{1, 1, 1, 1}, 0.25f),
              (FloatColor{0.25f, 0.25f, 0.25f, 0.25f}));

    // Drawing beyond the edges changes nothing and does not fail.
    texture.ClearTexture();
    texture.SetPixel(-1, 0, White);
    texture.SetPixel(8, 6, White);
    // The right edge at column 0 is excluded, so this rectangle lies wholly outside although it
    // touches the corner.
    texture.DrawRectByCorners(-5, -5, 0, 20, White);
    EXPECT_EQ(texture.GetPixel(0, 0), Transparent);
}

TEST_F(WaveFormTest, TheTextureIsShownOverTheElementAndGoesWithIt) {
    // Created on the heap because the test deletes it while the texture still exists.
    auto* parent = new QWidget();
    parent->resize(20, 10);
    // Qt delivers resize events at once only to a visible widget; for a hidden one they wait until
    // it is shown, and the layer would not follow in time.
    parent->show();
    {
        DynamicTexture texture(*parent);
        auto* layer = parent->findChild<QWidget*>("dynamicTextureLayer");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->geometry(), parent->contentsRect());
        parent->resize(30, 12);
        EXPECT_EQ(layer->geometry(), parent->contentsRect());
        // Deletes the layer too, as it is a child of this widget. The texture's destructor runs
        // only afterwards, at the end of the block.
        delete parent;
        // The texture outlives its element safely.
        texture.SetPixel(1, 1, White);
        texture.ApplyTexture();
    }
}
