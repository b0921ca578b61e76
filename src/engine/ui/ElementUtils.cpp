/*
 * Measures how far an element reaches past the window in panel coordinates and shifts the offsets
 * stored by ElementStyle to bring it back.
 */
#include "engine/ui/ElementUtils.h"

#include <QWidget>
#include <cmath>

#include "engine/ui/ElementStyle.h"
#include "engine/ui/PanelHelper.h"

namespace vocarix {

namespace {

// The result is signed: positive past the far edge, negative before the near one. For a screen
// size of 800, the range 750 to 850 gives 50 and -30 to 70 gives -30. The far edge is tested
// first, which decides the case where both are crossed.
double Overflow(double min, double max, double screenSize) {
    if (max - screenSize > 0.0) {
        return max - screenSize;
    }
    if (min < 0.0) {
        return min;
    }
    return 0.0;
}

}  // namespace

void ElementUtils::MoveElementFullyInsideScreen(QWidget& element, const PanelHelper& panelHelper) {
    const QSizeF screen = panelHelper.GetScreenSizeInPanelCoordinates();
    const QRectF bound = panelHelper.GetWorldBound(element);
    const double overflowX = Overflow(bound.left(), bound.right(), screen.width());
    const double overflowY = Overflow(bound.top(), bound.bottom(), screen.height());
    if (std::hypot(overflowX, overflowY) < 0.00001) {
        return;
    }
    // A right offset counts from the opposite edge, so its sign flips: an overflow of 50 turns
    // left 750 into 700, but right -50 into 0. An axis with neither offset set stays where it is.
    if (overflowX != 0.0) {
        if (auto left = ElementStyle::GetOffset(element, EElementOffset::Left)) {
            ElementStyle::SetOffset(element, EElementOffset::Left, *left - overflowX);
        } else if (auto right = ElementStyle::GetOffset(element, EElementOffset::Right)) {
            ElementStyle::SetOffset(element, EElementOffset::Right, *right + overflowX);
        }
    }
    if (overflowY != 0.0) {
        if (auto top = ElementStyle::GetOffset(element, EElementOffset::Top)) {
            ElementStyle::SetOffset(element, EElementOffset::Top, *top - overflowY);
        } else if (auto bottom = ElementStyle::GetOffset(element, EElementOffset::Bottom)) {
            ElementStyle::SetOffset(element, EElementOffset::Bottom, *bottom + overflowY);
        }
    }
}

}  // namespace vocarix
