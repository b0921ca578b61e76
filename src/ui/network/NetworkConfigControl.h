#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/network/GameAddressUtils.h"
#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace vocarix {

class ISettings;
class SceneObject;

// The network settings panel: the address of the game's computer (optional, for networks that drop
// broadcasts), the UDP port on which the game listens for connect requests, the UDP port on which
// this app listens for its answers, and the app's own host address (empty: any local address).
//
// A port is stored at every change of its text that gives a port (1 to 65535); any other text is not
// stored, marks the field with the style class "error" and says under the field what a port is. The
// game address is checked when it is submitted (Return, or leaving the field), since the text on the
// way to an address is seldom one: a well-formed address is stored, an empty text clears the setting,
// a malformed one is not stored and the text under the field says what is wrong. The own host is
// stored as typed. Nothing reconnects: the connect manager reads the game's port and address for
// every request it sends, the rest at its next start.
class NetworkConfigControl : public INeedInjection, public IInjectionFinishedListener {
public:
    static constexpr const char* InvalidValueStyleClass = "error";

    // Translation keys of the panel's texts.
    static constexpr std::string_view GameAddressLabelKey = "options_gameAddress";
    static constexpr std::string_view GameAddressHintKey = "options_gameAddress_hint";
    static constexpr std::string_view UdpPortOnServerLabelKey = "options_udpPortOnServer";
    static constexpr std::string_view UdpPortOnClientLabelKey = "options_udpPortOnClient";
    static constexpr std::string_view OwnHostLabelKey = "options_ownHost";
    static constexpr std::string_view OwnHostHintKey = "options_ownHost_hint";
    static constexpr std::string_view InvalidPortKey = "options_port_error_invalid";
    static constexpr std::string_view GameAddressNotFoundKey = "options_gameAddress_error_notFound";
    static constexpr std::string_view GameAddressOtherFamilyKey = "options_gameAddress_error_otherFamily";

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;
    // The labels, hints and any problem shown, in the current language.
    void UpdateTranslation();

    // Stores the address field's text as the game address when it is well formed (blanks at the
    // ends removed; empty clears the setting) and returns true; otherwise keeps the setting, shows
    // what is wrong and returns false.
    bool SubmitGameAddress();
    // The stored game address that cannot be reached now (a name that does not resolve), shown
    // under the field while no other problem is; nothing when it is reached or not set.
    void SetUnreachableGameAddress(std::optional<std::string> gameAddress);

    // Shows the getter's text, then passes every change of the text to the setter. The first text
    // is set before the handler exists, so it is not written back.
    [[nodiscard]] static Subscription BindTextField(QLineEdit& textField,
                                                    const std::function<std::string()>& valueGetter,
                                                    std::function<void(const std::string&)> valueSetter);

    // Stores a port text when it is a valid port; marks the field otherwise. Returns whether it stored.
    static bool TrySetPortFromString(QLineEdit& textField, const std::string& text,
                                     const std::function<void(int)>& valueSetter);
    static bool IsValidPort(int port);
    // The translation key of the text that explains the problem; empty for None.
    static std::string_view GetProblemTranslationKey(EGameAddressProblem problem);

    QWidget* GetNetworkConfigContainer() const { return networkConfigContainer; }

protected:
    // A text field with the label under it that says what is wrong with its text.
    struct CheckedField {
        QPointer<QLineEdit> textField;
        QPointer<QLabel> problemText;
        // The key of the problem shown; empty while there is none.
        std::string_view problemKey;
    };

    void BindPortField(CheckedField& field, const std::function<int()>& valueGetter,
                       const std::function<void(int)>& valueSetter);
    void ShowPortProblem(CheckedField& field, bool isValid);
    void ShowGameAddressProblem();
    static void ShowProblem(CheckedField& field, std::string_view problemKey, const std::string& text);

    QPointer<QWidget> networkConfigContainer;
    QPointer<QLineEdit> udpPortOnServerTextField;
    QPointer<QLineEdit> udpPortOnClientTextField;
    QPointer<QLineEdit> ownHostTextField;
    QPointer<QLabel> gameAddressLabel;
    QPointer<QLabel> udpPortOnServerLabel;
    QPointer<QLabel> udpPortOnClientLabel;
    QPointer<QLabel> ownHostLabel;
    CheckedField gameAddressField;
    CheckedField udpPortOnServerField;
    CheckedField udpPortOnClientField;
    // What is wrong with the typed (not stored) game address, and the stored one that is not reached.
    EGameAddressProblem gameAddressProblem = EGameAddressProblem::None;
    std::optional<std::string> unreachableGameAddress;
    ISettings* settings = nullptr;
    SceneObject* sceneObject = nullptr;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
