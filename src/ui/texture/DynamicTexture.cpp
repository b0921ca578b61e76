/*
 * Draws into a QImage in memory and shows it through a child widget laid over the element. Init
 * replaces the surface, while drawing calls create one only if none exists; both paths go through
 * CreateTexture, which builds the image, its cleared copy and the layer. Drawing then writes to
 * the image, and ApplyTexture schedules a repaint of the layer. The layer refers to the image
 * member itself, so it sees new pixels without a hand-over but has to be deleted before that
 * member goes.
 */
#include "ui/texture/DynamicTexture.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "core/util/ColorExtensions.h"

namespace vocarix {

// Paints the texture's pixels over the element's content area and follows the element's size.
class TextureLayer : public QWidget {
public:
    // Lets mouse events through to the element and lowers itself beneath the element's other
    // children, so they stay visible and usable. The explicit show is needed because a child added
    // to an already visible parent starts hidden.
    TextureLayer(QWidget& element, const QImage& image) : QWidget(&element), image(image) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName("dynamicTextureLayer");
        element.installEventFilter(this);
        setGeometry(element.contentsRect());
        lower();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
            setGeometry(parentWidget()->contentsRect());
        }
        // False lets the element go on to handle the event itself.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        if (image.isNull()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The image keeps its pixel count when the element is resized and is stretched to the new
        // rect. With smoothing off, pixels are repeated or dropped instead of mixed.
        painter.drawImage(rect(), image);
    }

private:
    const QImage& image;
};

namespace {

unsigned int ToRgba(FloatColor color) {
    const Color32 c = ColorExtensions::ToColor32(color);
    return qRgba(c.r, c.g, c.b, c.a);
}

FloatColor ToFloatColor(QRgb rgba) {
    return ColorExtensions::ToFloatColor(
        Color32{static_cast<std::uint8_t>(qRed(rgba)), static_cast<std::uint8_t>(qGreen(rgba)),
                static_cast<std::uint8_t>(qBlue(rgba)), static_cast<std::uint8_t>(qAlpha(rgba))});
}

}  // namespace

QSize DynamicTexture::ScreenPixelSize(const QWidget& element) {
    const QSize size = element.contentsRect().size();
    const double ratio = element.devicePixelRatioF();
    // For example, a content width of 101 at a ratio of 1.5 gives 151.5, cut to 151 pixels.
    return QSize(static_cast<int>(size.width() * ratio), static_cast<int>(size.height() * ratio));
}

DynamicTexture::DynamicTexture(QWidget& element) : element(&element) {
    if (element.width() <= 0 || element.height() <= 0) {
        throw std::runtime_error("The element '" + element.objectName().toStdString() +
                                 "' has no size yet. Set up the texture once the element reports its geometry.");
    }
    const QSize size = ScreenPixelSize(element);
    Init(size.width(), size.height());
}

DynamicTexture::~DynamicTexture() {
    Destroy();
}

void DynamicTexture::Init(int width, int height) {
    // Needed first, because CreateTexture returns early while an image exists and would keep the
    // old size.
    Destroy();
    textureWidth = width;
    textureHeight = height;
    CreateTexture();
}

void DynamicTexture::CreateTexture() {
    if (IsInitialized()) {
        return;
    }
    if (textureWidth <= 0 || textureHeight <= 0) {
        throw std::runtime_error("The texture has no size. Call Init first with the size of an element that has one.");
    }
    blank = QImage(textureWidth, textureHeight, QImage::Format_ARGB32);
    blank.fill(QColor::fromRgba(ToRgba(backgroundColor)));
    // A separate pixel buffer, so drawing leaves the cleared copy as it was.
    image = blank.copy();
    if (element != nullptr) {
        image.setDevicePixelRatio(element->devicePixelRatioF());
        layer = new TextureLayer(*element, image);
    }
    // ApplyTexture calls CreateTexture again, which returns at once because the image is set by
    // now.
    ApplyTexture();
}

void DynamicTexture::Destroy() {
    // The layer goes before the image it refers to. If the element has already deleted its child
    // layer, the QPointer is null and the delete does nothing.
    delete layer.data();
    layer = nullptr;
    image = QImage();
    blank = QImage();
}

void DynamicTexture::ClearTexture() {
    CreateTexture();
    // Both images have the same size and format, so their bytes line up. bits() first detaches
    // from any copy taken through GetImage, which keeps its old pixels.
    std::memcpy(image.bits(), blank.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
}

void DynamicTexture::ApplyTexture() {
    CreateTexture();
    if (layer != nullptr) {
        layer->update();
    }
}

void DynamicTexture::WritePixel(int x, int y, unsigned int rgba) {
    reinterpret_cast<QRgb*>(image.scanLine(textureHeight - 1 - y))[x] = rgba;
}

void DynamicTexture::SetPixel(int x, int y, FloatColor color) {
    CreateTexture();
    if (Contains(x, y)) {
        WritePixel(x, y, ToRgba(color));
    }
}

FloatColor DynamicTexture::GetPixel(int x, int y) const {
    if (!IsInitialized() || !Contains(x, y)) {
        return FloatColor{0, 0, 0, 0};
    }
    return ToFloatColor(reinterpret_cast<const QRgb*>(image.constScanLine(textureHeight - 1 - y))[x]);
}

void DynamicTexture::DrawColumn(int x, int yStart, int yEnd, FloatColor color) {
    CreateTexture();
    if (x < 0 || x >= textureWidth) {
        return;
    }
    const unsigned int rgba = ToRgba(color);
    // Clamping first keeps the loop free of checks: rows -5 to 3 become 0, 1 and 2, and an end at
    // or below the start writes nothing.
    const int from = std::max(yStart, 0);
    const int to = std::min(yEnd, textureHeight);
    for (int y = from; y < to; ++y) {
        WritePixel(x, y, rgba);
    }
}

void DynamicTexture::DrawRectByCorners(int xStart, int yStart, int xEnd, int yEnd, FloatColor color) {
    for (int x = std::max(xStart, 0); x < std::min(xEnd, textureWidth); ++x) {
        DrawColumn(x, yStart, yEnd, color);
    }
}

void DynamicTexture::DrawRectByWidthAndHeight(int xStart, int yStart, int width, int height, FloatColor color) {
    DrawRectByCorners(xStart, yStart, xStart + width, yStart + height, color);
}

void DynamicTexture::DrawLine(int ax, int ay, int bx, int by, FloatColor color) {
    CreateTexture();
    const unsigned int rgba = ToRgba(color);
    const int dx = std::abs(bx - ax);
    // Kept negative so that one error term serves both axes. From (0,0) to (3,1), dx = 3, dy = -1
    // and error starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1).
    const int dy = -std::abs(by - ay);
    const int stepX = ax < bx ? 1 : -1;
    const int stepY = ay < by ? 1 : -1;
    int error = dx + dy;
    int x = ax;
    int y = ay;
    while (true) {
        if (Contains(x, y)) {
            WritePixel(x, y, rgba);
        }
        if (x == bx && y == by) {
            break;
        }
        // Taken once before both tests, so a diagonal step decides x and y from the same error.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void DynamicTexture::DrawLine(float ax, float ay, float bx, float by, float thickness, FloatColor color) {
    CreateTexture();
    const float halfThickness = thickness * 0.5f;
    // The bounding box of the thick line, cut to the surface. This cut is what allows WritePixel
    // below without a check.
    const int xMin = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - halfThickness)));
    const int xMax = std::min(textureWidth - 1, static_cast<int>(std::ceil(std::max(ax, bx) + halfThickness)));
    const int yMin = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - halfThickness)));
    const int yMax = std::min(textureHeight - 1, static_cast<int>(std::ceil(std::max(ay, by) + halfThickness)));
    for (int x = xMin; x <= xMax; ++x) {
        for (int y = yMin; y <= yMax; ++y) {
            const float distance = CapsuleSdf(static_cast<float>(x), static_cast<float>(y), ax, ay, bx, by, 0.0f);
            // Fades over one pixel around the edge: for thickness 3, a distance of 1 gives 1, 1.5
            // gives 0.5 and 2 gives 0.
            const float coverage = std::clamp(halfThickness - distance + 0.5f, 0.0f, 1.0f);
            if (coverage > 0.0f) {
                WritePixel(x, y, ToRgba(AlphaBlend(GetPixel(x, y), color, coverage)));
            }
        }
    }
}

float DynamicTexture::CapsuleSdf(float px, float py, float ax, float ay, float bx, float by, float r) {
    const float pax = px - ax;
    const float pay = py - ay;
    const float bax = bx - ax;
    const float bay = by - ay;
    const float lengthSquared = bax * bax + bay * bay;
    // Position of the nearest point along the segment, held between its ends. For (0,0)-(10,0) and
    // the point (13,4), 1.3 becomes 1 and the distance is 5. A segment of no length uses its start
    // point, which avoids a division by zero.
    const float h = lengthSquared > 0.0f ? std::clamp((pax * bax + pay * bay) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const float dx = pax - bax * h;
    const float dy = pay - bay * h;
    return std::sqrt(dx * dx + dy * dy) - r;
}

FloatColor DynamicTexture::AlphaBlend(FloatColor currentColor, FloatColor targetColor, float alpha) {
    const float keep = 1.0f - alpha;
    return FloatColor{targetColor.r * alpha + currentColor.r * keep, targetColor.g * alpha + currentColor.g * keep,
                      targetColor.b * alpha + currentColor.b * keep, targetColor.a * alpha + currentColor.a * keep};
}

}  // namespace vocarix
