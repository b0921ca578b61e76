/*
 * Runs the screen saver inhibitor against a real D-Bus daemon started for each test, with the fake
 * service living in the same process. Calls and replies travel over that bus and are handled by
 * the Qt event loop, so nothing arrives until a test waits with qWaitFor. Between two plain calls
 * the state therefore stays as the first one left it, which the tests use to catch a request in
 * flight.
 */
#include "engine/platform/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "FakeScreenSaverService.h"
#include "support/ConsoleLogRecorder.h"

using namespace vocarix;
using vocarix::test::ConsoleLogRecorder;
using vocarix::test::FakeScreenSaverService;

namespace {

// A private D-Bus session bus for the test, with or without a screen saver service on it.
class ScreenSaverInhibitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus.setProgram("dbus-daemon");
        // The daemon stays in the foreground so that QProcess can end it, and prints its address
        // on standard output, where SetUp reads it.
        bus.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1"});
        bus.start();
        ASSERT_TRUE(bus.waitForStarted(5000)) << "dbus-daemon is missing: run tools/install-deps.sh";
        ASSERT_TRUE(bus.waitForReadyRead(5000));
        // readLine keeps the line break, which must not become part of the address.
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void TearDown() override {
        // Qt keeps connections by name beyond the QDBusConnection objects. If these names stayed,
        // connectToBus in the next test would return the connection to the bus that has ended.
        QDBusConnection::disconnectFromBus("screenSaverService");
        QDBusConnection::disconnectFromBus("app");
        bus.terminate();
        bus.waitForFinished(5000);
    }

    void OfferService() {
        QDBusConnection serviceConnection = QDBusConnection::connectToBus(address, "screenSaverService");
        ASSERT_TRUE(serviceConnection.isConnected());
        // The object is registered before the service name, so a caller that finds the name also
        // finds the object.
        ASSERT_TRUE(serviceConnection.registerObject(ScreenSaverInhibitor::ObjectPath, &service,
                                                     QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serviceConnection.registerService(ScreenSaverInhibitor::ServiceName));
    }
    std::unique_ptr<ScreenSaverInhibitor> Inhibitor() {
        QDBusConnection appConnection = QDBusConnection::connectToBus(address, "app");
        // An EXPECT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(appConnection.isConnected());
        return std::make_unique<ScreenSaverInhibitor>(appConnection, "VocarixCompanion");
    }

    ConsoleLogRecorder log;
    QProcess bus;
    QString address;
    FakeScreenSaverService service;
};

}  // namespace

TEST_F(ScreenSaverInhibitorTest, InhibitsWhileWantedAndReleasesTheCookieAfterwards) {
    OfferService();
    auto inhibitor = Inhibitor();

    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor->GetCookie().has_value(); }, 5000));
    EXPECT_EQ(service.inhibitingApplications, std::vector<QString>{"VocarixCompanion"});
    EXPECT_FALSE(service.lastReason.isEmpty());
    // The fake raises its counter from 41 before returning it, so the first cookie is 42.
    const unsigned int cookie = *inhibitor->GetCookie();

    // Asking twice does not inhibit twice.
    inhibitor->SetInhibited(true);
    inhibitor->SetInhibited(false);
    // The cookie is forgotten at once, but the service hears of the release only when events are
    // processed, hence the wait that follows.
    EXPECT_FALSE(inhibitor->GetCookie().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.releasedCookies.empty(); }, 5000));
    EXPECT_EQ(service.releasedCookies, std::vector<unsigned int>{cookie});
    // One inhibition minus one release gives 0; a second Inhibit call would have left 1.
    EXPECT_EQ(service.ActiveInhibitionCount(), 0);
    EXPECT_EQ(log.Count(EConsoleLogType::Warning), 0);
}

TEST_F(ScreenSaverInhibitorTest, AnInhibitionNoLongerWantedWhenItsReplyArrivesIsReleasedAtOnce) {
    OfferService();
    auto inhibitor = Inhibitor();

    inhibitor->SetInhibited(true);
    inhibitor->SetInhibited(false);
    // No events ran between the two calls, so the first request is still unanswered and there is
    // no cookie to release yet. The release can only follow once the reply brings one.
    EXPECT_TRUE(inhibitor->IsCallPending());

    ASSERT_TRUE(QTest::qWaitFor([&] { return service.releasedCookies.size() == 1; }, 5000));
    EXPECT_EQ(service.ActiveInhibitionCount(), 0);
    EXPECT_FALSE(inhibitor->GetCookie().has_value());
}

TEST_F(ScreenSaverInhibitorTest, EndingTheInhibitorReleasesItsInhibition) {
    OfferService();
    auto inhibitor = Inhibitor();
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor->GetCookie().has_value(); }, 5000));

    // The cookie has already arrived here, so the destructor itself has to send the release.
    inhibitor.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return service.ActiveInhibitionCount() == 0; }, 5000));
}

TEST_F(ScreenSaverInhibitorTest, WithoutAScreenSaverServiceItWarnsOnceAndGoesOn) {
    auto inhibitor = Inhibitor();

    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inhibitor->IsCallPending(); }, 5000));
    inhibitor->SetInhibited(false);
    // Asking again after a failure must not add a second warning, whichever way the inhibitor
    // handles the repeat.
    inhibitor->SetInhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inhibitor->IsCallPending(); }, 5000));

    EXPECT_FALSE(inhibitor->GetCookie().has_value());
    const std::vector<std::string> warnings = log.WithPrefix(EConsoleLogType::Warning, "Cannot keep the screen on: ");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos) << warnings[0];

    // No connection was opened under this name, so the object is not connected. The inhibitor then
    // starts no call and logs its own warning, which names the missing bus.
    ScreenSaverInhibitor withoutBus(QDBusConnection("none"), "VocarixCompanion");
    withoutBus.SetInhibited(true);
    EXPECT_FALSE(withoutBus.IsCallPending());
    EXPECT_EQ(log.WithPrefix(EConsoleLogType::Warning, "Cannot keep the screen on: no D-Bus session bus").size(), 1u);
}
