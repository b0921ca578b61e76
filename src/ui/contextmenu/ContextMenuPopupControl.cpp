/*
 * Builds a context menu from layout templates on top of the document's root and takes it down
 * again. The constructor only stores the position; once injection has supplied the document, the
 * finishing step creates the widget, closes the other popups and marks this one open, and from
 * then on items and separators can be added. Triggering an item, the close action outside the
 * menu, another popup opening or destruction all lead to CloseContextMenu. The open popups are
 * listed in one static vector shared by all instances.
 */
#include "ui/contextmenu/ContextMenuPopupControl.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/logging/Console.h"
#include "core/util/ScheduledActionUtils.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputManager.h"
#include "engine/inject/Injector.h"
#include "engine/input/InputUtils.h"
#include "engine/ui/ElementEvents.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/ElementStyle.h"
#include "engine/ui/ElementUtils.h"
#include "engine/ui/LayoutDocument.h"
#include "ui/ScreenScheduledActions.h"
#include "ui/contextmenu/ContextMenuItemControl.h"
#include "ui/contextmenu/ContextMenuPopupManager.h"

namespace vocarix {

namespace {

// Holds plain pointers and owns nothing: a popup enters the list when it opens and must leave it
// before it is destroyed, which the destructor ensures by closing an open popup.
std::vector<ContextMenuPopupControl*>& OpenPopups() {
    static std::vector<ContextMenuPopupControl*> popups;
    return popups;
}

bool Differ(QPointF a, QPointF b) {
    const QPointF difference = a - b;
    return std::hypot(difference.x(), difference.y()) >= 0.00001;
}

// A layout's top element; templates are loaded in full and their top element is the piece used.
std::unique_ptr<QWidget> LoadTemplate(const std::string& path) {
    return LayoutDocument::LoadLayout(path);
}

}  // namespace

ContextMenuPopupControl::ContextMenuPopupControl(QPointF position) : position(position) {}

ContextMenuPopupControl::~ContextMenuPopupControl() {
    if (open) {
        CloseContextMenu();
    }
}

const std::vector<ContextMenuPopupControl*>& ContextMenuPopupControl::OpenContextMenuPopups() {
    return OpenPopups();
}

void ContextMenuPopupControl::Inject(Injector& injector) {
    document = &injector.Get<LayoutDocument>();
    contextMenuPopupManager = injector.TryGet<ContextMenuPopupManager>();
    this->injector = injector.shared_from_this();
}

void ContextMenuPopupControl::OnInjectionFinished() {
    // Serves popups whose injector has no manager bound; created once and shared by them.
    static const ContextMenuPopupManager defaultTemplates;
    const ContextMenuPopupManager& templates =
        contextMenuPopupManager != nullptr ? *contextMenuPopupManager : defaultTemplates;
    panelHelper = std::make_unique<PanelHelper>(*document);

    // The layout's top element covers the screen: the popup floats above its content, outside its layout.
    QWidget& screen = document->GetRootElement();
    // Ownership passes from the unique pointer to the Qt parent, and on closing to deleteLater.
    popupElement = LoadTemplate(templates.contextMenuUi).release();
    popupElement->setParent(&screen);
    ElementStyle::SetLeftTop(*popupElement, position.x(), position.y());
    // Removes the template's own children, so that the menu holds only what is added later.
    for (QWidget* child : popupElement->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    contextMenuItemUi = templates.contextMenuItemUi;
    contextMenuSeparatorUi = templates.contextMenuSeparatorUi;

    closeContextMenuDisposable =
        InputManager::Instance()
            .GetInputAction(R::InputActions::vocarix_closeContextMenu)
            .SubscribePerformed(0, [this](const InputActionContext& context) { OnCloseContextMenu(context); });
    // The others are closed before this popup joins the list; in the reverse order it would close
    // itself.
    CloseAllOpenContextMenus();
    OpenPopups().push_back(this);
    open = true;

    ScheduledActionHost& host = GetScreenScheduledActionHost(*document);
    // The press that opened the menu may still be held down. The close action is ignored until
    // this check has seen everything released once, so that press cannot close the menu again.
    releaseCheck = host.StartScheduledAction(ScheduledActionUtils::ExecuteWhenConditionIsTrue(
        [] { return !InputUtils::AnyKeyboardOrMouseOrTouchPressed(); }, [this] { wasNoButtonOrTouchPressed = true; }));

    // Registered before the popup is sized and shown, so that the handler can react to the first
    // geometry.
    subscriptions.Add(
        ElementEvents::RegisterGeometryChangedCallback(*popupElement, [this] { OnPopupGeometryChanged(); }));
    popupElement->adjustSize();
    popupElement->show();
    popupElement->raise();
}

void ContextMenuPopupControl::AddItem(const std::string& text, std::function<void()> action) {
    if (!open) {
        return;
    }
    QWidget* itemElement = LoadTemplate(contextMenuItemUi).release();
    auto item = std::make_unique<ContextMenuItemControl>(text, std::move(action));
    // The item stays in the items vector after closing, because its trigger handler is still
    // running when this closes the menu.
    subscriptions.Add(item->ItemTriggeredEventStream().Subscribe([this](const bool&) { CloseContextMenu(); }));
    // Every item repeats the same element names, so each gets a child injector with its own
    // element as the root for the lookup.
    injector->CreateChildInjector(itemElement)->Inject(*item);
    items.push_back(std::move(item));
    ElementExtensions::AppendChild(*popupElement, *itemElement);
    // The popup is not part of the screen's layout, so it has to be resized by hand after each
    // addition.
    popupElement->adjustSize();
}

void ContextMenuPopupControl::AddSeparator() {
    if (!open) {
        return;
    }
    QWidget* separator = LoadTemplate(contextMenuSeparatorUi).release();
    ElementExtensions::AppendChild(*popupElement, *separator);
    popupElement->adjustSize();
}

void ContextMenuPopupControl::OnCloseContextMenu(const InputActionContext& context) {
    if (!wasNoButtonOrTouchPressed || !context.IsPressedButton() || popupElement.isNull()) {
        return;
    }
    const QPointF pointer = InputUtils::GetPointerPositionInPanelCoordinates(*panelHelper, true);
    // A press inside the menu is left to its items; only one outside closes it.
    if (!panelHelper->GetWorldBound(*popupElement).contains(pointer)) {
        CloseContextMenu();
    }
}

void ContextMenuPopupControl::CloseContextMenu() {
    // Subscriptions and the release check capture this, so they are stopped before the widget
    // goes. The check may still be waiting if the menu closes while a button is held.
    closeContextMenuDisposable.Dispose();
    subscriptions.Dispose();
    if (document != nullptr && releaseCheck.IsValid()) {
        GetScreenScheduledActionHost(*document).StopScheduledAction(releaseCheck);
    }
    if (!popupElement.isNull()) {
        popupElement->hide();
        // Detaching takes the widget out of the screen at once, although its deletion waits for
        // the event loop.
        popupElement->setParent(nullptr);
        // Later: an item's button may be running the handler that closes the menu.
        popupElement->deleteLater();
    }
    std::erase(OpenPopups(), this);
    open = false;
}

void ContextMenuPopupControl::CloseAllOpenContextMenus() {
    // Works on a copy, since each close erases its popup from the shared list.
    const std::vector<ContextMenuPopupControl*> popups = OpenPopups();
    for (ContextMenuPopupControl* popup : popups) {
        popup->CloseContextMenu();
    }
}

void ContextMenuPopupControl::OnPopupGeometryChanged() {
    if (popupElement.isNull()) {
        return;
    }
    const QSizeF size = popupElement->size();
    const QPointF topLeft = popupElement->pos();
    // Repositions only when size or position has changed by at least 0.00001 since the last
    // report, so a repeated report of the same geometry causes no further move.
    if (Differ(QPointF(size.width(), size.height()), QPointF(lastSize.width(), lastSize.height())) ||
        Differ(topLeft, lastPosition)) {
        ElementUtils::MoveElementFullyInsideScreen(*popupElement, *panelHelper);
    }
    lastSize = size;
    // Stores the position read before the move, not the corrected one.
    lastPosition = topLeft;
}

}  // namespace vocarix
