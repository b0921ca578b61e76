#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/SystemLanguage.h"
#include "core/i18n/Translations.h"
#include "engine/scene/Component.h"

namespace vocarix {

// The translation facility: the current language, lookups of translated texts with "{name}"
// placeholders, the languages that have translations, and the update of the screen's translators
// after a change of language.
//
// The texts of a language come from the properties file "messages_<code>.properties" (code as
// SystemLanguageExtensions::GetLanguageCode: "messages_en.properties", "messages_de.properties") in
// the translations folder, by default the embedded resources under ":/translations". English is
// the fallback for keys a language lacks; a key missing in both gives "[key]" and one warning.
//
// One manager serves the whole run: the first one made is Instance() until it is destroyed; a
// later one removes its scene object in its creation step. It is loaded lazily: the first lookup
// loads the current language (English at first). Main thread only.
class TranslationManager : public Component {
public:
    static constexpr const char* DefaultTranslationsFolder = ":/translations";
    static constexpr SystemLanguage FallbackLanguage = SystemLanguage::English;

    explicit TranslationManager(std::string translationsFolder = DefaultTranslationsFolder);
    ~TranslationManager() override;
    TranslationManager(const TranslationManager&) = delete;
    TranslationManager& operator=(const TranslationManager&) = delete;

    static TranslationManager* Instance();
    // The translation through Instance(): GetTranslation(R::Messages::companionApp_connectedTo,
    // {{"remote", address}}). Without a manager it gives the key's marker.
    static std::string GetTranslation(std::string_view key, const TranslationPlaceholders& placeholders = {});
    // With one placeholder: GetTranslation(R::Messages::companionApp_connectingWithFailedAttempts, "count", "3").
    static std::string GetTranslation(std::string_view key, std::string placeholderName, std::string placeholderValue);

    std::string Translate(std::string_view key, const TranslationPlaceholders& placeholders = {});

    SystemLanguage GetCurrentLanguage() const { return currentLanguage; }
    // Takes effect with the next ReloadTranslationsAndUpdateScene (or the first lookup).
    void SetCurrentLanguage(SystemLanguage language) { currentLanguage = language; }
    // The languages that have a translations file, in the order of SystemLanguage.
    std::vector<SystemLanguage> GetTranslatedLanguages() const;

    // Loads the texts of the current language anew (with the fallback's for the keys it lacks),
    // then calls UpdateTranslatorsInScene.
    void ReloadTranslationsAndUpdateScene();
    // When the language differs from the current one: sets it and reloads and updates. Returns
    // whether it did.
    bool ApplyLanguage(SystemLanguage language);
    // Calls UpdateTranslation of every translator of the screen (SceneTranslators::UpdateAll).
    virtual void UpdateTranslatorsInScene();

    // Informational log lines of the translation work (loading, updates); off at first.
    bool IsLogInfoEnabled() const { return logInfoEnabled; }
    void SetLogInfoEnabled(bool enabled) { logInfoEnabled = enabled; }

    const std::string& GetTranslationsFolder() const { return translationsFolder; }

    void Awake() override;

private:
    void LoadTranslations();
    // The texts of one language's file; empty, with an error or warning logged, when it has none.
    Translations::Texts LoadTexts(SystemLanguage language, bool required) const;

    std::string translationsFolder;
    SystemLanguage currentLanguage = FallbackLanguage;
    std::optional<Translations> translations;
    bool logInfoEnabled = false;
};

}  // namespace vocarix
