#pragma once

#include <memory>
#include <functional>
#include <string>

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"
#include "ui/dialogs/AbstractDialogControl.h"

class QLabel;
class QPushButton;

namespace vocarix {

// A message dialog: title, optional title image, message, extra content and a row of buttons.
// The layout is resources/ui/MessageDialog.ui. No button closes the dialog by itself.
class MessageDialogControl : public AbstractDialogControl, public IInjectionFinishedListener {
public:
    static constexpr const char* LayoutPath = ":/ui/MessageDialog.ui";

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    // A focusable button at the end of the button row.
    QPushButton& AddButton(const std::string& text, std::function<void()> callback);
    void AddElement(QWidget& element);

    std::string GetTitle() const;
    void SetTitle(const std::string& title);
    std::string GetMessage() const;
    void SetMessage(const std::string& message);
    QWidget& GetDialogTitleImage() const { return *dialogTitleImage; }

private:
    QLabel* dialogTitle = nullptr;
    QLabel* dialogMessage = nullptr;
    QWidget* dialogMessageContainer = nullptr;
    QWidget* dialogButtonContainer = nullptr;
    QWidget* dialogTitleImage = nullptr;
    std::shared_ptr<Injector> injector;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
