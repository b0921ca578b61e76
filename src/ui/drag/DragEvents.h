#pragma once

#include <QPointF>

#include "engine/ui/ElementEvents.h"

namespace vocarix {

enum class EDragState { WaitingForPointerDown = 0, WaitingForDistanceThreshold = 1, Dragging = 2, Canceled = 3 };

// A copy of one pointer event (layout coordinates, y from the top).
struct DragControlPointerEvent {
    QPointF Position;
    QPointF LocalPosition;
    QPointF DeltaPosition;
    int PointerId = 0;
    // 0 primary, 1 secondary, 2 middle.
    int Button = 0;

    DragControlPointerEvent() = default;
    explicit DragControlPointerEvent(const PointerEvent& event)
        : Position(event.position),
          LocalPosition(event.localPosition),
          DeltaPosition(event.deltaPosition),
          PointerId(event.pointerId),
          Button(event.button) {}
};

struct DragCoordinate {
    QPointF StartPosition;
    QPointF Distance;
    QPointF DragDelta;

    QPointF CurrentPosition() const { return StartPosition + Distance; }
};

// One drag step in four views: on the screen and relative to the dragged element, each in pixels
// and in fractions of a reference size (1.0 is the full size, not 100).
struct GeneralDragEvent {
    DragCoordinate ScreenCoordinateInPixels;
    DragCoordinate ScreenCoordinateInPercent;
    DragCoordinate LocalCoordinateInPixels;
    DragCoordinate LocalCoordinateInPercent;
    int InputButton = 0;
};

template <class TEvent>
class IDragListener {
public:
    virtual ~IDragListener() = default;
    virtual void OnBeginDrag(const TEvent& dragEvent) = 0;
    virtual void OnDrag(const TEvent& dragEvent) = 0;
    virtual void OnEndDrag(const TEvent& dragEvent) = 0;
    virtual void CancelDrag() = 0;
    virtual bool IsCanceled() const = 0;
};

}  // namespace vocarix
