/*
 * Builds the four views of a drag step from a pointer event. The start event fixes the start
 * positions and the button, and later events copy these from it. Distances are computed afresh
 * from the current pointer position, so no error adds up from step to step.
 */
#include "ui/drag/GeneralDragControl.h"

namespace vocarix {

namespace {

// A zero width or height yields 0 for that component instead of a division by zero.
QPointF Divide(QPointF value, QSizeF size) {
    return {size.width() != 0.0 ? value.x() / size.width() : 0.0,
            size.height() != 0.0 ? value.y() / size.height() : 0.0};
}

}  // namespace

DragCoordinate GeneralDragControl::CreateDragCoordinateInPercent(QPointF startPosInPixels, QPointF distanceInPixels,
                                                                 QPointF deltaInPixels, QSizeF fullSize) {
    return {Divide(startPosInPixels, fullSize), Divide(distanceInPixels, fullSize), Divide(deltaInPixels, fullSize)};
}

GeneralDragEvent GeneralDragControl::CreateGeneralDragEventStart(const DragControlPointerEvent& eventData) {
    const QPointF position = eventData.Position;
    const QRectF bound = GetPanelHelper().GetWorldBound(*targetElement);
    const QRectF content = GetPanelHelper().GetContentRect(*targetElement);
    const QSizeF screen = GetPanelHelper().GetScreenSizeInPanelCoordinates();
    const QPointF zero(0.0, 0.0);
    // With the element's top left at (100, 50), a pointer at (130, 70) starts at (30, 20) locally.
    const QPointF localStart = position - bound.topLeft();
    return {
        DragCoordinate{position, zero, zero},
        CreateDragCoordinateInPercent(position, zero, zero, screen),
        DragCoordinate{localStart, zero, zero},
        CreateDragCoordinateInPercent(localStart, zero, zero, content.size()),
        eventData.Button,
    };
}

GeneralDragEvent GeneralDragControl::CreateGeneralDragEvent(const DragControlPointerEvent& eventData,
                                                            const GeneralDragEvent& localDragStartEvent) {
    const QPointF position = eventData.Position;
    const QPointF delta = eventData.DeltaPosition;
    const QRectF bound = GetPanelHelper().GetWorldBound(*targetElement);
    const QSizeF screen = GetPanelHelper().GetScreenSizeInPanelCoordinates();
    const QPointF screenStart = localDragStartEvent.ScreenCoordinateInPixels.StartPosition;
    const QPointF screenDistance = position - screenStart;
    const QPointF localStart = localDragStartEvent.LocalCoordinateInPixels.StartPosition;
    // The bound is read anew at each step, so this distance is relative to where the element is
    // now. If the element moves 10 to the right along with the pointer of the example above, x
    // gives 140 - 110 - 30 = 0, while the screen distance is 10.
    const QPointF localDistance = position - bound.topLeft() - localStart;
    return {
        DragCoordinate{screenStart, screenDistance, delta},
        CreateDragCoordinateInPercent(screenStart, screenDistance, delta, screen),
        DragCoordinate{localStart, localDistance, delta},
        CreateDragCoordinateInPercent(localStart, localDistance, delta, bound.size()),
        localDragStartEvent.InputButton,
    };
}

}  // namespace vocarix
