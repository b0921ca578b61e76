/*
 * Turns a wanted on/off state into asynchronous Inhibit and UnInhibit calls on D-Bus. The wanted
 * state, the pending flag and the cookie together decide whether a call is due. The reply handler
 * compares the answer with what is wanted by then, so the state may change while a call is under
 * way.
 */
#include "engine/platform/ScreenSaverInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "core/logging/Console.h"

namespace vocarix {

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection connection, std::string applicationName)
    : connection(std::move(connection)), applicationName(std::move(applicationName)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (cookie.has_value()) {
        CallUnInhibit(*cookie);
    }
}

// While a call is pending, only the wish is recorded. With true, false, true before the reply, one
// Inhibit is sent and its cookie kept; with true, false, the reply handler gives the cookie back.
void ScreenSaverInhibitor::SetInhibited(bool inhibited) {
    inhibitionWanted = inhibited;
    if (inhibited && !cookie.has_value() && !inhibitCallPending) {
        CallInhibit();
    } else if (!inhibited && cookie.has_value()) {
        CallUnInhibit(*cookie);
        cookie.reset();
    }
}

void ScreenSaverInhibitor::CallInhibit() {
    if (!connection.isConnected()) {
        WarnOnce("Cannot keep the screen on: no D-Bus session bus (" + connection.lastError().message() + ")");
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, InterfaceName, "Inhibit");
    call << QString::fromStdString(applicationName) << QString("Singing: the microphone is recording");
    inhibitCallPending = true;
    // The watcher is a child of this object and the slot is bound to it, so no reply is handled
    // after destruction. The call gives up after 5000 milliseconds.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // Cleared before the error check, so that after a failure the next SetInhibited(true) can
        // try again.
        inhibitCallPending = false;
        const QDBusPendingReply<unsigned int> reply = *finished;
        if (reply.isError()) {
            WarnOnce("Cannot keep the screen on: " + reply.error().name() + ": " + reply.error().message());
            return;
        }
        if (inhibitionWanted) {
            cookie = reply.value();
        } else {
            CallUnInhibit(reply.value());
        }
    });
}

void ScreenSaverInhibitor::CallUnInhibit(unsigned int inhibitionCookie) {
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, InterfaceName, "UnInhibit");
    call << inhibitionCookie;
    // No reply is awaited: a failure leaves nothing to undo, and the service drops the inhibition
    // when this process ends anyway.
    connection.send(call);
}

// Only a repeat of the latest message is held back, which keeps repeated attempts from filling the
// log.
void ScreenSaverInhibitor::WarnOnce(const QString& message) {
    if (message != lastWarning) {
        lastWarning = message;
        Console::LogWarning(message.toStdString());
    }
}

}  // namespace vocarix
