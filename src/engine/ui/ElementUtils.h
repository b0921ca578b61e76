#pragma once

class QWidget;

namespace vocarix {

class PanelHelper;

class ElementUtils {
public:
    // Moves an absolutely placed element back inside the screen by exactly its overflow: through its
    // left offset if set, else its right one (likewise top, else bottom). An element larger than the
    // screen ends with its right (bottom) edge on the screen's edge.
    static void MoveElementFullyInsideScreen(QWidget& element, const PanelHelper& panelHelper);
};

}  // namespace vocarix
