/*
 * Loads the texts of the current language and of the fallback, answers lookups from them and has
 * the screen's translators updated after a change. The static lookups go through the one
 * registered manager, whose first lookup loads the files. Changing the language replaces the
 * loaded texts first and then updates the translators, so their lookups already get the new texts.
 */
#include "engine/i18n/TranslationManager.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <exception>

#include "core/i18n/SystemLanguageExtensions.h"
#include "core/logging/Console.h"
#include "core/util/EnumNames.h"
#include "core/util/PropertiesFileParser.h"
#include "core/util/UnicodeTextUtils.h"
#include "engine/i18n/SceneTranslators.h"
#include "engine/scene/SceneManager.h"

namespace vocarix {

namespace {

TranslationManager* instance = nullptr;

constexpr std::string_view FilePrefix = "messages_";
constexpr std::string_view FileSuffix = ".properties";

std::string LanguageName(SystemLanguage language) {
    if (auto name = GetEnumName(language)) {
        return std::string(*name);
    }
    // A value without an enum name still gives a readable log text, for example "language 7" for
    // the value 7.
    return "language " + std::to_string(static_cast<int>(language));
}

}  // namespace

TranslationManager::TranslationManager(std::string translationsFolder)
    : translationsFolder(std::move(translationsFolder)) {
    // Registered on construction, not in Awake, so lookups work before the scene object's creation
    // step.
    if (instance == nullptr) {
        instance = this;
    }
}

TranslationManager::~TranslationManager() {
    // A surplus manager must not clear the entry of the one in use. When the registered one goes,
    // no other existing manager takes its place; the next one constructed does.
    if (instance == this) {
        instance = nullptr;
    }
}

TranslationManager* TranslationManager::Instance() {
    return instance;
}

std::string TranslationManager::GetTranslation(std::string_view key, const TranslationPlaceholders& placeholders) {
    if (instance == nullptr) {
        return Translations::MissingKeyMarker(key);
    }
    return instance->Translate(key, placeholders);
}

std::string TranslationManager::GetTranslation(std::string_view key, std::string placeholderName,
                                               std::string placeholderValue) {
    return GetTranslation(key, {{std::move(placeholderName), std::move(placeholderValue)}});
}

std::string TranslationManager::Translate(std::string_view key, const TranslationPlaceholders& placeholders) {
    // LoadTranslations leaves a value here even when both files fail to load, so the access below
    // holds and a failed load is not repeated on every lookup.
    if (!translations) {
        LoadTranslations();
    }
    return translations->Get(key, placeholders);
}

std::vector<SystemLanguage> TranslationManager::GetTranslatedLanguages() const {
    const QDir folder(QString::fromStdString(translationsFolder));
    const QString pattern = QString::fromUtf8(FilePrefix.data(), FilePrefix.size()) + "*" +
                            QString::fromUtf8(FileSuffix.data(), FileSuffix.size());
    std::vector<SystemLanguage> languages;
    for (const QString& fileName : folder.entryList({pattern}, QDir::Files)) {
        const std::string name = fileName.toStdString();
        // For "messages_de.properties" (22 characters) this skips the 9 of the prefix and takes 22
        // - 9 - 11 = 2, which is "de". The pattern guarantees that both prefix and suffix are
        // there, so the length cannot go below zero.
        const std::string code = name.substr(FilePrefix.size(), name.size() - FilePrefix.size() - FileSuffix.size());
        // Files whose code stands for no known language are left out.
        if (auto language = SystemLanguageExtensions::TryGetLanguageOfCode(code)) {
            languages.push_back(*language);
        }
    }
    // The folder lists files by name; sorting brings them into the order of the enum values.
    std::sort(languages.begin(), languages.end());
    return languages;
}

void TranslationManager::ReloadTranslationsAndUpdateScene() {
    LoadTranslations();
    UpdateTranslatorsInScene();
}

bool TranslationManager::ApplyLanguage(SystemLanguage language) {
    // The same language still loads and returns true when nothing has been loaded yet, so the
    // first call brings the screen up to date.
    if (language == currentLanguage && translations) {
        return false;
    }
    currentLanguage = language;
    ReloadTranslationsAndUpdateScene();
    return true;
}

void TranslationManager::UpdateTranslatorsInScene() {
    const int count = SceneTranslators::UpdateAll();
    if (logInfoEnabled) {
        Console::Log("Updated " + std::to_string(count) + " translators to " + LanguageName(currentLanguage));
    }
}

void TranslationManager::Awake() {
    if (instance != this) {
        // A surplus manager removes its whole scene object, with the other components on it, so it
        // should have an object of its own.
        SceneManager::Instance().Destroy(GetSceneObject());
    }
}

void TranslationManager::LoadTranslations() {
    // When the current language is the fallback itself, its texts are loaded once as the main
    // texts and the fallback set stays empty. A missing file is then an error, since nothing else
    // can supply the texts.
    Translations::Texts texts = LoadTexts(currentLanguage, currentLanguage == FallbackLanguage);
    Translations::Texts fallbackTexts;
    if (currentLanguage != FallbackLanguage) {
        fallbackTexts = LoadTexts(FallbackLanguage, true);
    }
    if (logInfoEnabled) {
        Console::Log("Loaded " + std::to_string(texts.size()) + " texts of " + LanguageName(currentLanguage) + " and " +
                     std::to_string(fallbackTexts.size()) + " of " + LanguageName(FallbackLanguage));
    }
    // The old texts are replaced only after both sets are loaded. The counts are logged before
    // this line because the moves take the contents away.
    translations.emplace(std::move(texts), std::move(fallbackTexts));
}

Translations::Texts TranslationManager::LoadTexts(SystemLanguage language, bool required) const {
    // With the default folder and German this gives ":/translations/messages_de.properties", a
    // path into the embedded resources that QFile opens like a file.
    const std::string path = translationsFolder + "/" + std::string(FilePrefix) +
                             std::string(SystemLanguageExtensions::GetLanguageCode(language)) + std::string(FileSuffix);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        const std::string message =
            "No translations of " + LanguageName(language) + " (" + path + "): " + file.errorString().toStdString();
        // For a language other than the fallback a missing file is only a warning, because its
        // lookups can still use the fallback texts.
        required ? Console::LogError(message) : Console::LogWarning(message);
        return {};
    }
    try {
        const QByteArray bytes = file.readAll();
        // The bytes are turned into UTF-8 before parsing. If decoding or parsing throws, the
        // language counts as having no texts and the run goes on.
        return PropertiesFileParser::ParseText(UnicodeTextUtils::DecodeToUtf8(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    } catch (const std::exception& error) {
        Console::LogError("Could not read the translations of " + LanguageName(language) + " (" + path +
                          "): " + error.what());
        return {};
    }
}

}  // namespace vocarix
