/*
 * Holds the one settings object of the run in static state and moves it between memory and the
 * JSON file. The first GetSettings triggers Reload, which resolves the path, reads the file or
 * falls back to defaults, and makes sure there is a client id. Loading and the lifecycle steps
 * save through SaveOrReportProblem, so a failed write does not stop them, while a direct call of
 * Save passes the exception on. A reference from GetSettings is valid only until Reload or
 * StaticInit replaces or drops the object.
 */
#include "app/settings/SettingsManager.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/common/ApplicationManager.h"
#include "app/common/SceneObjectUtils.h"
#include "app/settings/Settings.h"
#include "core/json/JsonConverter.h"
#include "core/logging/Console.h"
#include "core/logging/DisposableStopwatch.h"
#include "core/util/FileUtils.h"
#include "core/util/StringUtils.h"
#include "engine/core/Engine.h"

namespace vocarix {

std::optional<std::string> SettingsManager::settingsPath;
std::unique_ptr<Settings> SettingsManager::settings;
std::optional<std::string> SettingsManager::loadProblem;
std::optional<std::string> SettingsManager::saveProblem;

namespace {

// Without an application manager the result is empty, which both callers treat as the option not
// being given.
std::string CommandLineArgument(std::string_view name) {
    ApplicationManager* applicationManager = ApplicationManager::Instance();
    return applicationManager != nullptr ? applicationManager->GetCommandLineArgument(name) : std::string();
}

std::string WithoutEnclosingQuotes(std::string_view text) {
    // The double-quote pass runs first, so single quotes directly inside double quotes are removed
    // too.
    return std::string(StringUtils::RemoveEnclosingQuotes(StringUtils::RemoveEnclosingQuotes(text, '"'), '\''));
}

}  // namespace

SettingsManager* SettingsManager::Instance() {
    return SceneObjectUtils::FindComponentWithTag<SettingsManager>(Tag);
}

void SettingsManager::StaticInit() {
    settingsPath.reset();
    settings.reset();
    loadProblem.reset();
    saveProblem.reset();
}

Settings& SettingsManager::GetSettings() {
    if (!settings) {
        Reload();
    }
    return *settings;
}

std::string SettingsManager::GetSettingsPath() {
    // A remembered path wins over the command line. This keeps the path that Reload sets after a
    // failed move in use until StaticInit.
    if (settingsPath && !settingsPath->empty()) {
        return *settingsPath;
    }
    std::string path = WithoutEnclosingQuotes(CommandLineArgument("--settingsPath"));
    if (path.empty()) {
        path = (Engine::GetPersistentDataPath() / SettingsFileName).string();
    }
    settingsPath = path;
    return path;
}

void SettingsManager::Reload() {
    DisposableStopwatch stopwatch("Loading the settings took <millis> ms");
    const std::string path = GetSettingsPath();
    RemoveStaleTemporaryFiles(path);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Console::LogWarning("Settings file not found. Creating default settings at " + path + ".");
        CreateDefaultSettings();
        return;
    }

    // Parsing goes into a separate object, so a failure part-way leaves the current settings
    // untouched.
    std::unique_ptr<Settings> loaded;
    try {
        loaded = std::make_unique<Settings>(JsonConverter::FromJson<Settings>(FileUtils::ReadAllText(path)));
    } catch (const std::exception& exception) {
        // The user's file is kept: it is moved aside, never overwritten, and the app runs with defaults.
        const std::string backupPath = MoveUnreadableFileAside(path);
        loadProblem =
            "The settings file " + path + " could not be read (" + exception.what() + "). " +
            (backupPath.empty() ? std::string("It was left in place. ") : "It was moved to " + backupPath + ". ") +
            "Default settings are used.";
        Console::LogError(*loadProblem);
        if (backupPath.empty()) {
            // Without a backup the file would be overwritten by the next save: keep the defaults in
            // memory only, under a path next to it.
            settingsPath = path + ".defaults";
        }
        // This saves at once, so the path must have been redirected before; otherwise the file
        // left in place would be replaced here.
        CreateDefaultSettings();
        return;
    }

    // Must come before any save: Save fetches the object through GetSettings, which would start
    // Reload again while none is set.
    settings = std::move(loaded);
    // A file with a missing or empty id gets one that is written immediately, so that the next run
    // can find the same identity. The save comes before the command-line values are applied and
    // therefore does not contain them.
    if (!settings->ClientId || settings->ClientId->empty()) {
        settings->CreateAndSetClientId();
        SaveOrReportProblem();
    }
    // When there is no instance yet, StartSingleton copies the pointer later.
    if (SettingsManager* instance = Instance()) {
        instance->nonStaticSettings = settings.get();
    }
    OverwriteSettingsWithCommandLineArguments();
    Console::Log("ClientId: " + settings->ClientId.value_or(""));
}

void SettingsManager::CreateDefaultSettings() {
    settings = std::make_unique<Settings>();
    settings->CreateAndSetClientId();
    SaveOrReportProblem();
}

void SettingsManager::RemoveStaleTemporaryFiles(const std::string& path) {
    for (const std::filesystem::path& removed : FileUtils::RemoveStaleTemporaryFiles(path)) {
        Console::Log("Removed " + removed.string() + ", left behind by a run that ended while saving the settings");
    }
}

std::string SettingsManager::MoveUnreadableFileAside(const std::filesystem::path& path) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    std::filesystem::path backup = path;
    backup += ".unreadable-" + std::to_string(stamp);
    // A rename onto an existing name could replace an earlier backup, so a counter is added until
    // the name is free: with the stamp 1000 the endings tried are .unreadable-1000,
    // .unreadable-1000-1, .unreadable-1000-2. Each try starts from the plain path, or the endings
    // would pile up.
    for (int attempt = 1; std::filesystem::exists(backup); ++attempt) {
        backup = path;
        backup += ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(attempt);
    }
    std::error_code error;
    std::filesystem::rename(path, backup, error);
    if (error) {
        Console::LogError("Could not move the unreadable settings file aside: " + error.message());
        // The empty result tells Reload that the file is still in its old place.
        return "";
    }
    return backup.string();
}

void SettingsManager::Save() {
    // Stands outside the try block, so a failed conversion is not recorded as a problem with the
    // file.
    const std::string json = JsonConverter::ToJson(GetSettings(), true);
    // Asked for after GetSettings, because a first load can redirect the path.
    const std::string path = GetSettingsPath();
    try {
        FileUtils::WriteAllTextAtomically(path, json);
    } catch (const std::exception& exception) {
        const auto* systemError = dynamic_cast<const std::system_error*>(&exception);
        // The message of the error code is the bare reason, while what() of a system error can
        // carry further text.
        const std::string reason = systemError != nullptr ? systemError->code().message() : exception.what();
        // The text also serves to recognise a repeat: the same failure stays quiet, but another
        // path or reason is logged again.
        const std::string problem = "The settings cannot be saved to " + path + " (" + reason +
                                    "). The app goes on with settings in memory only: changes are lost when it ends.";
        // Said once per problem, not at every pause.
        if (saveProblem != problem) {
            saveProblem = problem;
            Console::LogError(problem);
        }
        throw;
    }
    // The first success after a failure clears the problem, so a later failure is logged anew.
    if (saveProblem) {
        saveProblem.reset();
        Console::Log("The settings are saved to " + path + " again");
    }
}

void SettingsManager::SaveOrReportProblem() {
    try {
        Save();
    } catch (const std::exception&) {
        // Logged by Save; the settings in memory stay in use.
    }
}

void SettingsManager::OverwriteSettingsWithCommandLineArguments() {
    const std::string overwrite = CommandLineArgument("--settingsOverwriteJson");
    if (overwrite.empty()) {
        return;
    }
    try {
        // The values go into the live settings object, so a later Save writes them to the file as
        // well.
        JsonConverter::FillFromJson(WithoutEnclosingQuotes(overwrite), *settings);
    } catch (const std::exception& exception) {
        Console::LogError("OverwriteSettingsWithCommandLineArguments failed");
        Console::LogException(exception);
    }
}

const std::optional<std::string>& SettingsManager::GetLoadProblem() {
    return loadProblem;
}

const std::optional<std::string>& SettingsManager::GetSaveProblem() {
    return saveProblem;
}

void SettingsManager::StartSingleton() {
    // Null when nothing has been loaded so far; Reload fills it in after reading the file.
    nonStaticSettings = settings.get();
}

void SettingsManager::OnApplicationPause(bool paused) {
    // Only entering the pause saves, not leaving it, and only the registered instance does so.
    if (paused && GetInstance() == this) {
        SaveOrReportProblem();
    }
}

void SettingsManager::OnDisableSingleton() {
    SaveOrReportProblem();
}

void SettingsManager::OnDestroySingleton() {
    // Saves once more, so changes made after disabling are kept.
    SaveOrReportProblem();
}

}  // namespace vocarix
