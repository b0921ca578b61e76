#pragma once

#include <QSizeF>

#include "core/util/ScreenResolution.h"

namespace vocarix {

class PanelHelper;

// The screen the app is shown on (the main window's screen, else the primary one).
class ScreenUtils {
public:
    // Width and height in pixels and the refresh rate of the current mode; all 0 without a screen.
    static ScreenResolution GetScreenResolution();
    // The size of the screen the layout is shown on (the window on a desktop) in the coordinates of
    // the panel of the given helper.
    static QSizeF GetScreenSizeInPanelCoordinates(const PanelHelper& panelHelper);
    // √(width² + height²) / the screen's physical dots per inch; 0 when the screen reports none.
    static double GetPhysicalDiagonalScreenSizeInInches();
    // More than 10 inches across.
    static bool IsLargeScreen();
    static bool IsSmallScreen() { return !IsLargeScreen(); }
};

}  // namespace vocarix
