#pragma once

#include <QPointF>

#include "core/reactive/Subject.h"
#include "ui/drag/GeneralDragControl.h"

namespace vocarix {

// Moves its element so that the element's centre follows the pointer; a canceled drag puts it back
// where the drag began. The element is placed by its left and top offsets (absolutely, outside any
// layout).
class DragToMoveControl : public GeneralDragControl, public IDragListener<GeneralDragEvent> {
public:
    void OnInjectionFinished() override;

    void OnBeginDrag(const GeneralDragEvent& dragEvent) override;
    void OnDrag(const GeneralDragEvent& dragEvent) override;
    void OnEndDrag(const GeneralDragEvent& dragEvent) override;
    void CancelDrag() override;
    bool IsCanceled() const override { return isCanceled; }

    void MoveTo(QPointF positionInPx);
    Subject<QPointF>& MovedEventStream() { return movedEventStream; }

private:
    // The base's pointer entry points under the listener's names.
    using GeneralDragControl::OnBeginDrag;
    using GeneralDragControl::OnDrag;
    using GeneralDragControl::OnEndDrag;

    void FollowPointer(const GeneralDragEvent& dragEvent);

    QPointF dragStartPositionInPx;
    bool isCanceled = false;
    Subject<QPointF> movedEventStream;
};

}  // namespace vocarix
