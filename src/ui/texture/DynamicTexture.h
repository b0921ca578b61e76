#pragma once

#include <QImage>
#include <QPointer>

#include "core/util/FloatColor.h"

class QWidget;

namespace vocarix {

class TextureLayer;

// A pixel surface of a layout element's on-screen size, shown as the element's background image:
// it covers the element's content area above its styled background. Pixel coordinates: x is the
// column from the left edge, y the row counted from the bottom edge. Drawing changes the pixels;
// ApplyTexture shows them. The surface goes with the element when the element is destroyed.
// Main thread only.
class DynamicTexture {
public:
    // Sized to the element's content area in screen pixels. Throws std::runtime_error when the element
    // has no size yet: set the texture up once the element reports its geometry.
    explicit DynamicTexture(QWidget& element);
    ~DynamicTexture();
    DynamicTexture(const DynamicTexture&) = delete;
    DynamicTexture& operator=(const DynamicTexture&) = delete;

    // The element's content area in screen pixels (device pixels), truncated.
    static QSize ScreenPixelSize(const QWidget& element);

    // Destroys any surface, sets the size and creates a new one.
    void Init(int textureWidth, int textureHeight);
    // Nothing when a surface exists; otherwise one of the set size, cleared and shown. Throws
    // std::runtime_error when no size is set (call Init first with a size).
    void CreateTexture();
    void Destroy();
    bool IsInitialized() const { return !image.isNull(); }

    int TextureWidth() const { return textureWidth; }
    int TextureHeight() const { return textureHeight; }
    // The colour of a cleared surface (transparent by default); used by the next CreateTexture.
    void SetBackgroundColor(FloatColor color) { backgroundColor = color; }

    // Each of these first makes sure the surface exists (CreateTexture). Pixels outside the surface
    // are left alone.
    void ClearTexture();
    void ApplyTexture();
    void SetPixel(int x, int y, FloatColor color);
    // Sets the rows yStart <= y < yEnd of column x (cut to the surface).
    void DrawColumn(int x, int yStart, int yEnd, FloatColor color);
    void DrawRectByCorners(int xStart, int yStart, int xEnd, int yEnd, FloatColor color);
    void DrawRectByWidthAndHeight(int xStart, int yStart, int width, int height, FloatColor color);
    // One pixel wide, Bresenham, both end points included.
    void DrawLine(int ax, int ay, int bx, int by, FloatColor color);
    // Anti-aliased: each pixel near the segment is blended toward the colour by its coverage.
    void DrawLine(float ax, float ay, float bx, float by, float thickness, FloatColor color);

    // The colour of a pixel (transparent outside the surface).
    FloatColor GetPixel(int x, int y) const;
    // The pixels as shown; top row first, as images are stored.
    const QImage& GetImage() const { return image; }

    // Distance of the point (px, py) to the segment a-b, minus r.
    static float CapsuleSdf(float px, float py, float ax, float ay, float bx, float by, float r);
    // target * alpha + current * (1 - alpha), per channel, alpha included.
    static FloatColor AlphaBlend(FloatColor currentColor, FloatColor targetColor, float alpha);

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < textureWidth && y < textureHeight; }
    void WritePixel(int x, int y, unsigned int rgba);

    QPointer<QWidget> element;
    QPointer<TextureLayer> layer;
    int textureWidth = -1;
    int textureHeight = -1;
    FloatColor backgroundColor{0, 0, 0, 0};
    QImage image;
    // The cleared surface, copied over the pixels by ClearTexture.
    QImage blank;
};

}  // namespace vocarix
