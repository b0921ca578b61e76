#include "ui/network/NetworkConfigControl.h"

#include <QLineEdit>

#include "core/settings/ISettings.h"
#include "core/util/PropertyUtils.h"
#include "engine/inject/Injector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/StyleClasses.h"

namespace vocarix {

void NetworkConfigControl::Inject(Injector& injector) {
    networkConfigContainer = &injector.GetElement<QWidget>("networkConfigContainer");
    udpPortOnServerTextField = &injector.GetElement<QLineEdit>("udpPortOnServerTextField");
    udpPortOnClientTextField = &injector.GetElement<QLineEdit>("udpPortOnClientTextField");
    ownHostTextField = &injector.GetElement<QLineEdit>("ownHostTextField");
    settings = &injector.Get<ISettings>();
    sceneObject = &injector.Get<SceneObject>();
}

void NetworkConfigControl::OnInjectionFinished() {
    QLineEdit& serverPortField = *udpPortOnServerTextField;
    subscriptions.Add(BindTextField(
        serverPortField, [this] { return std::to_string(settings->GetUdpPortOnServer()); },
        [this, &serverPortField](const std::string& text) {
            TrySetPortFromString(serverPortField, text, [this](int port) { settings->SetUdpPortOnServer(port); });
        }));
    QLineEdit& clientPortField = *udpPortOnClientTextField;
    subscriptions.Add(BindTextField(
        clientPortField, [this] { return std::to_string(settings->GetUdpPortOnClient()); },
        [this, &clientPortField](const std::string& text) {
            TrySetPortFromString(clientPortField, text, [this](int port) { settings->SetUdpPortOnClient(port); });
        }));
    subscriptions.Add(BindTextField(
        *ownHostTextField, [this] { return settings->GetOwnHost().value_or(""); },
        [this](const std::string& text) { settings->SetOwnHost(text); }));
}

Subscription NetworkConfigControl::BindTextField(QLineEdit& textField, const std::function<std::string()>& valueGetter,
                                                 std::function<void(const std::string&)> valueSetter) {
    textField.setText(QString::fromStdString(valueGetter ? valueGetter() : std::string()));
    const QMetaObject::Connection connection = QObject::connect(
        &textField, &QLineEdit::textChanged, &textField,
        [valueSetter = std::move(valueSetter)](const QString& text) { valueSetter(text.toStdString()); });
    return Subscription([connection] { QObject::disconnect(connection); });
}

bool NetworkConfigControl::IsValidPort(int port) {
    return port >= 1 && port <= 65535;
}

bool NetworkConfigControl::TrySetPortFromString(QLineEdit& textField, const std::string& text,
                                                const std::function<void(int)>& valueSetter) {
    int port = 0;
    const bool isPort = PropertyUtils::TryParseInt(text, port) && IsValidPort(port);
    StyleClasses::Set(textField, InvalidValueStyleClass, !isPort);
    if (isPort) {
        valueSetter(port);
    }
    return isPort;
}

}  // namespace vocarix
