#pragma once

#include <QDBusConnection>
#include <QObject>
#include <optional>
#include <string>

namespace vocarix {

// Keeps the desktop's screen saver (and the screen's power saving) off while inhibited, through
// the freedesktop interface org.freedesktop.ScreenSaver on a D-Bus connection. Calls never block:
// the reply of Inhibit arrives later, and an inhibition that is no longer wanted by then is
// released at once. The service ends an inhibition itself when this process goes away.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ServiceName = "org.freedesktop.ScreenSaver";
    static constexpr const char* ObjectPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char* InterfaceName = "org.freedesktop.ScreenSaver";

    explicit ScreenSaverInhibitor(QDBusConnection connection, std::string applicationName);
    ~ScreenSaverInhibitor() override;

    void SetInhibited(bool inhibited);
    bool IsInhibitionWanted() const { return inhibitionWanted; }
    // The service's cookie of the inhibition in force; nothing when none is.
    std::optional<unsigned int> GetCookie() const { return cookie; }
    bool IsCallPending() const { return inhibitCallPending; }

private:
    void CallInhibit();
    void CallUnInhibit(unsigned int inhibitionCookie);
    void WarnOnce(const QString& message);

    QDBusConnection connection;
    std::string applicationName;
    bool inhibitionWanted = false;
    bool inhibitCallPending = false;
    std::optional<unsigned int> cookie;
    QString lastWarning;
};

}  // namespace vocarix
