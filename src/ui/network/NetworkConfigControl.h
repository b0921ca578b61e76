#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "core/reactive/Subscription.h"
#include "engine/inject/InjectionRoles.h"

class QLineEdit;
class QWidget;

namespace vocarix {

class ISettings;
class SceneObject;

// The network settings panel: the UDP port on which the game listens for connect requests, the UDP
// port on which this app listens for its answers, and the app's own host address (empty: any local
// address). Every edit is stored in the settings at once; nothing reconnects (the ports of the next
// connect request, the rest at the next start). A port text that is not a port (not a number, or
// outside 1 to 65535) is not stored and marks the field with the style class "error".
class NetworkConfigControl : public INeedInjection, public IInjectionFinishedListener {
public:
    static constexpr const char* InvalidValueStyleClass = "error";

    void Inject(Injector& injector) override;
    void OnInjectionFinished() override;

    // Shows the getter's text, then passes every change of the text to the setter. The first text
    // is set before the handler exists, so it is not written back.
    [[nodiscard]] static Subscription BindTextField(QLineEdit& textField,
                                                    const std::function<std::string()>& valueGetter,
                                                    std::function<void(const std::string&)> valueSetter);

    // Stores a port text when it is a valid port; marks the field otherwise. Returns whether it stored.
    static bool TrySetPortFromString(QLineEdit& textField, const std::string& text,
                                     const std::function<void(int)>& valueSetter);
    static bool IsValidPort(int port);

    QWidget* GetNetworkConfigContainer() const { return networkConfigContainer; }

protected:
    QPointer<QWidget> networkConfigContainer;
    QPointer<QLineEdit> udpPortOnServerTextField;
    QPointer<QLineEdit> udpPortOnClientTextField;
    QPointer<QLineEdit> ownHostTextField;
    ISettings* settings = nullptr;
    SceneObject* sceneObject = nullptr;
    CompositeSubscription subscriptions;
};

}  // namespace vocarix
