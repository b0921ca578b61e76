/*
 * Follows presses and moves on the document's root to tell a drag from a click, and opens a popup
 * when the open action fires over the target element. Injection must supply the document and the
 * injector before the callbacks are registered. This control owns its popups: each is injected,
 * stored and then handed to the owner's fill function.
 */
#include "ui/contextmenu/ContextMenuControl.h"

#include <QWidget>
#include <cmath>

#include "engine/inject/Injector.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputUtils.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/LayoutDocument.h"

namespace vocarix {

ContextMenuControl::~ContextMenuControl() {
    Dispose();
}

void ContextMenuControl::Inject(Injector& injector) {
    targetElement = injector.GetRootElement();
    if (targetElement == nullptr) {
        throw InjectionException("A context menu control needs its element as the root of its wiring");
    }
    document = &injector.Get<LayoutDocument>();
    // Shared ownership keeps the injector alive, since popups are injected long after this call.
    this->injector = injector.shared_from_this();
}

void ContextMenuControl::OnInjectionFinished() {
    panelHelper.emplace(*document);
    // Listening on the root rather than the target also catches drags that begin outside the
    // element.
    QWidget& root = document->GetRootElement();
    disposables.Add(ElementEvents::RegisterPointerCallback(
        root, EPointerEventType::Down,
        [this](const PointerEvent& event) {
            isDrag = false;
            isPointerDown = true;
            pointerDownPosition = event.position;
        },
        EPropagationPhase::TrickleDown));
    disposables.Add(ElementEvents::RegisterPointerCallback(
        root, EPointerEventType::Move,
        [this](const PointerEvent& event) {
            const QPointF distance = event.position - pointerDownPosition;
            // The straight distance from the press counts: with a threshold of 5, a move of (3, 4)
            // is exactly 5 and no drag yet. Once set, the flag stays until release or the next
            // press, even if the pointer returns.
            if (isPointerDown && std::hypot(distance.x(), distance.y()) > InputUtils::DragDistanceThresholdInPx) {
                isDrag = true;
            }
        },
        EPropagationPhase::TrickleDown));
    disposables.Add(ElementEvents::RegisterPointerCallback(
        root, EPointerEventType::Up,
        [this](const PointerEvent&) {
            isPointerDown = false;
            isDrag = false;
        },
        EPropagationPhase::TrickleDown));
    disposables.Add(InputManager::Instance()
                        .GetInputAction(R::InputActions::vocarix_openContextMenu)
                        .SubscribePerformed(0, [this](const InputActionContext& context) {
                            CheckOpenContextMenuFromInputAction(context);
                        }));
}

void ContextMenuControl::Dispose() {
    // The callbacks capture this, so they are removed before the popups are destroyed.
    disposables.Dispose();
    popups.clear();
}

void ContextMenuControl::CheckOpenContextMenuFromInputAction(const InputActionContext& context) {
    if (!InputUtils::HasPointer() || !context.IsPressedButton() ||
        InputManager::Instance().GetActiveTouchCount() >= 2 || isDrag || targetElement.isNull()) {
        return;
    }
    const QPointF pointer = InputUtils::GetPointerPositionInPanelCoordinates(*panelHelper, true);
    const QRectF bound = panelHelper->GetWorldBound(*targetElement);
    // Left and top edges belong to the element, right and bottom do not, so two elements that
    // share an edge never both open a menu for one point.
    if (pointer.x() >= bound.left() && pointer.x() < bound.right() && pointer.y() >= bound.top() &&
        pointer.y() < bound.bottom()) {
        OpenContextMenu(pointer + PopupOffset);
    }
}

void ContextMenuControl::OpenContextMenu(QPointF position) {
    if (!FillContextMenuAction) {
        return;
    }
    // Closed popups are not reused.
    std::erase_if(popups, [](const std::unique_ptr<ContextMenuPopupControl>& popup) { return !popup->IsOpen(); });
    auto popup = std::make_unique<ContextMenuPopupControl>(position);
    // Injection opens the popup. It has to come before the fill function, because a popup that is
    // not open ignores added items.
    injector->Inject(*popup);
    // The reference is taken before the move, which leaves the pointer null; the popup itself
    // stays where it is on the heap.
    ContextMenuPopupControl& opened = *popup;
    popups.push_back(std::move(popup));
    FillContextMenuAction(opened);
}

}  // namespace vocarix
