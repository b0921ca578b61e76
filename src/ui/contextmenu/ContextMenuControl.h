#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QPointer>

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/input/InputActionContext.h"
#include "engine/ui/PanelHelper.h"
#include "ui/contextmenu/ContextMenuPopupControl.h"

class QWidget;

namespace vocarix {

class Injector;
class LayoutDocument;

// Opens a context menu for one element (the root of its wiring) when the open action fires while
// the pointer is over it: not during a drag (a move of more than 5 pixels since the press), not with
// two or more fingers down. The owner fills each new popup through FillContextMenuAction.
class ContextMenuControl : public INeedInjection, public IInjectionFinishedListener {
public:
    static constexpr QPointF PopupOffset{2.0, 2.0};

    ~ContextMenuControl() override;

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;
    void Dispose();

    // The open action (a secondary click, the menu key, a long press): opens the menu at the
    // pointer when it is over the element.
    virtual void CheckOpenContextMenuFromInputAction(const InputActionContext& context);
    void OpenContextMenu(QPointF position);

    std::function<void(ContextMenuPopupControl&)> FillContextMenuAction;

    bool IsDrag() const { return isDrag; }
    // The popup this control opened last, or null.
    ContextMenuPopupControl* GetLastPopup() const { return popups.empty() ? nullptr : popups.back().get(); }

private:
    QPointer<QWidget> targetElement;
    LayoutDocument* document = nullptr;
    std::shared_ptr<Injector> injector;
    std::optional<PanelHelper> panelHelper;
    bool isPointerDown = false;
    bool isDrag = false;
    QPointF pointerDownPosition;
    std::vector<std::unique_ptr<ContextMenuPopupControl>> popups;
    CompositeSubscription disposables;
};

}  // namespace vocarix
