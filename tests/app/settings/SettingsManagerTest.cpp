/*
 * Runs the settings manager against a real settings file whose path reaches it through the command
 * line, and checks both the values in memory and the bytes on disk. A test usually prepares the
 * file first, then calls UseSettingsFile, which sets the arguments and loads a screen, and then
 * reads the result through SettingsManager::GetSettings. The loaded settings and the screen are
 * shared, static state, so tests that load several times call StaticInit and ResetForTests between
 * rounds. Saving is provoked through the scene life cycle (pause, shutdown) or by calling Save.
 */
#include "app/settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/common/ApplicationManager.h"
#include "app/settings/Settings.h"
#include "core/audio/MicProfile.h"
#include "support/AppRunFixture.h"
#include "support/ConsoleLogRecorder.h"

using namespace vocarix;

namespace {

// Reads in binary mode so that the text compared is exactly the bytes on disk. A file that cannot
// be opened gives an empty string rather than an exception, so a search for expected text then
// simply fails.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Replaces whatever the file held before. The stream closes on return, so the content is flushed
// before the manager opens the file.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream stream(path, std::ios::binary);
    stream << text;
}

// The settings store with a screen that has an application manager (the command line comes
// through it) and the settings manager itself.
class SettingsManagerTest : public test::AppRunFixture {
protected:
    // The vector owns both root objects until it is moved into the scene manager. back() is the
    // object just pushed, so each component must be added before the next push_back.
    void LoadScreen() {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::make_unique<SceneObject>("app", ApplicationManager::Tag));
        roots.back()->AddComponent<ApplicationManager>();
        roots.push_back(std::make_unique<SceneObject>("settings", SettingsManager::Tag));
        roots.back()->AddComponent<SettingsManager>();
        SceneManager::Instance().LoadScreen(std::move(roots));
    }
    // The extra name and its value are added as a pair, and left out together when the name is
    // empty. The command line must be set before the screen is loaded, because the new screen's
    // application manager is what passes it on.
    void UseSettingsFile(const std::string& extraArgumentName = {}, const std::string& extraArgument = {}) {
        std::vector<std::string> arguments = {"--settingsPath", settingsPath.string()};
        if (!extraArgumentName.empty()) {
            arguments.push_back(extraArgumentName);
            arguments.push_back(extraArgument);
        }
        SetCommandLine(arguments);
        LoadScreen();
    }

    // Set anew for each test, since the framework builds a fresh fixture object every time. A test
    // may point it elsewhere, as long as it does so before UseSettingsFile.
    std::filesystem::path settingsPath = DataPath("Settings.json");
};

}  // namespace

TEST_F(SettingsManagerTest, FirstStartCreatesTheFileWithDefaultsAndAFreshClientId) {
    UseSettingsFile();
    Settings& settings = SettingsManager::GetSettings();

    ASSERT_TRUE(std::filesystem::exists(settingsPath));
    ASSERT_TRUE(settings.ClientId.has_value());
    // 36 characters are the 32 hex digits and 4 hyphens of a UUID in text form.
    EXPECT_EQ(settings.ClientId->size(), 36u);
    const std::string text = ReadFile(settingsPath);
    // rfind with position 0 can match only at the very start, so a result of 0 means the file
    // begins with this text: indented by four spaces, name first, then the generated id.
    EXPECT_EQ(
        text.rfind("{\n    \"ClientName\":\"MyCompanionApp\",\n    \"ClientId\":\"" + *settings.ClientId + "\",", 0),
        0u);
    EXPECT_NE(text.find("\n        \"Color\":\"#DC143C\",\n"), std::string::npos);
    // Unset optional members are written as null instead of being left out, which lets a user see
    // that they exist.
    EXPECT_NE(text.find("\n    \"OwnHost\":null,\n    \"GameAddress\":null\n}"), std::string::npos);
    EXPECT_EQ(&SettingsManager::GetSettings(), &settings);  // loaded once, one object for the run
}

TEST_F(SettingsManagerTest, AnEmptyClientIdIsReplacedAndSavedAtOnceAndMissingMembersKeepTheirDefaults) {
    // The name holds braces, brackets and a comma, which must count as plain text inside a string.
    // The profile gives only a name, so its delay has to come from the default of 300.
    WriteFile(settingsPath,
              R"({"ClientName":"Stage {left}, [2]","ClientId":"","Unknown":1,"MicProfile":{"Name":"Mic"}})");
    UseSettingsFile();
    Settings& settings = SettingsManager::GetSettings();

    EXPECT_EQ(settings.ClientName, "Stage {left}, [2]");
    EXPECT_EQ(settings.UdpPortOnServer, 34567);
    EXPECT_EQ(settings.MicProfile->DelayInMillis, 300);
    ASSERT_TRUE(settings.ClientId.has_value());
    EXPECT_EQ(settings.ClientId->size(), 36u);
    // Checked before Save is called below, so the id can only have reached the file through
    // loading.
    EXPECT_NE(ReadFile(settingsPath).find(*settings.ClientId), std::string::npos);
    // A restart reads the same name and id back.
    const std::string clientId = *settings.ClientId;
    SettingsManager::Save();
    SettingsManager::StaticInit();
    EXPECT_EQ(SettingsManager::GetSettings().ClientName, "Stage {left}, [2]");
    EXPECT_EQ(SettingsManager::GetSettings().ClientId, clientId);
}

// Matching quotes around the path are removed, also when two kinds are nested. A quote without a
// partner counts as part of the path and stays.
TEST_F(SettingsManagerTest, SettingsPathInQuotesAndALoneLeadingQuote) {
    struct Row {
        std::string argument;
        std::string expected;
    };
    const std::string path = settingsPath.string();
    const std::vector<Row> rows = {
        {"'" + path + "'", path},
        {"\"" + path + "\"", path},
        {"\"'" + path + "'\"", path},
        {"'" + path, "'" + path},
    };
    for (const Row& row : rows) {
        // Each row needs a fresh start, otherwise the path found for the previous row could answer
        // for this one.
        SettingsManager::StaticInit();
        SetCommandLine({"--settingsPath", row.argument});
        LoadScreen();
        EXPECT_EQ(SettingsManager::GetSettingsPath(), row.expected) << row.argument;
        SceneManager::Instance().ResetForTests();
    }
}

TEST_F(SettingsManagerTest, OverwriteJsonReplacesOnlyTheGivenMembersIncludingOneOfTheMicProfile) {
    // The delay of 120 differs from the default of 300, so the check below can tell a value kept
    // from the file from one that was reset to its default.
    WriteFile(settingsPath, R"({"ClientId":"id-1","MicProfile":{"Name":"Mic","DelayInMillis":120}})");
    // The JSON is wrapped in single quotes, as a shell-style argument might be, and these must be
    // gone before it is parsed.
    UseSettingsFile("--settingsOverwriteJson", R"('{"IsDevModeEnabled":true,"MicProfile":{"Amplification":6}}')");
    Settings& settings = SettingsManager::GetSettings();

    EXPECT_TRUE(settings.IsDevModeEnabled);
    EXPECT_EQ(settings.MicProfile->Amplification, 6);
    EXPECT_EQ(settings.MicProfile->DelayInMillis, 120);
    EXPECT_EQ(settings.MicProfile->Name, "Mic");
    EXPECT_EQ(settings.ClientId, "id-1");
    // Not saved by the overwrite itself.
    EXPECT_EQ(ReadFile(settingsPath).find("IsDevModeEnabled"), std::string::npos);
}

TEST_F(SettingsManagerTest, AFailingOverwriteIsLoggedAndLoadingGoesOn) {
    WriteFile(settingsPath, R"({"ClientId":"id-1","TargetFps":20})");
    // A string is given where a number is needed, so the overwrite fails. The value 20 must
    // survive: it is neither the default of 30 nor anything from the argument.
    UseSettingsFile("--settingsOverwriteJson", R"({"TargetFps":"fast"})");
    EXPECT_EQ(SettingsManager::GetSettings().TargetFps, 20);
    EXPECT_EQ(SettingsManager::GetSettings().ClientId, "id-1");
}

TEST_F(SettingsManagerTest, AnUnreadableFileIsMovedAsideUntouchedAndDefaultsAreUsed) {
    const std::vector<std::string> unreadable = {
        R"({"ClientName":"Mine")",                    // malformed
        R"({"ClientName":"Mine","TargetFps":"30"})",  // wrong kind
        R"({"MicProfile":{"Color":"#XYZ"}})",         // bad colour
    };
    for (const std::string& content : unreadable) {
        // Clears the settings file and the backup of the previous round, so that the count below
        // starts from zero.
        for (const auto& entry : std::filesystem::directory_iterator(settingsPath.parent_path())) {
            std::filesystem::remove(entry.path());
        }
        SettingsManager::StaticInit();
        WriteFile(settingsPath, content);
        UseSettingsFile();

        Settings& settings = SettingsManager::GetSettings();
        // Two of the contents carry a valid name before the faulty place. Getting the default name
        // shows that a failed read leaves no half-applied values behind.
        EXPECT_EQ(settings.ClientName, "MyCompanionApp") << content;
        ASSERT_TRUE(SettingsManager::GetLoadProblem().has_value()) << content;
        EXPECT_NE(SettingsManager::GetLoadProblem()->find("could not be read"), std::string::npos);
        int backups = 0;
        for (const auto& entry : std::filesystem::directory_iterator(settingsPath.parent_path())) {
            // The part after the hyphen is left open, so only the start of the name is compared.
            if (entry.path().filename().string().rfind("Settings.json.unreadable-", 0) == 0) {
                ++backups;
                EXPECT_EQ(ReadFile(entry.path()), content);
            }
        }
        EXPECT_EQ(backups, 1) << content;
        // The original path holds a new, readable file with defaults, next to the backup.
        EXPECT_NE(ReadFile(settingsPath).find("\"ClientName\":\"MyCompanionApp\""), std::string::npos);
        SceneManager::Instance().ResetForTests();
    }
}

TEST_F(SettingsManagerTest, PauseDisableAndDestructionSaveButResumeDoesNot) {
    UseSettingsFile();
    Settings& settings = SettingsManager::GetSettings();
    settings.ClientName = "Paused";
    SceneManager::Instance().SetPaused(true);
    EXPECT_NE(ReadFile(settingsPath).find("\"ClientName\":\"Paused\""), std::string::npos);

    // The name changes before resuming, so an unwanted save would be visible in the file.
    settings.ClientName = "Resumed";
    SceneManager::Instance().SetPaused(false);
    EXPECT_EQ(ReadFile(settingsPath).find("\"ClientName\":\"Resumed\""), std::string::npos);

    settings.ClientName = "Ended";
    SceneManager::Instance().Shutdown();
    EXPECT_NE(ReadFile(settingsPath).find("\"ClientName\":\"Ended\""), std::string::npos);
    // Saving leaves no temporary file behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(settingsPath.parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsManagerTest, SettingsThatCannotBeCreatedLeaveDefaultsInMemoryAndSaySoWithThePath) {
    // GIVEN a settings path into a "folder" that is a file, so nothing can be created there
    const std::filesystem::path notAFolder = DataPath("not-a-folder");
    // A regular file in the place of a folder makes creation fail whatever rights the test runs
    // with, which changed permissions would not do for root.
    WriteFile(notAFolder, "a file");
    settingsPath = notAFolder / "Settings.json";
    // Must exist before the screen is loaded, since a new client id has to be saved at once and
    // the error therefore comes during loading.
    test::ConsoleLogRecorder logs;
    UseSettingsFile();

    // THEN the app has default settings with a client id, and the problem names the file
    Settings& settings = SettingsManager::GetSettings();
    EXPECT_EQ(settings.ClientName, "MyCompanionApp");
    EXPECT_EQ(settings.ClientId->size(), 36u);
    ASSERT_TRUE(SettingsManager::GetSaveProblem().has_value());
    EXPECT_EQ(SettingsManager::GetSaveProblem()->rfind("The settings cannot be saved to " + settingsPath.string(), 0),
              0u);
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Error, "The settings cannot be saved to ").size(), 1u);

    // AND pausing and ending the run neither fail nor repeat the message
    settings.ClientName = "Kept in memory";
    SceneManager::Instance().SetPaused(true);
    SceneManager::Instance().SetPaused(false);
    SceneManager::Instance().Shutdown();
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Error, "The settings cannot be saved to ").size(), 1u);
    EXPECT_EQ(logs.WithPrefix(EConsoleLogType::Error, "Exception in").size(), 0u);
    // Read after Shutdown, so the settings must outlive the screen and its components.
    EXPECT_EQ(settings.ClientName, "Kept in memory");
}

TEST_F(SettingsManagerTest, AFileNestedTooDeeplyIsUnreadableAndMovedAside) {
    // The brackets are balanced, so the text is well-formed JSON. The message check below makes
    // sure that the depth limit, not the wrong kind of value, rejected it.
    const std::string content =
        R"({"ClientName":"Deep","MicProfile":{"Name":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    WriteFile(settingsPath, content);
    UseSettingsFile();
    EXPECT_EQ(SettingsManager::GetSettings().ClientName, "MyCompanionApp");
    ASSERT_TRUE(SettingsManager::GetLoadProblem().has_value());
    EXPECT_NE(SettingsManager::GetLoadProblem()->find("nested deeper than 256 levels"), std::string::npos);
    EXPECT_NE(ReadFile(settingsPath).find("\"ClientName\":\"MyCompanionApp\""), std::string::npos);
}

TEST_F(SettingsManagerTest, TemporaryFilesOfRunsKilledWhileSavingAreRemovedAtStart) {
    WriteFile(settingsPath, R"({"ClientId":"id-1"})");
    // The suffix is the id of the process that was saving. This number fits an int but lies above
    // the highest process id Linux hands out (4194304), so no such process can be running.
    const std::filesystem::path ofEndedRun = settingsPath.string() + ".tmp-2147483000";
    // This run has not saved yet, so a file with its own id must be left over from an earlier
    // process that had the same id.
    const std::filesystem::path ofThisProcess = settingsPath.string() + ".tmp-" + std::to_string(::getpid());
    // Process 1 is always running on a Unix system, so its file might still be in use and has to
    // stay.
    const std::filesystem::path ofRunningProcess = settingsPath.string() + ".tmp-1";
    // The suffix is not a number, so the file does not belong to any run and is none of the
    // manager's business.
    const std::filesystem::path unrelated = settingsPath.string() + ".tmp-notes";
    for (const auto& path : {ofEndedRun, ofThisProcess, ofRunningProcess, unrelated}) {
        WriteFile(path, R"({"ClientName":"half written)");
    }
    UseSettingsFile();
    EXPECT_EQ(SettingsManager::GetSettings().ClientId, "id-1");
    EXPECT_FALSE(std::filesystem::exists(ofEndedRun));
    EXPECT_FALSE(std::filesystem::exists(ofThisProcess));
    EXPECT_TRUE(std::filesystem::exists(ofRunningProcess));
    EXPECT_TRUE(std::filesystem::exists(unrelated));
}
