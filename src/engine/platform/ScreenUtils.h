#pragma once

#include <QSizeF>

#include "core/util/ScreenResolution.h"

class QWidget;

namespace vocarix {

// The screen the app is shown on (the main window's screen, else the primary one).
class ScreenUtils {
public:
    // Width and height in pixels and the refresh rate of the current mode; all 0 without a screen.
    static ScreenResolution GetScreenResolution();
    // The screen's width and height in pixels in the coordinates of the layout panel: the panel's
    // units are device-independent pixels.
    static QSizeF GetScreenSizeInPanelCoordinates(const QWidget& panel);
    // √(width² + height²) / the screen's physical dots per inch; 0 when the screen reports none.
    static double GetPhysicalDiagonalScreenSizeInInches();
    // More than 10 inches across.
    static bool IsLargeScreen();
    static bool IsSmallScreen() { return !IsLargeScreen(); }
};

}  // namespace vocarix
