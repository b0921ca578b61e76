#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/common/AbstractSingletonBehaviour.h"

namespace vocarix {

class Settings;

// Loads "Settings.json" on first use, creates it with defaults and a fresh client id when it is
// missing, applies the command-line options of desktop builds, and writes it back when the app is
// paused, disabled or destroyed. The settings object is one for the whole run.
class SettingsManager : public AbstractSingletonBehaviour {
public:
    static constexpr const char* Tag = "SettingsManager";
    static constexpr const char* SettingsFileName = "Settings.json";

    static SettingsManager* Instance();
    Component* GetInstance() override { return Instance(); }

    // Resets the path and the settings to unset; runs before the first screen is loaded.
    static void StaticInit();

    // The loaded settings; loads them on first use.
    static Settings& GetSettings();
    static void Reload();
    // Writes the settings as the whole content of the file, replacing the old file in one step.
    static void Save();
    static std::string GetSettingsPath();
    static void OverwriteSettingsWithCommandLineArguments();

    // Why the settings file could not be read at start-up (the file was moved aside and defaults
    // are used); unset when it was read or created.
    static const std::optional<std::string>& GetLoadProblem();
    // Why the settings cannot be saved (the file cannot be created or replaced: a read-only or full
    // data folder, a --settingsPath into a folder that cannot be made), naming the file; unset
    // while saving works. The app then goes on with the settings in memory.
    static const std::optional<std::string>& GetSaveProblem();

    void OnApplicationPause(bool paused) override;

protected:
    void StartSingleton() override;
    void OnDisableSingleton() override;
    void OnDestroySingleton() override;

private:
    static void CreateDefaultSettings();
    static std::string MoveUnreadableFileAside(const std::filesystem::path& path);
    static void RemoveStaleTemporaryFiles(const std::string& path);
    // Saves; a failure is logged and kept as the save problem instead of leaving the caller (the
    // start-up and the lifecycle steps must go on with the settings in memory).
    static void SaveOrReportProblem();

    static std::optional<std::string> settingsPath;
    static std::unique_ptr<Settings> settings;
    static std::optional<std::string> loadProblem;
    static std::optional<std::string> saveProblem;
    Settings* nonStaticSettings = nullptr;
};

}  // namespace vocarix
