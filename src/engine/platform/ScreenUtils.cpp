/*
 * Answers questions about the current screen from Qt's screen data. Pixel size, refresh rate and
 * physical diagonal are read anew on each call, so they follow the window when it moves to another
 * screen.
 */
#include "engine/platform/ScreenUtils.h"

#include "engine/core/Engine.h"
#include "engine/ui/PanelHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace vocarix {

namespace {

constexpr double LargeScreenDiagonalInInches = 10.0;

QScreen* CurrentScreen() {
    if (QWidget* window = Engine::GetMainWindow(); window != nullptr && window->screen() != nullptr) {
        return window->screen();
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

ScreenResolution ScreenUtils::GetScreenResolution() {
    const QScreen* screen = CurrentScreen();
    if (screen == nullptr) {
        return {};
    }
    // Qt gives the size in device-independent units: 1920 x 1080 at a ratio of 2 becomes 3840 x
    // 2160 pixels. A refresh rate of 59.94 is rounded to 60.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    return {pixels.width(), pixels.height(), static_cast<int>(std::lround(screen->refreshRate()))};
}

QSizeF ScreenUtils::GetScreenSizeInPanelCoordinates(const PanelHelper& panelHelper) {
    return panelHelper.GetScreenSizeInPanelCoordinates();
}

double ScreenUtils::GetPhysicalDiagonalScreenSizeInInches() {
    const QScreen* screen = CurrentScreen();
    if (screen == nullptr || screen->physicalDotsPerInch() <= 0) {
        return 0;
    }
    const QSize size = screen->size();
    // For example, 1920 x 1080 at 96 dots per inch has a diagonal of about 2203 dots, or 22.9
    // inches.
    return std::hypot(size.width(), size.height()) / screen->physicalDotsPerInch();
}

bool ScreenUtils::IsLargeScreen() {
    // Exactly 10 inches is not large, and an unknown size, reported as 0, counts as small.
    return GetPhysicalDiagonalScreenSizeInInches() > LargeScreenDiagonalInInches;
}

}  // namespace vocarix
