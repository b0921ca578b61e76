/*
 * Writes small message files into a temporary folder and checks how a manager turns them into
 * texts for the current language. A lookup tries that language, then English, then gives the key
 * in brackets. Setting the language alone changes no text: a reload does, and ApplyLanguage does
 * both and updates the translators of the loaded screen and the registered ones. The manager
 * instance and the scene are shared by the whole process, so the fixture resets the scene around
 * each test.
 */
#include "engine/i18n/TranslationManager.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/i18n/ITranslator.h"
#include "engine/i18n/SceneTranslators.h"
#include "engine/scene/SceneManager.h"
#include "support/ConsoleLogRecorder.h"

using namespace vocarix;

namespace {

// A control of the screen whose label shows one translated text.
class TranslatedLabel : public ITranslator {
public:
    explicit TranslatedLabel(std::string key) : key(std::move(key)) {}
    void UpdateTranslation() override {
        // The name is passed for every key, and a text without that placeholder, such as the
        // farewell, comes out unchanged.
        label.setText(QString::fromStdString(TranslationManager::GetTranslation(key, {{"name", "Ada"}})));
        ++updates;
    }
    QString Text() const { return label.text(); }
    // Lets a test tell one update from several, which the text alone can't show.
    int updates = 0;

private:
    std::string key;
    QLabel label;
};

// The same label as part of a scene object, so the screen's translators include it without a
// registration. The plain label above has to be registered.
class TranslatedLabelComponent : public Component, public TranslatedLabel {
public:
    using TranslatedLabel::TranslatedLabel;
};

class TranslationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SceneManager::Instance().ResetForTests();
        Write("messages_en.properties", "greeting = Hello {name}!\nfarewell = Goodbye\nonlyEnglish = Only English\n");
        // The file starts with a UTF-8 byte order mark, which must be skipped or the first key
        // would not be found as "greeting". The hex escape ends there only because "g" is no hex
        // digit; a first key starting with a letter from a to f would be swallowed by it.
        Write("messages_de.properties", "\xEF\xBB\xBFgreeting = Hallo {name}!\nfarewell = Tschüss\n");
    }
    void TearDown() override { SceneManager::Instance().ResetForTests(); }

    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a manager reads it. An existing file of that name is replaced.
        std::ofstream(folder.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary) << text;
    }
    std::string Folder() const { return folder.path().toStdString(); }

    QTemporaryDir folder;
};

}  // namespace

TEST_F(TranslationManagerTest, OffersTheLanguagesThatHaveAFile) {
    Write("messages_fr.properties", "greeting = Bonjour {name} !\n");
    Write("messages_xx.properties", "greeting = ?\n");  // no such language
    Write("other.properties", "greeting = ?\n");
    TranslationManager manager(Folder());
    // The order counts too: French was written last but stands before German.
    EXPECT_EQ(manager.GetTranslatedLanguages(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::French, SystemLanguage::German}));
}

TEST_F(TranslationManagerTest, LooksUpTheCurrentLanguageWithEnglishForTheKeysItLacks) {
    test::ConsoleLogRecorder console;
    TranslationManager manager(Folder());
    // Constructing a manager is enough to make it the instance that the static lookups use.
    ASSERT_EQ(TranslationManager::Instance(), &manager);
    EXPECT_EQ(manager.GetCurrentLanguage(), SystemLanguage::English);
    EXPECT_EQ(TranslationManager::GetTranslation("greeting", "name", "Ada"), "Hello Ada!");

    manager.SetCurrentLanguage(SystemLanguage::German);
    EXPECT_EQ(TranslationManager::GetTranslation("farewell"), "Goodbye");  // not reloaded yet
    manager.ReloadTranslationsAndUpdateScene();
    EXPECT_EQ(TranslationManager::GetTranslation("greeting", {{"name", "Ada"}}), "Hallo Ada!");
    EXPECT_EQ(TranslationManager::GetTranslation("farewell"), "Tschüss");
    EXPECT_EQ(TranslationManager::GetTranslation("onlyEnglish"), "Only English");
    EXPECT_EQ(TranslationManager::GetTranslation("nowhere"), "[nowhere]");
    // The fallback to English for "onlyEnglish" logs nothing; only a key that both languages lack
    // gives a warning.
    EXPECT_EQ(console.Entries(), (std::vector<test::ConsoleLogRecorder::Entry>{
                                     {EConsoleLogType::Warning, "Missing translation for key 'nowhere'"}}));
}

TEST_F(TranslationManagerTest, ALanguageWithoutUsableFileShowsEnglishAndSaysWhy) {
    // The repeated key makes the whole file unusable, not just that one entry. Italian is the
    // other case, with no file at all.
    Write("messages_fr.properties", "greeting = Bonjour\ngreeting = Salut\n");
    TranslationManager manager(Folder());
    for (SystemLanguage language : {SystemLanguage::French, SystemLanguage::Italian}) {
        // A new recorder per language, so that the count of one covers only the messages of this
        // reload.
        test::ConsoleLogRecorder console;
        manager.SetCurrentLanguage(language);
        manager.ReloadTranslationsAndUpdateScene();
        EXPECT_EQ(manager.Translate("farewell"), "Goodbye");
        ASSERT_EQ(console.Count(), 1u);
        const std::string expected = language == SystemLanguage::French ? "Could not read the translations of French"
                                                                        : "No translations of Italian";
        EXPECT_EQ(console.WithPrefix(expected).size(), 1u) << console.Entries()[0].message;
    }
}

TEST_F(TranslationManagerTest, WithoutAManagerALookupShowsTheMarker) {
    // Holds only when managers made by earlier tests gave up the instance as they were destroyed.
    ASSERT_EQ(TranslationManager::Instance(), nullptr);
    EXPECT_EQ(TranslationManager::GetTranslation("greeting"), "[greeting]");
}

TEST_F(TranslationManagerTest, ALanguageChangeRewritesEveryTranslatorOfTheScreen) {
    // GIVEN a screen with translators on a root object, a child and an inactive child, one plain
    // object that is not a translator, and a control that is not a component, registered
    auto root = std::make_unique<SceneObject>("root");
    // The references taken here stay valid when the root is moved below, since moving a unique_ptr
    // leaves the object where it is.
    auto& rootLabel = root->AddComponent<TranslatedLabelComponent>("greeting");
    auto& childLabel = root->AddChild("child").AddComponent<TranslatedLabelComponent>("farewell");
    SceneObject& hidden = root->AddChild("hidden");
    hidden.SetActive(false);
    auto& hiddenLabel = hidden.AddComponent<TranslatedLabelComponent>("farewell");
    auto& managerObject = root->AddChild("manager");
    auto& manager = managerObject.AddComponent<TranslationManager>(Folder());
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(root));
    SceneManager::Instance().LoadScreen(std::move(roots));
    TranslatedLabel control("greeting");
    // Declared after the control, so it is destroyed before the control it refers to.
    Subscription registration = SceneTranslators::Register(control);

    // WHEN the language becomes German
    EXPECT_TRUE(manager.ApplyLanguage(SystemLanguage::German));

    // THEN every translator shows German, once updated each
    EXPECT_EQ(rootLabel.Text(), "Hallo Ada!");
    EXPECT_EQ(childLabel.Text(), "Tschüss");
    EXPECT_EQ(hiddenLabel.Text(), "Tschüss");
    EXPECT_EQ(control.Text(), "Hallo Ada!");
    // Each label already showed its German text, so each was updated at least once. A sum of 4
    // therefore means exactly once each, the inactive child included.
    EXPECT_EQ(rootLabel.updates + childLabel.updates + hiddenLabel.updates + control.updates, 4);

    // WHEN the same language is applied again THEN nothing is reloaded
    EXPECT_FALSE(manager.ApplyLanguage(SystemLanguage::German));
    EXPECT_EQ(rootLabel.updates, 1);

    // WHEN the control's registration ends and the language goes back to English
    registration.Dispose();
    test::ConsoleLogRecorder console;
    manager.SetLogInfoEnabled(true);
    EXPECT_TRUE(manager.ApplyLanguage(SystemLanguage::English));

    // THEN the screen's translators show English and the ended control keeps its text
    EXPECT_EQ(rootLabel.Text(), "Hello Ada!");
    EXPECT_EQ(childLabel.Text(), "Goodbye");
    EXPECT_EQ(control.Text(), "Hallo Ada!");
    // The three are the labels on the root, the child and the hidden child; the control no longer
    // counts.
    EXPECT_TRUE(console.Contains(EConsoleLogType::Log, "Updated 3 translators to English"));
}

TEST_F(TranslationManagerTest, ASecondManagerRemovesItsObjectAndTheFirstStaysTheInstance) {
    TranslationManager first(Folder());
    auto object = std::make_unique<SceneObject>("second");
    auto& second = object->AddComponent<TranslationManager>(Folder());
    // Loading the screen removes this object, so afterwards the pointer and the reference to the
    // second manager serve only as addresses to compare and must not be used to reach the objects.
    SceneObject* secondObject = object.get();
    std::vector<std::unique_ptr<SceneObject>> roots;
    roots.push_back(std::move(object));
    SceneManager::Instance().LoadScreen(std::move(roots));
    EXPECT_NE(TranslationManager::Instance(), &second);
    EXPECT_EQ(TranslationManager::Instance(), &first);
    EXPECT_FALSE(SceneManager::Instance().Exists(secondObject));
}
