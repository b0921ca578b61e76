/*
 * Draws the connection state onto the widgets found at injection. A connect event is folded into
 * the stored view, and the whole view is then written out, visibility first and translated texts
 * last. A language change needs just the last step, because the view still holds the address and
 * attempt count the texts are built from. Injection must come before any other non-static call
 * that touches the widgets.
 */
#include "app/scenes/main/ConnectionStatusControl.h"

#include <QLabel>

#include "app/R/Messages.h"
#include "app/R/UssClassGroups.h"
#include "app/R/UxmlNames.h"
#include "app/network/ConnectEvent.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/ui/ElementExtensions.h"

namespace vocarix {

namespace {

// QPointer turns null when its widget is deleted, so a group can outlive some of its elements.
std::vector<QPointer<QWidget>> Group(const Injector& injector, std::string_view styleClass) {
    std::vector<QPointer<QWidget>> group;
    for (QWidget* element : injector.GetElementsByClass(styleClass)) {
        group.emplace_back(element);
    }
    return group;
}

void SetGroupVisible(const std::vector<QPointer<QWidget>>& group, bool visible) {
    for (const QPointer<QWidget>& element : group) {
        // Skips elements destroyed since injection.
        if (element != nullptr) {
            ElementExtensions::SetVisibleByDisplay(*element, visible);
        }
    }
}

}  // namespace

void ConnectionStatusControl::Inject(Injector& injector) {
    namespace N = R::UxmlNames;
    connectionStatusText = &injector.GetElement<QLabel>(N::connectionStatusText);
    connectionInfoText = &injector.GetElement<QLabel>(N::connectionInfoText);
    connectionThroubleshootingText = &injector.GetElement<QLabel>(N::connectionThroubleshootingText);
    serverErrorResponseText = &injector.GetElement<QLabel>(N::serverErrorResponseText);
    // Optional, unlike the elements above: a layout without it leaves the pointer null, which
    // Apply checks.
    connectingPlaceholder = injector.TryGetElement<QWidget>("connectingPlaceholder");
    onlyVisibleWhenConnected = Group(injector, R::UssClassGroups::onlyVisibleWhenConnected);
    onlyVisibleWhenNotConnected = Group(injector, R::UssClassGroups::onlyVisibleWhenNotConnected);
    // The game's texts are never read as rich text.
    for (QLabel* label : {connectionStatusText.data(), serverErrorResponseText.data(), connectionInfoText.data()}) {
        label->setTextFormat(Qt::PlainText);
    }
}

void ConnectionStatusControl::ShowInitialState() {
    // A fresh view also drops a hint or error text that earlier failures had switched on.
    view = ConnectionStatusView();
    Apply();
}

void ConnectionStatusControl::ApplyConnectEvent(const ConnectEvent& connectEvent) {
    // Next builds on the current view, so the order of events matters.
    view = view.Next(connectEvent);
    Apply();
}

// Static and free of widgets: the text depends on the given view and the current translations
// alone.
std::string ConnectionStatusControl::StatusText(const ConnectionStatusView& view) {
    using EStatusText = ConnectionStatusView::EStatusText;
    switch (view.StatusText) {
        case EStatusText::ConnectedTo:
            return TranslationManager::GetTranslation(R::Messages::companionApp_connectedTo, "remote",
                                                      view.RemoteAddress);
        case EStatusText::ConnectingWithFailedAttempts:
            return TranslationManager::GetTranslation(R::Messages::companionApp_connectingWithFailedAttempts, "count",
                                                      std::to_string(view.FailedAttemptCount));
        case EStatusText::Connecting:
            // Leaves the switch for the plain connecting text below, which needs no parameter.
            break;
    }
    return TranslationManager::GetTranslation(R::Messages::companionApp_connecting);
}

// Writes every part on each call instead of tracking differences, so repeating it with the same
// view changes nothing.
void ConnectionStatusControl::Apply() {
    SetGroupVisible(onlyVisibleWhenConnected, view.IsConnected);
    SetGroupVisible(onlyVisibleWhenNotConnected, !view.IsConnected);
    ElementExtensions::SetVisibleByDisplay(*connectionThroubleshootingText, view.IsTroubleshootingHintVisible);
    ElementExtensions::SetVisibleByDisplay(*serverErrorResponseText, view.IsServerErrorTextVisible);
    if (connectingPlaceholder != nullptr) {
        // The picture shows while not connected with neither text visible. For example, a fourth
        // failed request turns on the hint and so hides the picture.
        ElementExtensions::SetVisibleByDisplay(*connectingPlaceholder, !view.IsConnected &&
                                                                           !view.IsTroubleshootingHintVisible &&
                                                                           !view.IsServerErrorTextVisible);
    }
    // Set even while the label is hidden; visibility was decided separately above.
    serverErrorResponseText->setText(QString::fromStdString(view.ServerErrorText));
    // Without a value the label keeps the text it has, which before the first event is the
    // layout's own.
    if (view.ConnectionInfoText.has_value()) {
        connectionInfoText->setText(QString::fromStdString(*view.ConnectionInfoText));
    }
    UpdateTranslation();
}

// Covers the two labels whose wording is translated; the technical line and the game's error text
// are not touched.
void ConnectionStatusControl::UpdateTranslation() {
    connectionStatusText->setText(QString::fromStdString(StatusText(view)));
    connectionThroubleshootingText->setText(
        QString::fromStdString(TranslationManager::GetTranslation(R::Messages::companionApp_troubleShootingHints)));
}

}  // namespace vocarix
