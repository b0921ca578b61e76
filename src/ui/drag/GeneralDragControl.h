/*
 * Plugs the GeneralDragEvent builders into the generic drag control: the protected overrides,
 * which the base declares, just forward to the public functions.
 */
#pragma once

#include "ui/drag/AbstractDragControl.h"

namespace vocarix {

// A drag control that reports GeneralDragEvents.
class GeneralDragControl : public AbstractDragControl<GeneralDragEvent> {
public:
    // Reads the bounds of targetElement, so that must be set before the call.
    GeneralDragEvent CreateGeneralDragEventStart(const DragControlPointerEvent& eventData);
    // localDragStartEvent has to come from the same drag, since its start positions and button are
    // carried over into the result.
    GeneralDragEvent CreateGeneralDragEvent(const DragControlPointerEvent& eventData,
                                            const GeneralDragEvent& localDragStartEvent);
    // Divides each of the three vectors component-wise by the full size.
    static DragCoordinate CreateDragCoordinateInPercent(QPointF startPosInPixels, QPointF distanceInPixels,
                                                        QPointF deltaInPixels, QSizeF fullSize);

protected:
    GeneralDragEvent CreateDragEventStart(const DragControlPointerEvent& eventData) override {
        return CreateGeneralDragEventStart(eventData);
    }
    GeneralDragEvent CreateDragEvent(const DragControlPointerEvent& eventData,
                                     const GeneralDragEvent& localDragStartEvent) override {
        return CreateGeneralDragEvent(eventData, localDragStartEvent);
    }
};

}  // namespace vocarix
