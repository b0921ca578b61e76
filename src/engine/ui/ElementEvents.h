#pragma once

#include <functional>

#include <QPointF>

#include "core/reactive/Subscription.h"

class QWidget;

namespace vocarix {

enum class EPointerEventType { Down, Move, Up, Enter, Leave };

// Trickle-down handlers of an element run before those of the elements below it (the press on a
// child reaches its ancestors' trickle-down handlers first); bubble-up handlers run from the
// element that was hit up to the top of the layout.
enum class EPropagationPhase { TrickleDown, BubbleUp };

// One pointer event as the handlers of an element see it.
struct PointerEvent {
    EPointerEventType type = EPointerEventType::Move;
    // Layout coordinates: pixels of the element's top-level layout, y growing downwards.
    QPointF position;
    // The same point in the coordinates of the element the handler was registered on.
    QPointF localPosition;
    // Movement since the previous event of the same pointer.
    QPointF deltaPosition;
    // 0 for the mouse; touches count from 1.
    int pointerId = 0;
    // The button that changed: 0 primary, 1 secondary, 2 middle, 3 and up further buttons; -1 for
    // moves and for enter and leave.
    int button = -1;
    // The deepest element under the pointer (or holding it during a press).
    QWidget* target = nullptr;
};

// Pointer and geometry notifications of layout elements. Qt delivers a mouse event to the widget
// under the pointer (or to the one that holds the press) and hands it on to parents only when it
// is ignored; these handlers instead see every pointer event of an element and of everything below
// it, once, whether a child accepts it or not. Handlers end with their subscription or with the
// element. Main thread only.
class ElementEvents {
public:
    using PointerCallback = std::function<void(const PointerEvent&)>;

    [[nodiscard]] static Subscription RegisterPointerCallback(QWidget& element, EPointerEventType type,
                                                              PointerCallback callback,
                                                              EPropagationPhase phase = EPropagationPhase::BubbleUp);

    // Called after each change of the element's size or position (also the first one, when an element
    // is shown with its geometry for the first time).
    [[nodiscard]] static Subscription RegisterGeometryChangedCallback(QWidget& element, std::function<void()> callback);

    // Like RegisterGeometryChangedCallback, for the first change only; then it ends itself. Several
    // may be pending at once: each runs once.
    static void RegisterGeometryChangedOneShot(QWidget& element, std::function<void()> callback);
};

}  // namespace vocarix
