#include "engine/platform/PlatformServices.h"

#include "core/platform/ApplicationUtils.h"
#include "engine/core/Engine.h"
#include "engine/platform/ScreenUtils.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace vocarix;

namespace {

// Takes the file addresses the desktop would open.
class FileUrlReceiver : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }

public:
    std::vector<std::string> opened;
};

}  // namespace

TEST(PlatformServicesTest, OpenDirectoryAsksTheDesktop) {
    FileUrlReceiver receiver;
    QDesktopServices::setUrlHandler("file", &receiver, "Open");
    PlatformServices::Install();
    ApplicationUtils::OpenDirectory("/songs/Some Artist");
    PlatformServices::Uninstall();
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(receiver.opened, std::vector<std::string>{"file:///songs/Some Artist"});
}

TEST(PlatformServicesTest, ScreenSizes) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const ScreenResolution resolution = ScreenUtils::GetScreenResolution();
    EXPECT_EQ(resolution.Width, static_cast<int>(screen->size().width() * screen->devicePixelRatio()));
    EXPECT_EQ(resolution.Height, static_cast<int>(screen->size().height() * screen->devicePixelRatio()));
    EXPECT_EQ(resolution.RefreshRate, static_cast<int>(std::lround(screen->refreshRate())));

    const double diagonal = std::hypot(screen->size().width(), screen->size().height()) / screen->physicalDotsPerInch();
    EXPECT_DOUBLE_EQ(ScreenUtils::GetPhysicalDiagonalScreenSizeInInches(), diagonal);
    EXPECT_EQ(ScreenUtils::IsLargeScreen(), diagonal > 10);
    EXPECT_NE(ScreenUtils::IsLargeScreen(), ScreenUtils::IsSmallScreen());

    QWidget panel;
    const QSizeF panelSize = ScreenUtils::GetScreenSizeInPanelCoordinates(panel);
    EXPECT_DOUBLE_EQ(panelSize.width(), resolution.Width / panel.devicePixelRatioF());
}

#include "PlatformServicesTest.moc"
