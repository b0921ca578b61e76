/*
 * Checks the platform services against the real Qt screen and desktop API, and against a fixed
 * Android storage. Installing the services, the storage and the URL handler changes state shared
 * by the whole process, so the tests that do so undo it before they end.
 */
#include "engine/platform/PlatformServices.h"

#include "core/platform/ApplicationUtils.h"
#include "engine/core/Engine.h"
#include "engine/platform/ScreenUtils.h"
#include "core/platform/AndroidUtils.h"
#include "core/platform/IAndroidStorage.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/ui/PanelHelper.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace vocarix;

namespace {

class FixedAndroidStorage : public IAndroidStorage {
public:
    std::vector<std::optional<AppSpecificFolder>> GetExternalFilesDirs() override {
        return {AppSpecificFolder{"/storage/emulated/0/Android/data/app/files", false, true}};
    }
    bool IsAvailable() const override { return true; }
};

// Takes the file addresses the desktop would open.
class FileUrlReceiver : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices calls this slot by its name, so it has to stay a slot of a Q_OBJECT class.
    // QUrl::toString decodes escapes for reading, which is why the expected address has a plain
    // space.
    void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }

public:
    std::vector<std::string> opened;
};

}  // namespace

TEST(PlatformServicesTest, OpenDirectoryAsksTheDesktop) {
    FileUrlReceiver receiver;
    // The handler must be in place before the directory is opened, and removed before the
    // receiver, a local object, goes out of scope.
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
    // Qt reports the size in device-independent pixels, so it is scaled up and then cut, not
    // rounded: 1366 at a ratio of 1.25 is 1707.5 and gives 1707. The refresh rate is rounded
    // instead, so 59.94 gives 60.
    EXPECT_EQ(resolution.Width, static_cast<int>(screen->size().width() * screen->devicePixelRatio()));
    EXPECT_EQ(resolution.Height, static_cast<int>(screen->size().height() * screen->devicePixelRatio()));
    EXPECT_EQ(resolution.RefreshRate, static_cast<int>(std::lround(screen->refreshRate())));

    // The limit itself still counts as small: 800 by 600 has a diagonal of 1000 dots, which at 100
    // dots per inch is exactly 10 inches and not large.
    const double diagonal = std::hypot(screen->size().width(), screen->size().height()) / screen->physicalDotsPerInch();
    EXPECT_DOUBLE_EQ(ScreenUtils::GetPhysicalDiagonalScreenSizeInInches(), diagonal);
    EXPECT_EQ(ScreenUtils::IsLargeScreen(), diagonal > 10);
    EXPECT_NE(ScreenUtils::IsLargeScreen(), ScreenUtils::IsSmallScreen());

    QWidget panel;
    panel.resize(320, 200);
    const PanelHelper panelHelper(panel, PanelSettings());
    EXPECT_EQ(ScreenUtils::GetScreenSizeInPanelCoordinates(panelHelper), panelHelper.GetScreenSizeInPanelCoordinates());
}

TEST(PlatformServicesTest, StorageNamesAreTranslatedOnTheMainThreadOnly) {
    // Declares the test's own thread the main one, so the direct calls below get translations
    // while the call from the std::thread falls back to the fixed English name.
    MainThreadDispatcher::SetMainThread(std::this_thread::get_id());
    auto storage = std::make_shared<FixedAndroidStorage>();
    AndroidUtils::SetStorage(storage);
    PlatformServices::Install();
    const std::string path = "/storage/emulated/0/Songs";
    // Without a translation manager the fixed names are used.
    EXPECT_EQ(ApplicationUtils::ReplacePathsWithDisplayString(path), "Internal Storage//Songs");
    {
        TranslationManager translations(VOCARIX_SOURCE_DIR "/resources/translations");
        translations.ApplyLanguage(SystemLanguage::German);
        EXPECT_EQ(ApplicationUtils::ReplacePathsWithDisplayString(path), "Interner Speicher//Songs");
        std::string offMainThread;
        // Joining at once makes the result, written through a reference, ready to read on the next
        // line.
        std::thread([&] { offMainThread = ApplicationUtils::ReplacePathsWithDisplayString(path); }).join();
        EXPECT_EQ(offMainThread, "Internal Storage//Songs");
    }
    PlatformServices::Uninstall();
    AndroidUtils::SetStorage(nullptr);
}

#include "PlatformServicesTest.moc"
