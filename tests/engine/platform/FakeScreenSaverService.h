#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace vocarix::test {

// The desktop's screen saver as a D-Bus service would offer it: Inhibit hands out cookies,
// UnInhibit takes them back. Tests read what was asked.
class FakeScreenSaverService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::vector<QString> inhibitingApplications;
    std::vector<unsigned int> releasedCookies;
    unsigned int nextCookie = 41;

    int ActiveInhibitionCount() const {
        return static_cast<int>(inhibitingApplications.size()) - static_cast<int>(releasedCookies.size());
    }

public slots:
    unsigned int Inhibit(const QString& applicationName, const QString& reason) {
        inhibitingApplications.push_back(applicationName);
        lastReason = reason;
        return ++nextCookie;
    }
    void UnInhibit(unsigned int cookie) { releasedCookies.push_back(cookie); }

public:
    QString lastReason;
};

}  // namespace vocarix::test
