// The app's translation files and version information as embedded in the app, and the language of
// the settings applied to the main screen.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/AppInfo.h"
#include "app/R/Messages.h"
#include "app/i18n/VocarixTranslationManager.h"
#include "app/scenes/MainScreen.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsManager.h"
#include "core/util/PropertiesFileParser.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/i18n/ITranslator.h"
#include "engine/inject/Injector.h"
#include "engine/ui/LayoutDocument.h"
#include "support/AppRunFixture.h"

using namespace vocarix;

namespace {

// The paths of the translation files begin with a colon, which Qt reads as a resource compiled
// into the program. A file that cannot be opened fails the test but does not stop it: the caller
// gets an empty map and has to cope with it.
PropertiesFileParser::Properties ReadResource(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    return PropertiesFileParser::ParseText(file.readAll().toStdString());
}

// Collects the names between braces, so "{count} of {total}" gives count and total. A set ignores
// order and repetition, which may differ between languages.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> names;
    // Static, because building a regex is costly and this runs for each text.
    static const std::regex placeholder(R"(\{(\w+)\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
        names.insert((*it)[1]);
    }
    return names;
}

// Every translation key the app's code names (R::Messages::<constant>).
std::set<std::string> KeysNamedInTheSources() {
    // Reads the sources as plain text, so a key named in a comment or a string counts as well. The
    // set keeps one entry for a key used in several places.
    std::set<std::string> keys;
    static const std::regex reference(R"(R::Messages::(\w+))");
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(VOCARIX_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file() || entry.path().filename() == "Messages.h") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        const std::string text = content.str();
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            std::string constant = (*it)[1];
            if (constant.ends_with('_')) {
                constant.pop_back();  // continue_ holds "continue"
            }
            keys.insert(constant);
        }
    }
    return keys;
}

const std::string EnglishPath = ":/translations/messages_en.properties";
const std::string GermanPath = ":/translations/messages_de.properties";

}  // namespace

TEST(AppTranslationFilesTest, EnglishAndGermanHaveTheSameKeysAndPlaceholders) {
    const auto english = ReadResource(EnglishPath);
    const auto german = ReadResource(GermanPath);
    // An empty map would leave the loop below with nothing to check.
    ASSERT_FALSE(english.empty());
    const std::set<std::string_view> tableKeys(R::Messages::All.begin(), R::Messages::All.end());
    for (const auto& [key, text] : english) {
        EXPECT_TRUE(tableKeys.contains(key)) << key << " is not a key of R::Messages";
        // Has to stop the test when the key is missing, because at() on the next line would throw.
        ASSERT_TRUE(german.contains(key)) << key << " has no German text";
        EXPECT_EQ(Placeholders(german.at(key)), Placeholders(text)) << key;
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_FALSE(german.at(key).empty()) << key;
    }
    // The loop above starts from the English keys, so a key found only in the German file shows up
    // here.
    for (const auto& [key, text] : german) {
        EXPECT_TRUE(english.contains(key)) << key << " has no English text";
    }
}

TEST(AppTranslationFilesTest, EveryKeyTheAppShowsHasItsTextAndPlaceholders) {
    const auto english = ReadResource(EnglishPath);
    const auto german = ReadResource(GermanPath);
    // The keys the app looks up, with the placeholders it passes.
    const std::map<std::string_view, std::set<std::string>> shown = {
        {R::Messages::companionApp_title, {}},
        {R::Messages::companionApp_connecting, {}},
        {R::Messages::companionApp_connectingWithFailedAttempts, {"count"}},
        {R::Messages::companionApp_connectedTo, {"remote"}},
        {R::Messages::companionApp_troubleShootingHints, {}},
        {R::Messages::companionApp_visualizeMicInput, {}},
        {R::Messages::companionApp_button_showMicrophone, {}},
        {R::Messages::companionApp_button_showSongs, {}},
        {R::Messages::companionApp_songList_error_general, {}},
        {R::Messages::companionApp_songList_error_noSongsFound, {}},
        {R::Messages::companionApp_songList_error_notConnected, {}},
        {R::Messages::options_recording_title, {}},
        {R::Messages::language, {}},
        {R::Messages::devMode, {}},
        {R::Messages::back, {}},
        {R::Messages::version, {"value"}},
        {R::Messages::commit, {"value"}},
        {R::Messages::buildTimeStamp, {"value"}},
        {R::Messages::yes, {}},
        {R::Messages::no, {}},
        {R::Messages::ok, {}},
        {R::Messages::cancel, {}},
        {R::Messages::songProperty_artist, {}},
        {R::Messages::songProperty_title, {}},
        {R::Messages::songSelectScene_searchTextFieldHint, {"properties"}},
        {R::Messages::androidInternalStorage, {}},
        {R::Messages::androidSdCardStorage, {}},
    };
    // The set has to match exactly: a placeholder the text lacks is a failure, and so is one the
    // list does not name. For German the presence is enough here, as the test above already
    // compares its placeholders with the English ones.
    for (const auto& [key, placeholders] : shown) {
        const std::string name(key);
        ASSERT_TRUE(english.contains(name)) << name;
        EXPECT_EQ(Placeholders(english.at(name)), placeholders) << name;
        EXPECT_TRUE(german.contains(name)) << name;
    }
    // Keys with these prefixes are required even if the list above does not name them.
    for (std::string_view group : {"companionApp_", "settingsProblem_"}) {
        for (std::string_view key : R::Messages::All) {
            if (key.starts_with(group)) {
                EXPECT_TRUE(english.contains(std::string(key))) << key;
            }
        }
    }
    // The sources are searched as well, so a key newly used in the code is noticed without being
    // added to the list by hand.
    for (const std::string& key : KeysNamedInTheSources()) {
        EXPECT_TRUE(english.contains(key)) << key << " is used in the code but has no English text";
        EXPECT_TRUE(german.contains(key)) << key << " is used in the code but has no German text";
    }
}

TEST(AppTranslationFilesTest, TheAppOffersEnglishAndGerman) {
    VocarixTranslationManager manager;
    EXPECT_EQ(manager.GetTranslatedLanguages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::German}));
    manager.SetCurrentLanguage(SystemLanguage::German);
    // Comes after the choice of language, so that the reload picks up the German texts.
    manager.ReloadTranslationsAndUpdateScene();
    EXPECT_EQ(manager.Translate(R::Messages::companionApp_connectedTo, {{"remote", "192.168.0.7"}}),
              "Verbunden mit 192.168.0.7");
    // Looks for a backslash followed by the letter n: such escapes must have been resolved before
    // the text is shown.
    EXPECT_EQ(manager.Translate(R::Messages::companionApp_troubleShootingHints).find("\\n"), std::string::npos);
}

TEST(AppVersionInformationTest, TheBuildEmbedsVersionCommitAndBuildTime) {
    const auto version = ReadResource(AppInfo::VersionPropertiesResourcePath);
    EXPECT_EQ(version.at("release"), VOCARIX_VERSION);
    // regex_match has to cover the whole value: 40 hex digits, perhaps with -dirty behind them, or
    // the word unknown.
    EXPECT_TRUE(std::regex_match(version.at("commit_hash"), std::regex("([0-9a-f]{40}(-dirty)?)|unknown")))
        << version.at("commit_hash");
    EXPECT_TRUE(std::regex_match(version.at("build_timestamp"), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC)")))
        << version.at("build_timestamp");
}

namespace {

// A translator of the screen with one label; it notes whether it was wired before its first update.
class RecordingDeviceLabel : public Component, public INeedInjection, public ITranslator {
public:
    void Inject(Injector& injector) override {
        // The value is dropped; the tests only need to know that the wiring got here.
        injector.Get<Settings>();
        injected = true;
    }
    void UpdateTranslation() override {
        // Once set, the flag stays set, so an early update is still visible after the wiring has
        // caught up.
        updatedBeforeInjection = updatedBeforeInjection || !injected;
        label.setText(QString::fromStdString(TranslationManager::GetTranslation(R::Messages::options_recording_title)));
    }
    QLabel label;
    bool injected = false;
    bool updatedBeforeInjection = false;
};

// Reloads the translations in its creation step, before the screen's wiring has run.
class EarlyTranslationReload : public Component {
public:
    void Awake() override { TranslationManager::Instance()->ReloadTranslationsAndUpdateScene(); }
};

class MainScreenTranslationTest : public test::AppRunFixture {
protected:
    void SetUp() override {
        test::AppRunFixture::SetUp();
        if (!IsInIsolatedNetwork()) {
            // Skipping in SetUp keeps the test body from running, but TearDown is still called.
            GTEST_SKIP() << "run inside tools/in-isolated-net.sh (the main screen broadcasts)";
        }
    }
    void TearDown() override {
        // The screen is shut down before the base fixture is taken down, in reverse order of the
        // setup.
        SceneManager::Instance().Shutdown();
        test::AppRunFixture::TearDown();
    }

    // The main screen, with a translator and optionally an early reload before the wiring.
    RecordingDeviceLabel& LoadMainScreen(const std::string& language, bool reloadEarly) {
        const std::filesystem::path settingsPath = DataPath("Settings.json");
        // The temporary stream is destroyed at the end of the statement, so the file is written
        // and closed before the screen is loaded. The language goes into the JSON unescaped and
        // has to be a plain name such as German.
        std::ofstream(settingsPath) << R"({"UdpPortOnClient":0,"UdpPortOnServer":9,"GameSettings":{"language":")" +
                                           language + R"("}})";
        // Set before the screen is created, so that its settings come from the file just written.
        SetCommandLine({"--settingsPath", settingsPath.string()});
        auto roots = MainScreen::Create();
        auto translatorObject = std::make_unique<SceneObject>("translator");
        RecordingDeviceLabel& translator = translatorObject->AddComponent<RecordingDeviceLabel>();
        // Added after the translator and to the same object, so the label already exists when the
        // reload asks for updates.
        if (reloadEarly) {
            translatorObject->AddComponent<EarlyTranslationReload>();
        }
        // Second place: behind the screen's first root and ahead of any others. Only the owning
        // pointer moves, so the reference to the translator stays valid.
        roots.insert(roots.begin() + 1, std::move(translatorObject));
        SceneManager::Instance().LoadScreen(std::move(roots));
        return translator;
    }
};

}  // namespace

TEST_F(MainScreenTranslationTest, TheScreenStartsInTheLanguageOfTheSettingsAndSwitchesWithoutARestart) {
    RecordingDeviceLabel& translator = LoadMainScreen("German", false);
    ASSERT_NE(VocarixTranslationManager::Instance(), nullptr);
    EXPECT_EQ(TranslationManager::Instance()->GetCurrentLanguage(), SystemLanguage::German);
    EXPECT_EQ(translator.label.text(), "Aufnahmegerät");
    EXPECT_FALSE(translator.updatedBeforeInjection);

    // The same label changes at once; no screen is loaded again.
    TranslationManager::Instance()->ApplyLanguage(SystemLanguage::English);
    EXPECT_EQ(translator.label.text(), "Recording device");
}

TEST_F(MainScreenTranslationTest, AnUpdateBeforeTheWiringRunsTheWiringFirst) {
    RecordingDeviceLabel& translator = LoadMainScreen("English", true);
    EXPECT_TRUE(translator.injected);
    // The reload ran in the creation step, so this stays false only if the translator was injected
    // ahead of its first update.
    EXPECT_FALSE(translator.updatedBeforeInjection);
    EXPECT_EQ(translator.label.text(), "Recording device");
}
