#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include "core/reactive/Subscription.h"
#include "engine/input/InputActionContext.h"
#include "engine/inject/InjectionRoles.h"
#include "engine/scene/ScheduledActionHost.h"
#include "engine/ui/PanelHelper.h"

class QWidget;

namespace vocarix {

class ContextMenuItemControl;
class ContextMenuPopupManager;
class Injector;
class LayoutDocument;

// An open context menu: a popup at a layout position above the screen's content, filled with
// items and separators, moved back inside the screen whenever its size or position changes. At most
// one is open: opening one closes the others. A press outside it closes it, once every key, button
// and touch has been released after it opened (so the press that opened it does not).
class ContextMenuPopupControl : public INeedInjection, public IInjectionFinishedListener {
public:
    explicit ContextMenuPopupControl(QPointF position);
    ~ContextMenuPopupControl() override;

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    void AddItem(const std::string& text, std::function<void()> action);
    void AddSeparator();

    // The close action: a pressed button or a tap (pressed true). Outside the popup it closes it.
    // The close action: a press outside the popup, once every input was released after opening.
    void OnCloseContextMenu(const InputActionContext& context);
    void CloseContextMenu();
    bool IsOpen() const { return open; }

    static void CloseAllOpenContextMenus();
    static const std::vector<ContextMenuPopupControl*>& OpenContextMenuPopups();
    static bool IsAnyContextMenuPopupOpen() { return !OpenContextMenuPopups().empty(); }

    QWidget* GetPopupElement() const { return popupElement; }
    bool WasNoButtonOrTouchPressed() const { return wasNoButtonOrTouchPressed; }

private:
    void OnPopupGeometryChanged();

    QPointF position;
    LayoutDocument* document = nullptr;
    ContextMenuPopupManager* contextMenuPopupManager = nullptr;
    std::shared_ptr<Injector> injector;
    std::unique_ptr<PanelHelper> panelHelper;
    QPointer<QWidget> popupElement;
    std::string contextMenuItemUi;
    std::string contextMenuSeparatorUi;
    std::vector<std::unique_ptr<ContextMenuItemControl>> items;
    Subscription closeContextMenuDisposable;
    CompositeSubscription subscriptions;
    ScheduledActionHandle releaseCheck;
    bool wasNoButtonOrTouchPressed = false;
    bool open = false;
    QSizeF lastSize;
    QPointF lastPosition;
};

}  // namespace vocarix
