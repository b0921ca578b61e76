#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/DontDestroyOnLoadManager.h"
#include "app/settings/SettingsManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace vocarix::test {

// A clean simulated run: no screen, no adopted kept object, settings unset, a temporary data
// folder and a command line of the test's choosing.
class AppRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dataFolder.isValid());
        qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
        SceneManager::Instance().ResetForTests();
        DontDestroyOnLoadManager::ResetForTests();
        SettingsManager::StaticInit();
        Engine::SetPlaying(true);
        SetCommandLine({});
    }
    void TearDown() override {
        SceneManager::Instance().ResetForTests();
        DontDestroyOnLoadManager::ResetForTests();
        SettingsManager::StaticInit();
        Engine::SetPlaying(false);
        Engine::SetCommandLine({});
    }

    void SetCommandLine(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "/usr/bin/vocarix-companion");
        Engine::SetCommandLine(std::move(arguments));
    }
    // The main screen discovers the game by broadcasting: tests that load it run only inside a
    // private network (tools/in-isolated-net.sh sets VOCARIX_ISOLATED_NET=1).
    static bool IsInIsolatedNetwork() {
        const char* isolated = std::getenv("VOCARIX_ISOLATED_NET");
        return isolated != nullptr && std::string(isolated) == "1";
    }
    std::filesystem::path DataPath(const std::string& name) const {
        return std::filesystem::path(dataFolder.path().toStdString()) / name;
    }

    QTemporaryDir dataFolder;
};

}  // namespace vocarix::test
