/*
 * Translates drag events into left and top offsets: steps and the drag's end centre the element on
 * the pointer, and a cancel restores the position saved at the start. MoveTo applies them all, so
 * subscribers also hear of the way back.
 */
#include "ui/drag/DragToMoveControl.h"

#include "engine/ui/ElementStyle.h"

namespace vocarix {

void DragToMoveControl::OnInjectionFinished() {
    GeneralDragControl::OnInjectionFinished();
    AddListener(*this);
}

void DragToMoveControl::OnBeginDrag(const GeneralDragEvent& dragEvent) {
    dragStartPositionInPx = QPointF(targetElement->x(), targetElement->y());
    isCanceled = false;
}

void DragToMoveControl::OnDrag(const GeneralDragEvent& dragEvent) {
    FollowPointer(dragEvent);
}

void DragToMoveControl::OnEndDrag(const GeneralDragEvent& dragEvent) {
    FollowPointer(dragEvent);
}

void DragToMoveControl::FollowPointer(const GeneralDragEvent& dragEvent) {
    const DragCoordinate& screen = dragEvent.ScreenCoordinateInPixels;
    // Start plus distance is the pointer's present position: at (200, 100) an 80 x 20 element gets
    // left 160 and top 90.
    MoveTo(QPointF(screen.StartPosition.x() + screen.Distance.x() - targetElement->width() * 0.5,
                   screen.StartPosition.y() + screen.Distance.y() - targetElement->height() * 0.5));
}

void DragToMoveControl::CancelDrag() {
    GeneralDragControl::CancelDrag();
    MoveTo(dragStartPositionInPx);
    isCanceled = true;
}

void DragToMoveControl::MoveTo(QPointF positionInPx) {
    ElementStyle::SetLeftTop(*targetElement, positionInPx.x(), positionInPx.y());
    movedEventStream.OnNext(positionInPx);
}

}  // namespace vocarix
