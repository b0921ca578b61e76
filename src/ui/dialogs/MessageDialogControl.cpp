/*
 * Fills a message dialog's layout with text, buttons and extra content. Inject looks up the named
 * elements, and the other methods work on those pointers, so they need it to have run. Texts are
 * kept in the labels themselves, with no copy in the control.
 */
#include "ui/dialogs/MessageDialogControl.h"

#include <QLabel>
#include <QPushButton>

#include "engine/inject/Injector.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

void MessageDialogControl::Inject(Injector& injector) {
    AbstractDialogControl::Inject(injector);
    dialogTitle = &injector.GetElement<QLabel>("dialogTitle");
    dialogMessage = &injector.GetElement<QLabel>("dialogMessage");
    dialogMessageContainer = &injector.GetElement<QWidget>("dialogMessageContainer");
    dialogButtonContainer = &injector.GetElement<QWidget>("dialogButtonContainer");
    dialogTitleImage = &injector.GetElement<QWidget>("dialogTitleImage");
    // Shares ownership, so the injector lives at least as long as this control; it must already be
    // held by a shared_ptr.
    this->injector = injector.shared_from_this();
}

void MessageDialogControl::OnInjectionFinished() {
    // Clears whatever text the layout carries, so a title or message has to be set after the
    // wiring has finished.
    SetTitle("");
    SetMessage("");
}

QPushButton& MessageDialogControl::AddButton(const std::string& text, std::function<void()> callback) {
    auto* button = new QPushButton(QString::fromStdString(text));
    button->setFocusPolicy(Qt::StrongFocus);
    StyleClasses::Add(*button, "dialogButton");
    // The subscription is kept with the control, and the callback is moved into it.
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*button, std::move(callback)));
    ElementExtensions::AppendChild(*dialogButtonContainer, *button);
    return *button;
}

void MessageDialogControl::AddElement(QWidget& element) {
    ElementExtensions::AppendChild(*dialogMessageContainer, element);
}

std::string MessageDialogControl::GetTitle() const {
    return dialogTitle->text().toStdString();
}

void MessageDialogControl::SetTitle(const std::string& title) {
    dialogTitle->setText(QString::fromStdString(title));
}

std::string MessageDialogControl::GetMessage() const {
    return dialogMessage->text().toStdString();
}

void MessageDialogControl::SetMessage(const std::string& message) {
    dialogMessage->setText(QString::fromStdString(message));
}

}  // namespace vocarix
