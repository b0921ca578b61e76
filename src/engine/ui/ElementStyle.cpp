/*
 * Keeps an element's offsets as dynamic properties on the widget itself and turns them into a
 * position inside its parent. SetOffset and SetLeftTop write the properties, then ApplyOffsets
 * reads them back through GetOffset and moves the widget. An OffsetFollower calls ApplyOffsets
 * again when the geometry of the parent or of the element changes. Heights use no property: they
 * live in the widget's minimum and maximum height.
 */
#include "engine/ui/ElementStyle.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

#include "engine/ui/ElementEvents.h"

namespace vocarix {

namespace {

const char* PropertyName(EElementOffset offset) {
    switch (offset) {
        case EElementOffset::Left:
            return "styleLeft";
        case EElementOffset::Top:
            return "styleTop";
        case EElementOffset::Right:
            return "styleRight";
        case EElementOffset::Bottom:
            return "styleBottom";
    }
    return "styleLeft";
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int ToPixels(double value) {
    return static_cast<int>(std::lround(value));
}

// Keeps an element with a right or bottom offset in place when its parent or itself changes size.
// A child object of the element: it ends with it.
class OffsetFollower : public QObject {
public:
    explicit OffsetFollower(QWidget& element) : QObject(&element) {
        setObjectName("vocarixOffsetFollower");
        if (QWidget* parent = element.parentWidget()) {
            parentGeometry = ElementEvents::RegisterGeometryChangedCallback(
                *parent, [&element] { ElementStyle::ApplyOffsets(element); });
        }
        ownGeometry = ElementEvents::RegisterGeometryChangedCallback(
            element, [&element] { ElementStyle::ApplyOffsets(element); });
    }

private:
    Subscription parentGeometry;
    Subscription ownGeometry;
};

void FollowParentIfAnchoredAtFarEdge(QWidget& element) {
    const bool anchored = element.property("styleRight").isValid() || element.property("styleBottom").isValid();
    if (anchored && element.findChild<OffsetFollower*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new OffsetFollower(element);
    }
}

}  // namespace

void ElementStyle::SetOffset(QWidget& element, EElementOffset offset, std::optional<double> pixels) {
    // Setting an invalid QVariant removes a dynamic property, so GetOffset then reports auto. An
    // offset of 0 stays a valid value, distinct from auto.
    element.setProperty(PropertyName(offset), pixels.has_value() ? QVariant(*pixels) : QVariant());
    FollowParentIfAnchoredAtFarEdge(element);
    ApplyOffsets(element);
}

std::optional<double> ElementStyle::GetOffset(const QWidget& element, EElementOffset offset) {
    const QVariant value = element.property(PropertyName(offset));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toDouble();
}

// Both properties are written before the element is placed, so it moves once instead of passing
// through a half-updated position. No follower is needed here: left and top don't depend on any
// size.
void ElementStyle::SetLeftTop(QWidget& element, double left, double top) {
    element.setProperty(PropertyName(EElementOffset::Left), left);
    element.setProperty(PropertyName(EElementOffset::Top), top);
    ApplyOffsets(element);
}

// Each axis is solved on its own and keeps its current coordinate when no usable offset is set.
// With a parent 400 wide, an element 100 wide and a right offset of 20, x becomes 400 - 100 - 20 =
// 280.
void ElementStyle::ApplyOffsets(QWidget& element) {
    const QWidget* parent = element.parentWidget();
    int x = element.x();
    int y = element.y();
    if (auto left = GetOffset(element, EElementOffset::Left)) {
        x = ToPixels(*left);
    } else if (auto right = GetOffset(element, EElementOffset::Right); right && parent != nullptr) {
        x = parent->width() - element.width() - ToPixels(*right);
    }
    if (auto top = GetOffset(element, EElementOffset::Top)) {
        y = ToPixels(*top);
    } else if (auto bottom = GetOffset(element, EElementOffset::Bottom); bottom && parent != nullptr) {
        y = parent->height() - element.height() - ToPixels(*bottom);
    }
    // Followers call this on geometry changes, so an unchanged position must not cause another
    // move.
    if (x != element.x() || y != element.y()) {
        element.move(x, y);
    }
}

void ElementStyle::SetHeight(QWidget& element, std::optional<double> pixels) {
    if (!pixels.has_value() || *pixels < 0.0) {
        element.setMinimumHeight(0);
        element.setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    element.setFixedHeight(ToPixels(*pixels));
}

// Equal limits mean fixed, whoever set them. The result is the rounded height: 20.6 passed to
// SetHeight comes back as 21.
std::optional<double> ElementStyle::GetHeight(const QWidget& element) {
    if (element.minimumHeight() == element.maximumHeight()) {
        return element.maximumHeight();
    }
    return std::nullopt;
}

}  // namespace vocarix
