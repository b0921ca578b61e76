#include "app/scenes/SettingsLoadProblemNotice.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/CommonSceneObjectsBinder.h"
#include "app/scenes/MainScreen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/LayoutDocument.h"
#include "support/AppRunFixture.h"
#include "support/ConsoleLogRecorder.h"

using namespace vocarix;

namespace {

class SettingsLoadProblemNoticeTest : public test::AppRunFixture {
protected:
    // The notice on the loaded main screen, or null when there is none.
    QLabel* Notice() {
        LayoutDocument* document = CommonSceneObjectsBinder::GetLayoutDocument();
        return document == nullptr
                   ? nullptr
                   : document->GetRootElement().findChild<QLabel*>(SettingsLoadProblemNotice::ElementName);
    }
    test::ConsoleLogRecorder logs;
};

TEST_F(SettingsLoadProblemNoticeTest, SettingsThatCannotBeSavedAreShownOnTheScreenWithTheirPath) {
    // GIVEN settings whose folder cannot be created (a file stands in its place)
    const std::filesystem::path blocker = DataPath("blocker");
    std::ofstream(blocker) << "a file";
    const std::string settingsPath = (blocker / "Settings.json").string();
    SetCommandLine({"--settingsPath", settingsPath});

    // WHEN the main screen loads
    SceneManager::Instance().LoadScreen(MainScreen::Create());

    // THEN a notice at the top says that and where the settings cannot be saved
    QLabel* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(&CommonSceneObjectsBinder::GetLayoutDocument()->GetRootElement()));
    EXPECT_EQ(notice->text().toStdString().rfind("The settings cannot be saved to " + settingsPath, 0), 0u);
}

TEST_F(SettingsLoadProblemNoticeTest, SettingsThatLoadAndSaveShowNoNotice) {
    SetCommandLine({"--settingsPath", DataPath("Settings.json").string()});
    SceneManager::Instance().LoadScreen(MainScreen::Create());
    EXPECT_EQ(Notice(), nullptr);
}

}  // namespace
