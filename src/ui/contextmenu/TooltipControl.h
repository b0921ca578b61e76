#pragma once

#include <optional>
#include <string>

#include <QPointF>
#include <QPointer>

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/ScheduledActionHost.h"
#include "engine/ui/PanelHelper.h"

class QLabel;
class QWidget;

namespace vocarix {

class LayoutDocument;

// Shows a text near the pointer once it has rested on an element (the root of the wiring) for a
// while, hides it shortly after the pointer leaves, and on a press shows it at once for 4 seconds,
// during which entering and leaving are ignored. The label is kept inside the screen. Delays run
// as scheduled actions of the screen's layout object.
class TooltipControl : public INeedInjection, public IInjectionFinishedListener {
public:
    static constexpr float DefaultShowDelayInSeconds = 1.0f;
    static constexpr float DefaultCloseDelayInSeconds = 0.2f;
    static constexpr QPointF TooltipOffsetInPx{10.0, 10.0};
    static constexpr float ShowTooltipOnPointerDownTimeInSeconds = 4.0f;
    static constexpr const char* TooltipStyleClass = "tooltip";

    ~TooltipControl() override;

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    void ShowTooltip();
    void CloseTooltip();

    float ShowDelayInSeconds = DefaultShowDelayInSeconds;
    float CloseDelayInSeconds = DefaultCloseDelayInSeconds;
    std::string TooltipText;

    // The shown label, or null.
    QLabel* GetLabel() const { return label; }

private:
    ScheduledActionHost& Host();
    void Stop(ScheduledActionHandle& handle);

    QPointer<QWidget> targetElement;
    LayoutDocument* document = nullptr;
    std::optional<PanelHelper> panelHelper;
    QPointer<QLabel> label;
    bool showTooltipByPointerDown = false;
    ScheduledActionHandle showAction;
    ScheduledActionHandle closeAction;
    ScheduledActionHandle releaseHoldAction;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
