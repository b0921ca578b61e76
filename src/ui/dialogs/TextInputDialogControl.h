#pragma once

#include <functional>
#include <string>

#include "core/reactive/Subject.h"
#include "engine/inject/InjectionRoles.h"
#include "ui/dialogs/AbstractDialogControl.h"
#include "ui/dialogs/ValueInputDialogValidationResult.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace vocarix {

// A dialog asking for one text: title, message, a text field, OK and Cancel, and a validation
// message under the field that follows every change. The layout is resources/ui/TextInputDialog.ui.
//
// Any validation result other than valid disables OK (a warning too), while submitting refuses only
// errors: a caller may submit a value with a warning itself.
class TextInputDialogControl : public AbstractDialogControl, public IInjectionFinishedListener {
public:
    using ValidateValueFunction = std::function<ValueInputDialogValidationResult(const std::string&)>;

    static constexpr const char* LayoutPath = ":/ui/TextInputDialog.ui";
    static constexpr const char* EnterValueMessage = "Enter a value please";

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    // Publishes the text and closes the dialog, unless the validation gives an error.
    void TrySubmitValue(const std::string& textValue);
    void ValidateValue(const std::string& textValue, bool showMessageIfInvalid);
    void HideValidationMessage();
    void HideValidationMessageAndEnableOkButton();
    // Puts the initial value back into the text field (which validates it).
    void Reset();

    // An empty value is an error, any other is valid.
    static ValueInputDialogValidationResult DefaultValidateValueCallback(const std::string& newValue);

    Subject<std::string>& SubmitValueEventStream() { return submitValueEventStream; }
    // Null means no validation.
    ValidateValueFunction ValidateValueCallback = &DefaultValidateValueCallback;

    const std::string& GetInitialValue() const { return initialValue; }
    // Stores the value, puts it into the text field and hides the validation message.
    void SetInitialValue(const std::string& value);
    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    std::string GetMessage() const;
    void SetMessage(const std::string& message);
    std::string GetValue() const;
    void SetValue(const std::string& value);

    QLineEdit& GetTextField() const { return *textField; }
    QAbstractButton& GetOkButton() const { return *okButton; }
    QAbstractButton& GetCancelButton() const { return *cancelButton; }
    QLabel& GetInvalidValueLabel() const { return *invalidValueLabel; }
    QWidget& GetInvalidValueIcon() const { return *invalidValueIcon; }

private:
    QLabel* dialogTitle = nullptr;
    QLabel* dialogMessage = nullptr;
    QWidget* invalidValueIcon = nullptr;
    QLabel* invalidValueLabel = nullptr;
    QLineEdit* textField = nullptr;
    QAbstractButton* okButton = nullptr;
    QAbstractButton* cancelButton = nullptr;
    Subject<std::string> submitValueEventStream;
    std::string initialValue;
    CompositeSubscription subscriptions;
};

// A text input dialog whose value must name an existing file or folder.
class PathInputDialogControl : public TextInputDialogControl {
public:
    static constexpr const char* FileNotFoundMessage = "File not found";

    void OnInjectionFinished() override;
    static ValueInputDialogValidationResult ValidatePath(const std::string& path);
};

}  // namespace vocarix
