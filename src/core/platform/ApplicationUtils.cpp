/*
 * Offers app-wide helpers for file formats, path comparison, packaged files and readable storage
 * names, and passes opening a folder, quitting and translating on to callbacks the platform
 * installs. The callbacks sit in one mutex-guarded PlatformHooks and may be unset, in which case
 * callers fall back to a warning, no action or a fixed text. Path work is delegated to
 * AndroidPackagedAssets, AndroidUtils and PathUtils.
 */
#include "core/platform/ApplicationUtils.h"

#include "core/logging/Console.h"
#include "core/platform/AndroidPackagedAssets.h"
#include "core/platform/AndroidUtils.h"
#include "core/platform/PathUtils.h"
#include "core/util/StringUtils.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace vocarix {

namespace {

struct PlatformHooks {
    std::mutex mutex;
    ApplicationUtils::UriOpener uriOpener;
    std::function<void()> quit;
    ApplicationUtils::DisplayNameTranslator translator;
};

PlatformHooks& Hooks() {
    static PlatformHooks hooks;
    return hooks;
}

// Returns a copy, so the hook runs after the lock is released. A hook may therefore call one of
// the setters, which would otherwise lock the same non-recursive mutex twice.
template <class T>
T CopyHook(T PlatformHooks::*member) {
    std::lock_guard lock(Hooks().mutex);
    return Hooks().*member;
}

constexpr std::array<std::string_view, 3> SupportedAudioFormats = {"mp3", "ogg", "wav"};
constexpr std::array<std::string_view, 11> SupportedVideoFormats = {"avi", "mp4", "mpg", "mpeg", "vp8", "webm",
                                                                    "m4v", "mov", "dv",  "afs",  "wmf"};

// The fixed text is used when no translator is set and also when the translator has no entry for
// the key.
std::string DisplayName(std::string_view key, std::string_view fixedText) {
    const ApplicationUtils::DisplayNameTranslator translator = CopyHook(&PlatformHooks::translator);
    if (translator) {
        if (std::optional<std::string> translated = translator(key)) {
            return *translated;
        }
    }
    return std::string(fixedText);
}

}  // namespace

void ApplicationUtils::SetUriOpener(UriOpener opener) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().uriOpener = std::move(opener);
}

void ApplicationUtils::SetQuitAction(std::function<void()> quit) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().quit = std::move(quit);
}

void ApplicationUtils::SetDisplayNameTranslator(DisplayNameTranslator translator) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().translator = std::move(translator);
}

void ApplicationUtils::OpenDirectory(const std::string& path) {
    const std::string uri = "file://" + path;
    const UriOpener opener = CopyHook(&PlatformHooks::uriOpener);
    if (!opener) {
        Console::LogWarning("Cannot open " + uri + ": this platform has nothing that opens folders");
        return;
    }
    opener(uri);
}

// Does nothing when no quit action is installed.
void ApplicationUtils::QuitOrStopPlayMode() {
    const std::function<void()> quit = CopyHook(&PlatformHooks::quit);
    if (quit) {
        quit();
    }
}

// The first call may extract the whole package and so can take long or throw, see
// AndroidPackagedAssets::Path.
std::string ApplicationUtils::GetPackagedAssetsPath(std::string_view relativePath) {
    return AndroidPackagedAssets::Path() + "/" + std::string(relativePath);
}

// Removes at most one leading dot: ".MP3" becomes "mp3", but "..mp3" becomes ".mp3" and matches no
// supported format.
std::string ApplicationUtils::NormalizeFileExtension(std::string_view fileExtension) {
    if (fileExtension.starts_with('.')) {
        fileExtension.remove_prefix(1);
    }
    return StringUtils::ToLowerInvariant(fileExtension);
}

bool ApplicationUtils::IsSupportedAudioFormat(std::string_view fileExtension) {
    const std::string normalized = NormalizeFileExtension(fileExtension);
    return std::find(SupportedAudioFormats.begin(), SupportedAudioFormats.end(), normalized) !=
           SupportedAudioFormats.end();
}

bool ApplicationUtils::IsSupportedVideoFormat(std::string_view fileExtension) {
    const std::string normalized = NormalizeFileExtension(fileExtension);
    return std::find(SupportedVideoFormats.begin(), SupportedVideoFormats.end(), normalized) !=
           SupportedVideoFormats.end();
}

// Compares the full paths without regard to case, after cutting all trailing backslashes from
// both.
int ApplicationUtils::ComparePaths(std::string_view path1, std::string_view path2) {
    auto withoutTrailingBackslashes = [](std::string path) {
        while (path.ends_with('\\')) {
            path.pop_back();
        }
        return path;
    };
    return StringUtils::CompareIgnoreCase(withoutTrailingBackslashes(PathUtils::GetFullPath(path1)),
                                          withoutTrailingBackslashes(PathUtils::GetFullPath(path2)));
}

// The internal root is replaced first, and the memory card's root is then searched in the result.
// A root that is empty, as on platforms without Android storage, is skipped, so there the text
// comes back unchanged.
std::string ApplicationUtils::ReplacePathsWithDisplayString(std::string text) {
    const std::string internalRoot = AndroidUtils::GetStorageRootPath(false);
    if (!internalRoot.empty()) {
        text = StringUtils::ReplaceAll(std::move(text), internalRoot,
                                       DisplayName("androidInternalStorage", "Internal Storage") + "/");
    }
    const std::string sdCardRoot = AndroidUtils::GetStorageRootPath(true);
    if (!sdCardRoot.empty()) {
        text =
            StringUtils::ReplaceAll(std::move(text), sdCardRoot, DisplayName("androidSdCardStorage", "SD Card") + "/");
    }
    return text;
}

}  // namespace vocarix
