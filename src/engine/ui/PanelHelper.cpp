/*
 * Converts between the window's device pixels and the panel's logical coordinates, using the
 * device pixel ratio and the panel's place in its window. ScreenToPanel and the bounds read the
 * live geometry on each call, while PanelToScreen and GetScalingRatio use values cached per frame,
 * themselves derived through ScreenToPanel. The panel is held by a QPointer that becomes null when
 * the widget is deleted, so the geometry methods carry a fallback for that case.
 */
#include "engine/ui/PanelHelper.h"

#include <QWidget>
#include <cmath>
#include <stdexcept>

#include "core/util/FrameClock.h"
#include "engine/ui/LayoutDocument.h"

namespace vocarix {

PanelHelper::PanelHelper(LayoutDocument& document)
    : PanelHelper(document.GetRootElement(), document.GetPanelSettings()) {}

PanelHelper::PanelHelper(QWidget& panel, PanelSettings panelSettings) : panel(&panel), panelSettings(panelSettings) {}

QWidget* PanelHelper::ScreenWidget() const {
    return panel != nullptr ? panel->window() : nullptr;
}

double PanelHelper::DevicePixelRatio() const {
    QWidget* screen = ScreenWidget();
    return screen != nullptr ? screen->devicePixelRatioF() : 1.0;
}

QSizeF PanelHelper::GetScreenSizeInPixels() const {
    QWidget* screen = ScreenWidget();
    // A default QSizeF is Qt's invalid size, -1 by -1, not 0 by 0.
    if (screen == nullptr) {
        return {};
    }
    const double ratio = DevicePixelRatio();
    return {screen->width() * ratio, screen->height() * ratio};
}

// With a ratio of 2 and the panel at (10, 20) in its window, screen (200, 100) becomes (100, 50) -
// (10, 20) = (90, 30).
QPointF PanelHelper::ScreenToPanel(QPointF screenPosition) const {
    QWidget* screen = ScreenWidget();
    if (screen == nullptr) {
        return screenPosition;
    }
    const QPointF panelOffset = panel->mapTo(screen, QPointF(0.0, 0.0));
    return screenPosition / DevicePixelRatio() - panelOffset;
}

// Converts the window's bottom-right corner, so the panel's offset is subtracted: a window 800
// logical pixels wide with the panel at x = 10 gives 790, the window's right edge as seen from the
// panel.
QSizeF PanelHelper::GetScreenSizeInPanelCoordinates() const {
    const QSizeF pixels = GetScreenSizeInPixels();
    const QPointF size = ScreenToPanel(QPointF(pixels.width(), pixels.height()));
    return {size.x(), size.y()};
}

// Geometry changes within a frame reach the cached values only in the next one. The initial
// cacheFrame of -1 makes the first call fill the cache.
void PanelHelper::UpdateCacheIfNewFrame() {
    if (cacheFrame != FrameClock::GetFrameCount()) {
        UpdateCache();
    }
}

void PanelHelper::UpdateCache() {
    cacheFrame = FrameClock::GetFrameCount();
    panelScreenMin = ScreenToPanel(QPointF(0.0, 0.0));
    const QSizeF pixels = GetScreenSizeInPixels();
    screenHeight = pixels.height();
    // Subtracting the two converted corners cancels the panel's offset and leaves the window's
    // logical size. The checks below avoid dividing by zero for a window without width or height.
    const QPointF panelSize = ScreenToPanel(QPointF(pixels.width(), pixels.height())) - panelScreenMin;
    scalingRatio = QPointF(panelSize.x() != 0.0 ? pixels.width() / panelSize.x() : 1.0,
                           panelSize.y() != 0.0 ? pixels.height() / panelSize.y() : 1.0);
}

// With a ratio of 2, the panel at (10, 20) and a window 600 device pixels high, panel (90, 30)
// gives x = (90 + 10) * 2 = 200 and y = 600 - (30 + 20) * 2 = 500.
QPointF PanelHelper::PanelToScreen(QPointF panelPosition) {
    UpdateCacheIfNewFrame();
    return {(panelPosition.x() - panelScreenMin.x()) * scalingRatio.x(),
            screenHeight - (panelPosition.y() - panelScreenMin.y()) * scalingRatio.y()};
}

QRectF PanelHelper::PanelToScreen(QRectF panelRect) {
    const QPointF a = PanelToScreen(panelRect.topLeft());
    const QPointF b = PanelToScreen(panelRect.topLeft() + QPointF(panelRect.width(), panelRect.height()));
    // The y flip gives the panel's top edge the larger screen y, so the corners are sorted again;
    // the result's y is the lower edge on screen.
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y())};
}

QPointF PanelHelper::GetScalingRatio() {
    UpdateCacheIfNewFrame();
    return scalingRatio;
}

float PanelHelper::GetScaleWeight() const {
    switch (panelSettings.scaleMode) {
        case EPanelScaleMode::ConstantPixelSize:
        case EPanelScaleMode::ConstantPhysicalSize:
            return 0.5f;
        case EPanelScaleMode::ScaleWithScreenSize:
            return panelSettings.match;
    }
    throw std::out_of_range("Unknown panel scale mode");
}

QRectF PanelHelper::GetWorldBound(const QWidget& element) const {
    if (panel == nullptr) {
        return {QPointF(0.0, 0.0), QSizeF(element.size())};
    }
    // Through global coordinates: the element need not lie inside the panel.
    const QPointF topLeft = panel->mapFromGlobal(element.mapToGlobal(QPointF(0.0, 0.0)));
    return {topLeft, QSizeF(element.size())};
}

QRectF PanelHelper::GetContentRect(const QWidget& element) const {
    const QRect contents = element.contentsRect();
    // contentsRect is relative to the element's own corner, hence the shift by its position in the
    // panel.
    return QRectF(GetWorldBound(element).topLeft() + QPointF(contents.topLeft()), QSizeF(contents.size()));
}

}  // namespace vocarix
