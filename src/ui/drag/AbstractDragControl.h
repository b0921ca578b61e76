/*
 * Drives a drag through the states in dragState and passes it to listeners as events of the
 * subclass's type. A press moves it from WaitingForPointerDown to WaitingForDistanceThreshold,
 * enough movement to Dragging, and an accepted release back to the start; CancelDrag leads to
 * Canceled, where moves are ignored. The pointer handlers decide on the state, while OnBeginDrag,
 * OnDrag and OnEndDrag notify the listeners. Inject must run before OnInjectionFinished, which
 * subscribes to the input.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/reactive/Subject.h"
#include "core/reactive/Subscription.h"
#include "engine/inject/Injector.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputManager.h"
#include "engine/input/InputUtils.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/PanelHelper.h"
#include "ui/drag/DragEvents.h"

namespace vocarix {

// Recognises pointer drags on one element (the root of the control's wiring): a press on it arms
// the control, a movement of more than 5 pixels from the press starts the drag (which begins at the
// press), further movements report drag events, and the release ends it. CancelDrag (the back
// action while dragging) cancels: listeners that report themselves canceled hear nothing more, and
// the release then ends quietly. The press is watched on the element, moves and releases on the
// whole layout, all before the elements below see them.
template <class TEvent>
class AbstractDragControl : public INeedInjection, public IInjectionFinishedListener {
public:
    // Above the screens' own handlers of the back action.
    static constexpr int BackActionPriority = 10;

    // During destruction this call reaches this class's Dispose, not an override, so a subclass
    // with its own cleanup has to run it from its own destructor.
    ~AbstractDragControl() override { Dispose(); }

    void Inject(Injector& injector) override {
        targetElement = injector.GetRootElement();
        if (targetElement == nullptr) {
            throw InjectionException("A drag control needs the element to drag as the root of its wiring");
        }
        document = &injector.Get<LayoutDocument>();
    }

    void OnInjectionFinished() override {
        panelHelper.emplace(*document);
        disposables.Add(ElementEvents::RegisterPointerCallback(
            *targetElement, EPointerEventType::Down, [this](const PointerEvent& event) { OnPointerDown(event); },
            EPropagationPhase::TrickleDown));
        // Listening on the root keeps the drag going when the pointer leaves the target.
        QWidget& root = document->GetRootElement();
        disposables.Add(ElementEvents::RegisterPointerCallback(
            root, EPointerEventType::Move, [this](const PointerEvent& event) { OnPointerMove(event); },
            EPropagationPhase::TrickleDown));
        disposables.Add(ElementEvents::RegisterPointerCallback(
            root, EPointerEventType::Up, [this](const PointerEvent& event) { OnPointerUp(event); },
            EPropagationPhase::TrickleDown));
        // The back action cancels a running drag, and nothing of lower priority (leaving the screen)
        // hears that press.
        InputAction& back = InputManager::Instance().GetInputAction(R::InputActions::vocarix_back);
        disposables.Add(back.SubscribePerformed(BackActionPriority, [this, &back](const InputActionContext&) {
            // With no drag running the press is left alone, so handlers of lower priority still
            // get it.
            if (IsDragging()) {
                CancelDrag();
                back.CancelNotifyForThisFrame();
            }
        }));
    }

    virtual void Dispose() { disposables.Dispose(); }

    // Keeps a subscription (to the back action, say) until Dispose.
    void AddDisposable(Subscription subscription) { disposables.Add(std::move(subscription)); }

    // Listeners are not owned and must be removed before they are destroyed. One added twice is
    // called twice, and RemoveListener takes out both entries.
    void AddListener(IDragListener<TEvent>& listener) { dragListeners.push_back(&listener); }
    void RemoveListener(IDragListener<TEvent>& listener) { std::erase(dragListeners, &listener); }

    ReactiveProperty<EDragState>& DragState() { return dragState; }
    bool IsDragging() const { return dragState.Value() == EDragState::Dragging; }
    bool IsCanceled() const { return dragState.Value() == EDragState::Canceled; }

    // Accepted buttons; empty accepts every button.
    const std::vector<int>& GetButtonFilter() const { return buttonFilter; }
    void SetButtonFilter(std::vector<int> buttons) { buttonFilter = std::move(buttons); }

    virtual void OnPointerDown(const PointerEvent& event) {
        if (!Accepts(event.button)) {
            return;
        }
        // Kept because the drag later begins with the data of this press, not of the move that
        // crosses the threshold.
        dragControlPointerDownEvent = DragControlPointerEvent(event);
        dragState.SetValue(EDragState::WaitingForDistanceThreshold);
    }

    virtual void OnPointerMove(const PointerEvent& event) {
        if (IsDragging()) {
            OnDrag(DragControlPointerEvent(event));
        } else if (dragState.Value() == EDragState::WaitingForDistanceThreshold) {
            const QPointF distance = event.position - dragControlPointerDownEvent.Position;
            // The comparison is strict: after a press at (100, 100), a move to (103, 104) is
            // exactly 5 pixels away and still waits, while (104, 104), about 5.7 away, starts the
            // drag. That move only begins it; the next one is the first to reach OnDrag.
            if (std::hypot(distance.x(), distance.y()) > InputUtils::DragDistanceThresholdInPx) {
                OnBeginDrag(dragControlPointerDownEvent);
            }
        }
    }

    virtual void OnPointerUp(const PointerEvent& event) {
        // A release of a button outside the filter changes nothing, so a drag in progress goes on.
        if (!Accepts(event.button)) {
            return;
        }
        if (IsDragging()) {
            OnEndDrag(DragControlPointerEvent(event));
        }
        // Also disarms a press that never became a drag and clears Canceled after a canceled one.
        dragState.SetValue(EDragState::WaitingForPointerDown);
    }

    virtual void OnBeginDrag(const DragControlPointerEvent& eventData) {
        if (IsDragging()) {
            return;
        }
        // Set before the listeners run, so IsDragging is already true inside their OnBeginDrag.
        dragState.SetValue(EDragState::Dragging);
        pointerId = eventData.PointerId;
        dragStartEvent = CreateDragEventStart(eventData);
        // Unlike the later events, the start goes to listeners that still report themselves
        // canceled, which gives them the chance to reset for the new drag.
        for (IDragListener<TEvent>* listener : CopyOfListeners()) {
            listener->OnBeginDrag(dragStartEvent);
        }
    }

    virtual void OnDrag(const DragControlPointerEvent& eventData) {
        // Ignores other pointers: a second finger moving during the drag has a different id.
        if (!IsDragging() || eventData.PointerId != pointerId) {
            return;
        }
        const TEvent dragEvent = CreateDragEvent(eventData, dragStartEvent);
        for (IDragListener<TEvent>* listener : CopyOfListeners()) {
            if (!listener->IsCanceled()) {
                listener->OnDrag(dragEvent);
            }
        }
    }

    virtual void OnEndDrag(const DragControlPointerEvent& eventData) {
        if (!IsDragging() || eventData.PointerId != pointerId) {
            return;
        }
        const TEvent dragEvent = CreateDragEvent(eventData, dragStartEvent);
        for (IDragListener<TEvent>* listener : CopyOfListeners()) {
            // Asked right before each call, since an earlier listener in the same round may have
            // canceled the drag.
            if (!listener->IsCanceled()) {
                listener->OnEndDrag(dragEvent);
            }
        }
        // Set after the listeners, so IsDragging is still true inside their OnEndDrag.
        dragState.SetValue(EDragState::WaitingForPointerDown);
    }

    virtual void CancelDrag() {
        // Stops a repeated cancel, including one made by a listener while it is being told,
        // because the state is set before the loop. A running drag is not required: called at
        // rest, this still notifies the listeners and the state stays Canceled until the next
        // accepted press or release.
        if (IsCanceled()) {
            return;
        }
        dragState.SetValue(EDragState::Canceled);
        for (IDragListener<TEvent>* listener : CopyOfListeners()) {
            if (!listener->IsCanceled()) {
                listener->CancelDrag();
            }
        }
    }

    QWidget& GetTargetElement() const { return *targetElement; }

protected:
    // Receives the press that armed the drag; its result is stored and handed to CreateDragEvent
    // with each later event, so a subclass can measure from the start.
    virtual TEvent CreateDragEventStart(const DragControlPointerEvent& eventData) = 0;
    virtual TEvent CreateDragEvent(const DragControlPointerEvent& eventData, const TEvent& localDragStartEvent) = 0;

    // Valid only once OnInjectionFinished has filled the optional.
    PanelHelper& GetPanelHelper() { return *panelHelper; }

    QPointer<QWidget> targetElement;
    LayoutDocument* document = nullptr;
    std::optional<PanelHelper> panelHelper;

private:
    bool Accepts(int button) const {
        return buttonFilter.empty() ||
               std::find(buttonFilter.begin(), buttonFilter.end(), button) != buttonFilter.end();
    }
    // Returns a copy so that a listener may add or remove listeners while being notified. One
    // removed during a round is still called in that round, so it must stay alive until the round
    // ends.
    std::vector<IDragListener<TEvent>*> CopyOfListeners() const { return dragListeners; }

    std::vector<IDragListener<TEvent>*> dragListeners;
    TEvent dragStartEvent{};
    // The pointer that started the current drag; OnDrag and OnEndDrag compare against it.
    int pointerId = 0;
    DragControlPointerEvent dragControlPointerDownEvent;
    ReactiveProperty<EDragState> dragState{EDragState::WaitingForPointerDown};
    // By default a press with button 3 is ignored, as it is not in the list.
    std::vector<int> buttonFilter{0, 1, 2};
    CompositeSubscription disposables;
};

}  // namespace vocarix
