/*
 * Runs a dialog that asks for one text and validates it while it is typed. An edit of the field
 * goes through textChanged to ValidateValue, which sets the OK button and the message from the
 * callback's result. OK goes through TrySubmitValue, which validates again, publishes the text and
 * closes. The path variant reuses all of this and swaps in a callback that looks at the file
 * system.
 */
#include "ui/dialogs/TextInputDialogControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <system_error>

#include "engine/inject/Injector.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

namespace {

constexpr const char* WarningStyleClass = "warning";
constexpr const char* ErrorStyleClass = "error";

}  // namespace

void TextInputDialogControl::Inject(Injector& injector) {
    AbstractDialogControl::Inject(injector);
    dialogTitle = &injector.GetElement<QLabel>("dialogTitle");
    dialogMessage = &injector.GetElement<QLabel>("dialogMessage");
    invalidValueIcon = &injector.GetElement<QWidget>("invalidValueIcon");
    invalidValueLabel = &injector.GetElement<QLabel>("invalidValueLabel");
    textField = &injector.GetElement<QLineEdit>("valueTextField");
    okButton = &injector.GetElement<QAbstractButton>("okButton");
    cancelButton = &injector.GetElement<QAbstractButton>("cancelButton");
}

void TextInputDialogControl::OnInjectionFinished() {
    subscriptions.Add(
        ElementExtensions::RegisterCallbackButtonTriggered(*okButton, [this] { TrySubmitValue(GetValue()); }));
    subscriptions.Add(ElementExtensions::RegisterCallbackButtonTriggered(*cancelButton, [this] { CloseDialog(); }));
    // The text field is also the context object, so the connection ends when the field is
    // destroyed.
    QObject::connect(textField, &QLineEdit::textChanged, textField,
                     [this](const QString& text) { ValidateValue(text.toStdString(), true); });
    cancelButton->setFocus(Qt::OtherFocusReason);
    // Setting an empty text on an empty field emits no textChanged, so the validation is called
    // explicitly afterwards. Passing false disables OK for an invalid start value without showing
    // a message before the user has typed: with the default callback, "" is an error and only OK
    // changes.
    SetInitialValue("");
    ValidateValue(initialValue, false);
}

void TextInputDialogControl::TrySubmitValue(const std::string& textValue) {
    // Validates again because this method is public and can be called with a text that never was
    // in the field. A warning passes here.
    if (ValidateValueCallback &&
        ValidateValueCallback(textValue).Severity == EValueInputDialogValidationResultSeverity::Error) {
        return;
    }
    // Publishes before closing, so the value goes out ahead of the closed event.
    submitValueEventStream.OnNext(textValue);
    CloseDialog();
}

// A missing callback counts as a valid result. An invalid one disables OK and updates the label's
// text even when the message is not to be shown; a message already visible stays visible.
void TextInputDialogControl::ValidateValue(const std::string& textValue, bool showMessageIfInvalid) {
    const ValueInputDialogValidationResult result = ValidateValueCallback
                                                        ? ValidateValueCallback(textValue)
                                                        : ValueInputDialogValidationResult::CreateValidResult();
    if (result.Severity == EValueInputDialogValidationResultSeverity::None) {
        HideValidationMessageAndEnableOkButton();
        return;
    }
    okButton->setEnabled(false);
    if (showMessageIfInvalid) {
        ElementExtensions::ShowByVisibility(*invalidValueIcon);
        ElementExtensions::ShowByVisibility(*invalidValueLabel);
    }
    invalidValueLabel->setText(QString::fromStdString(result.Message));
    // The other severity's class stays until the next valid value.
    StyleClasses::Add(*invalidValueIcon, result.Severity == EValueInputDialogValidationResultSeverity::Error
                                             ? ErrorStyleClass
                                             : WarningStyleClass);
}

void TextInputDialogControl::HideValidationMessage() {
    ElementExtensions::HideByVisibility(*invalidValueIcon);
    ElementExtensions::HideByVisibility(*invalidValueLabel);
    // Both classes are removed because a warning followed by an error leaves the two of them on
    // the icon.
    StyleClasses::Remove(*invalidValueIcon, WarningStyleClass);
    StyleClasses::Remove(*invalidValueIcon, ErrorStyleClass);
}

void TextInputDialogControl::HideValidationMessageAndEnableOkButton() {
    HideValidationMessage();
    okButton->setEnabled(true);
}

void TextInputDialogControl::Reset() {
    // If the field already holds the initial value, setText emits no change and the validation
    // state stays as it is.
    SetValue(initialValue);
}

ValueInputDialogValidationResult TextInputDialogControl::DefaultValidateValueCallback(const std::string& newValue) {
    if (newValue.empty()) {
        return ValueInputDialogValidationResult::CreateErrorResult(EnterValueMessage);
    }
    return ValueInputDialogValidationResult::CreateValidResult();
}

void TextInputDialogControl::SetInitialValue(const std::string& value) {
    initialValue = value;
    SetValue(value);
    // Must follow SetValue, whose change signal may have just shown a message. The OK button keeps
    // the state from that validation: going from "abc" to "" under the default callback leaves OK
    // disabled with no message.
    HideValidationMessage();
}

std::string TextInputDialogControl::GetTitle() const {
    return dialogTitle->text().toStdString();
}

void TextInputDialogControl::SetTitle(const std::string& title) {
    dialogTitle->setText(QString::fromStdString(title));
}

std::string TextInputDialogControl::GetMessage() const {
    return dialogMessage->text().toStdString();
}

void TextInputDialogControl::SetMessage(const std::string& message) {
    dialogMessage->setText(QString::fromStdString(message));
}

std::string TextInputDialogControl::GetValue() const {
    return textField->text().toStdString();
}

void TextInputDialogControl::SetValue(const std::string& value) {
    textField->setText(QString::fromStdString(value));
}

void PathInputDialogControl::OnInjectionFinished() {
    TextInputDialogControl::OnInjectionFinished();
    // Replaces a callback set before the wiring finished. The base has by then validated the empty
    // start value with the earlier callback, and the path check applies from the next change or
    // submit on.
    ValidateValueCallback = &ValidatePath;
}

ValueInputDialogValidationResult PathInputDialogControl::ValidatePath(const std::string& path) {
    if (path.empty()) {
        return ValueInputDialogValidationResult::CreateErrorResult(EnterValueMessage);
    }
    std::error_code error;
    // The error_code overload reports a failed lookup through error instead of throwing. The text
    // is read as UTF-8, which is what toStdString produces.
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::u8path(path), error);
    // Something that exists but is neither a regular file nor a folder, such as a device, is also
    // refused.
    if (!error && (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status))) {
        return ValueInputDialogValidationResult::CreateValidResult();
    }
    return ValueInputDialogValidationResult::CreateErrorResult(FileNotFoundMessage);
}

}  // namespace vocarix
