#pragma once

#include <cstdint>

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include "engine/ui/PanelSettings.h"

class QWidget;

namespace vocarix {

class LayoutDocument;

// Converts between screen and layout coordinates of one layout panel (the root element of a
// layout document).
//
// Screen coordinates are device pixels of the window that shows the panel, y growing upwards from
// its bottom edge. Layout coordinates are Qt's logical pixels relative to the panel's top-left
// corner, y growing downwards. ScreenToPanel only scales and shifts, it does not flip y (callers
// that want y from the top flip it themselves, see InputUtils); PanelToScreen takes y from the top
// and gives screen y from the bottom.
class PanelHelper {
public:
    explicit PanelHelper(LayoutDocument& document);
    PanelHelper(QWidget& panel, PanelSettings panelSettings);

    QPointF ScreenToPanel(QPointF screenPosition) const;
    QPointF PanelToScreen(QPointF panelPosition);
    QRectF PanelToScreen(QRectF panelRect);
    QPointF GetScalingRatio();
    // 0.5 for constant pixel size and constant physical size; the match weight for scale with screen size.
    float GetScaleWeight() const;

    // The size of the window in device pixels, and in layout coordinates.
    QSizeF GetScreenSizeInPixels() const;
    QSizeF GetScreenSizeInPanelCoordinates() const;
    // The element's rectangle in layout coordinates (its border box), and its content rectangle
    // (without margins and frame).
    QRectF GetWorldBound(const QWidget& element) const;
    QRectF GetContentRect(const QWidget& element) const;

    QWidget* GetPanel() const { return panel; }

private:
    void UpdateCacheIfNewFrame();
    void UpdateCache();
    double DevicePixelRatio() const;
    QWidget* ScreenWidget() const;

    QPointer<QWidget> panel;
    PanelSettings panelSettings;
    std::int64_t cacheFrame = -1;
    double screenHeight = 0.0;
    QPointF panelScreenMin;
    QPointF scalingRatio{1.0, 1.0};
};

}  // namespace vocarix
