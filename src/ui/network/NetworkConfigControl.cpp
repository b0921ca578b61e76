/*
 * Connects the fields of the network panel to the settings and shows what is wrong with their
 * texts. Inject must run first, since OnInjectionFinished fills the fields from the settings and
 * attaches the handlers. Ports and the own host are handled at every text change, the game address
 * only on submit. Problems end up in ShowProblem, which keeps a translation key, so that a change
 * of language can look up the message again. The game address line also reports a stored address
 * that cannot be reached, but a problem with the typed text goes first.
 */
#include "ui/network/NetworkConfigControl.h"

#include <QLabel>
#include <QLineEdit>

#include "core/network/NetworkPortUtils.h"
#include "core/settings/ISettings.h"
#include "core/util/PropertyUtils.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ElementExtensions.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

namespace {

QString Translated(std::string_view key) {
    return QString::fromStdString(TranslationManager::GetTranslation(key));
}

}  // namespace

void NetworkConfigControl::Inject(Injector& injector) {
    networkConfigContainer = &injector.GetElement<QWidget>("networkConfigContainer");
    udpPortOnServerTextField = &injector.GetElement<QLineEdit>("udpPortOnServerTextField");
    udpPortOnClientTextField = &injector.GetElement<QLineEdit>("udpPortOnClientTextField");
    ownHostTextField = &injector.GetElement<QLineEdit>("ownHostTextField");
    gameAddressLabel = &injector.GetElement<QLabel>("gameAddressLabel");
    udpPortOnServerLabel = &injector.GetElement<QLabel>("udpPortOnServerLabel");
    udpPortOnClientLabel = &injector.GetElement<QLabel>("udpPortOnClientLabel");
    ownHostLabel = &injector.GetElement<QLabel>("ownHostLabel");
    gameAddressField = {&injector.GetElement<QLineEdit>("gameAddressTextField"),
                        &injector.GetElement<QLabel>("gameAddressProblemText"),
                        {}};
    // Reuses the text field pointers assigned above, so the port fields must be filled after them.
    udpPortOnServerField = {udpPortOnServerTextField, &injector.GetElement<QLabel>("udpPortOnServerProblemText"), {}};
    udpPortOnClientField = {udpPortOnClientTextField, &injector.GetElement<QLabel>("udpPortOnClientProblemText"), {}};
    settings = &injector.Get<ISettings>();
    sceneObject = &injector.Get<SceneObject>();
}

void NetworkConfigControl::OnInjectionFinished() {
    BindPortField(
        udpPortOnServerField, [this] { return settings->GetUdpPortOnServer(); },
        [this](int port) { settings->SetUdpPortOnServer(port); });
    BindPortField(
        udpPortOnClientField, [this] { return settings->GetUdpPortOnClient(); },
        [this](int port) { settings->SetUdpPortOnClient(port); });
    // A missing own host is shown as empty text. Emptying the field passes an empty string to the
    // setter, whereas an emptied game address is passed as nullopt.
    subscriptions.Add(BindTextField(
        *ownHostTextField, [this] { return settings->GetOwnHost().value_or(""); },
        [this](const std::string& text) { settings->SetOwnHost(text); }));

    // The game address: checked when submitted. A stored address that is malformed (written into the
    // settings file by hand) is shown with its problem; the connect manager does not use it.
    QLineEdit& gameAddressTextField = *gameAddressField.textField;
    // The text is set before the handlers are connected, and the problem is worked out here, so a
    // bad stored address is reported without a submit and without being written back.
    const std::string storedGameAddress = GameAddressUtils::Normalize(settings->GetGameAddress());
    gameAddressTextField.setText(QString::fromStdString(storedGameAddress));
    gameAddressProblem = GameAddressUtils::Validate(storedGameAddress);
    // Qt emits editingFinished on Return and again when the field loses focus. Submitting twice
    // does no harm, as the second pass handles the same text.
    const QMetaObject::Connection submitted = QObject::connect(&gameAddressTextField, &QLineEdit::editingFinished,
                                                               &gameAddressTextField, [this] { SubmitGameAddress(); });
    // Typing on after a refusal takes the refusal away until the next submit.
    const QMetaObject::Connection edited =
        QObject::connect(&gameAddressTextField, &QLineEdit::textEdited, &gameAddressTextField, [this] {
            // textEdited reports typing only, not setText, so the rewrite in SubmitGameAddress
            // does not come through here. With the typed problem gone, a message about the stored
            // address may appear again.
            if (gameAddressProblem != EGameAddressProblem::None) {
                gameAddressProblem = EGameAddressProblem::None;
                ShowGameAddressProblem();
            }
        });
    // Both handlers capture this, while their connections belong to the text field. Disconnecting
    // them with the other subscriptions keeps a field that outlives the control from calling into
    // it.
    subscriptions.Add(Subscription([submitted, edited] {
        QObject::disconnect(submitted);
        QObject::disconnect(edited);
    }));
    ShowGameAddressProblem();
    UpdateTranslation();
}

void NetworkConfigControl::UpdateTranslation() {
    gameAddressLabel->setText(Translated(GameAddressLabelKey));
    gameAddressField.textField->setPlaceholderText(Translated(GameAddressHintKey));
    udpPortOnServerLabel->setText(Translated(UdpPortOnServerLabelKey));
    udpPortOnClientLabel->setText(Translated(UdpPortOnClientLabelKey));
    ownHostLabel->setText(Translated(OwnHostLabelKey));
    ownHostTextField->setPlaceholderText(Translated(OwnHostHintKey));
    // The problem key already says whether the field was valid, so the port text is not parsed
    // again; only its message is fetched in the new language.
    for (CheckedField* field : {&udpPortOnServerField, &udpPortOnClientField}) {
        ShowPortProblem(*field, field->problemKey.empty());
    }
    ShowGameAddressProblem();
}

// The problem is recorded even on refusal, and the typed text stays in the field for correction.
bool NetworkConfigControl::SubmitGameAddress() {
    const std::string gameAddress = GameAddressUtils::Normalize(gameAddressField.textField->text().toStdString());
    gameAddressProblem = GameAddressUtils::Validate(gameAddress);
    if (gameAddressProblem == EGameAddressProblem::None) {
        if (gameAddress.empty()) {
            settings->SetGameAddress(std::nullopt);
        } else {
            settings->SetGameAddress(gameAddress);
        }
        // Shows the text as stored, so "  game  " becomes "game" in the field.
        gameAddressField.textField->setText(QString::fromStdString(gameAddress));
    }
    ShowGameAddressProblem();
    return gameAddressProblem == EGameAddressProblem::None;
}

// Passing nullopt withdraws the message. The address is compared with the stored one only when
// shown, so a report about an address replaced since then is ignored.
void NetworkConfigControl::SetUnreachableGameAddress(std::optional<std::string> gameAddress) {
    unreachableGameAddress = std::move(gameAddress);
    ShowGameAddressProblem();
}

// Picks one message in a fixed order: the problem of the typed text, then the unreachable stored
// address, then none.
void NetworkConfigControl::ShowGameAddressProblem() {
    if (gameAddressProblem != EGameAddressProblem::None) {
        const std::string_view key = GetProblemTranslationKey(gameAddressProblem);
        ShowProblem(gameAddressField, key, TranslationManager::GetTranslation(key));
        return;
    }
    // Only about the address that is stored, and only while it is one the manager may use.
    const std::string storedGameAddress = GameAddressUtils::Normalize(settings->GetGameAddress());
    // The stored side is normalized before comparing, so the reported address must be in
    // normalized form to match.
    if (unreachableGameAddress.has_value() && *unreachableGameAddress == storedGameAddress &&
        GameAddressUtils::Validate(storedGameAddress) == EGameAddressProblem::None) {
        // An IP address of the other family than the app's socket is found, but cannot be sent to.
        const bool isIpv6 = GameAddressUtils::IsIpv6Address(storedGameAddress);
        // A host name is neither kind of IP address and gets the "not found" message. An IPv4
        // address with an IPv6 own host gets the "other family" message. An own host that is not
        // an IPv6 address counts as IPv4 here.
        const bool isIpAddress = isIpv6 || GameAddressUtils::IsIpv4Address(storedGameAddress);
        const bool isOwnHostIpv6 = GameAddressUtils::IsIpv6Address(GameAddressUtils::Normalize(settings->GetOwnHost()));
        if (isIpAddress && isIpv6 != isOwnHostIpv6) {
            ShowProblem(gameAddressField, GameAddressOtherFamilyKey,
                        TranslationManager::GetTranslation(GameAddressOtherFamilyKey,
                                                           {{"address", storedGameAddress},
                                                            {"family", isIpv6 ? "IPv6" : "IPv4"},
                                                            {"ownFamily", isOwnHostIpv6 ? "IPv6" : "IPv4"}}));
        } else {
            ShowProblem(gameAddressField, GameAddressNotFoundKey,
                        TranslationManager::GetTranslation(GameAddressNotFoundKey, "address", storedGameAddress));
        }
        // Not the field's fault: the text is well formed, so the field is not marked.
        StyleClasses::Set(*gameAddressField.textField, InvalidValueStyleClass, false);
        return;
    }
    ShowProblem(gameAddressField, {}, {});
}

void NetworkConfigControl::BindPortField(CheckedField& field, const std::function<int()>& valueGetter,
                                         const std::function<void(int)>& valueSetter) {
    // The handler keeps a reference to the field, which must therefore outlive the subscription;
    // the members passed here do. The setter is copied because it is called long after this method
    // returns.
    QLineEdit& textField = *field.textField;
    subscriptions.Add(BindTextField(
        textField, [valueGetter] { return std::to_string(valueGetter()); },
        [this, &field, valueSetter](const std::string& text) {
            // Each valid stage of typing is stored. Typing 70000 stores 7, 70, 700 and 7000, then
            // the last digit is refused and the setting stays at 7000.
            ShowPortProblem(field, TrySetPortFromString(*field.textField, text, valueSetter));
        }));
    // A port from the settings file that is none is shown with its problem as well.
    ShowPortProblem(field, IsValidPort(valueGetter()));
}

void NetworkConfigControl::ShowPortProblem(CheckedField& field, bool isValid) {
    if (isValid) {
        ShowProblem(field, {}, {});
    } else {
        ShowProblem(field, InvalidPortKey, TranslationManager::GetTranslation(InvalidPortKey));
    }
}

// The key alone decides whether the message is visible and the field marked. It is kept as a view,
// so callers must pass text that outlives the field, such as the constants and literals used here.
void NetworkConfigControl::ShowProblem(CheckedField& field, std::string_view problemKey, const std::string& text) {
    field.problemKey = problemKey;
    field.problemText->setText(QString::fromStdString(text));
    ElementExtensions::SetVisibleByDisplay(*field.problemText, !problemKey.empty());
    StyleClasses::Set(*field.textField, InvalidValueStyleClass, !problemKey.empty());
}

// A missing getter gives an empty text, but the setter is called unchecked and must be callable.
// The connection lasts until the returned subscription ends or the text field is destroyed.
Subscription NetworkConfigControl::BindTextField(QLineEdit& textField, const std::function<std::string()>& valueGetter,
                                                 std::function<void(const std::string&)> valueSetter) {
    textField.setText(QString::fromStdString(valueGetter ? valueGetter() : std::string()));
    const QMetaObject::Connection connection = QObject::connect(
        &textField, &QLineEdit::textChanged, &textField,
        [valueSetter = std::move(valueSetter)](const QString& text) { valueSetter(text.toStdString()); });
    return Subscription([connection] { QObject::disconnect(connection); });
}

bool NetworkConfigControl::IsValidPort(int port) {
    return NetworkPortUtils::IsValidPort(port);
}

bool NetworkConfigControl::TrySetPortFromString(QLineEdit& textField, const std::string& text,
                                                const std::function<void(int)>& valueSetter) {
    int port = 0;
    // The range is checked only after parsing succeeds: "abc" fails the first test, "0" the
    // second. In both cases the setter is not called.
    const bool isPort = PropertyUtils::TryParseInt(text, port) && IsValidPort(port);
    StyleClasses::Set(textField, InvalidValueStyleClass, !isPort);
    if (isPort) {
        valueSetter(port);
    }
    return isPort;
}

// The returned views point to string literals, so CheckedField can keep them as its problem key.
std::string_view NetworkConfigControl::GetProblemTranslationKey(EGameAddressProblem problem) {
    switch (problem) {
        case EGameAddressProblem::None:
            return {};
        case EGameAddressProblem::TooLong:
            return "options_gameAddress_error_tooLong";
        case EGameAddressProblem::InvalidCharacter:
            return "options_gameAddress_error_invalidCharacter";
        case EGameAddressProblem::InvalidHostNameLabel:
            return "options_gameAddress_error_invalidHostNameLabel";
        case EGameAddressProblem::InvalidIpv4Address:
            return "options_gameAddress_error_invalidIpv4Address";
        case EGameAddressProblem::InvalidIpv6Address:
            return "options_gameAddress_error_invalidIpv6Address";
        case EGameAddressProblem::HasPort:
            return "options_gameAddress_error_hasPort";
    }
    // Reached only by a value that no case above covers; it still gets a message, because an empty
    // key would hide the problem.
    return "options_gameAddress_error_invalidCharacter";
}

}  // namespace vocarix
