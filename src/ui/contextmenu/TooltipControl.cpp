/*
 * Turns pointer enter, leave and press on one element into a floating text label, with the waits
 * run as scheduled actions. Inject must come before OnInjectionFinished, which builds the panel
 * helper and subscribes the three handlers. Enter and leave each stop the other's pending action,
 * so the latest movement wins. A press sets showTooltipByPointerDown, which makes both of them
 * return early until the hold action clears it.
 */
#include "ui/contextmenu/TooltipControl.h"

#include <QLabel>
#include <QWidget>

#include "core/util/ScheduledActionUtils.h"
#include "engine/inject/Injector.h"
#include "engine/input/InputUtils.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/ElementStyle.h"
#include "engine/ui/ElementUtils.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/StyleClasses.h"
#include "ui/ScreenScheduledActions.h"

namespace vocarix {

// The null check covers a control that was never injected: Host() needs the document. Pending
// actions are stopped because their lambdas use this control.
TooltipControl::~TooltipControl() {
    if (document != nullptr) {
        Stop(showAction);
        Stop(closeAction);
        Stop(releaseHoldAction);
    }
    CloseTooltip();
}

void TooltipControl::Inject(Injector& injector) {
    targetElement = injector.GetRootElement();
    if (targetElement == nullptr) {
        throw InjectionException("A tooltip needs its element as the root of its wiring");
    }
    document = &injector.Get<LayoutDocument>();
}

void TooltipControl::OnInjectionFinished() {
    panelHelper.emplace(*document);
    subscriptions.Add(ElementEvents::RegisterPointerCallback(*targetElement, EPointerEventType::Enter,
                                                             [this](const PointerEvent&) { OnPointerEnter(); }));
    subscriptions.Add(ElementEvents::RegisterPointerCallback(*targetElement, EPointerEventType::Leave,
                                                             [this](const PointerEvent&) { OnPointerExit(); }));
    subscriptions.Add(ElementEvents::RegisterPointerCallback(*targetElement, EPointerEventType::Down,
                                                             [this](const PointerEvent&) { OnPointerDown(); }));
}

ScheduledActionHost& TooltipControl::Host() {
    return GetScreenScheduledActionHost(*document);
}

// Clearing the handle makes a second Stop do nothing, so callers need not know whether an action
// was started.
void TooltipControl::Stop(ScheduledActionHandle& handle) {
    if (handle.IsValid()) {
        Host().StopScheduledAction(handle);
        handle = {};
    }
}

void TooltipControl::OnPointerEnter() {
    if (showTooltipByPointerDown) {
        return;
    }
    Stop(closeAction);
    Stop(showAction);
    showAction =
        Host().StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInSeconds(ShowDelayInSeconds, [this] {
            // A press may have come during the delay: after entering at 0 s and pressing at 0.5 s
            // the label is already up, and this check at 1 s leaves it alone.
            if (!showTooltipByPointerDown) {
                ShowTooltip();
            }
        }));
}

void TooltipControl::OnPointerExit() {
    if (showTooltipByPointerDown) {
        return;
    }
    Stop(showAction);
    Stop(closeAction);
    closeAction = Host().StartScheduledAction(
        ScheduledActionUtils::ExecuteAfterDelayInSeconds(CloseDelayInSeconds, [this] { CloseTooltip(); }));
}

void TooltipControl::OnPointerDown() {
    showTooltipByPointerDown = true;
    ShowTooltip();
    // A new press restarts the hold: presses at 0 s and 3 s close the label at 7 s, not at 4 s.
    Stop(releaseHoldAction);
    releaseHoldAction = Host().StartScheduledAction(
        ScheduledActionUtils::ExecuteAfterDelayInSeconds(ShowTooltipOnPointerDownTimeInSeconds, [this] {
            showTooltipByPointerDown = false;
            CloseTooltip();
        }));
}

void TooltipControl::ShowTooltip() {
    CloseTooltip();
    if (TooltipText.empty()) {
        return;
    }
    const QPointF position = InputUtils::GetPointerPositionInPanelCoordinates(*panelHelper, true) + TooltipOffsetInPx;
    // The layout's top element covers the screen: the label floats above its content.
    QWidget& screen = document->GetRootElement();
    label = new QLabel(QString::fromStdString(TooltipText), &screen);
    label->setObjectName("tooltip");
    StyleClasses::Add(*label, TooltipStyleClass);
    // It never takes the pointer, so it cannot make the pointer leave the target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    // Four fifths of the screen: a width of 1000 allows 800. The lower bound keeps the maximum
    // positive when the screen has no width yet.
    label->setMaximumWidth(std::max(1, screen.width() * 4 / 5));
    ElementStyle::SetLeftTop(*label, position.x(), position.y());
    // Guards this very label, since the member may point at a newer one when the callback runs.
    QPointer<QLabel> shown = label;
    ElementEvents::RegisterGeometryChangedOneShot(*label, [this, shown] {
        if (!shown.isNull() && panelHelper.has_value()) {
            ElementUtils::MoveElementFullyInsideScreen(*shown, *panelHelper);
        }
    });
    label->ensurePolished();
    label->adjustSize();
    label->show();
    label->raise();
}

void TooltipControl::CloseTooltip() {
    // The QPointer turns null on deletion, so a second close finds nothing to delete.
    if (!label.isNull()) {
        delete label.data();
    }
}

}  // namespace vocarix
