#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// Questions about the app's platform that the code shared with the game asks: media formats, path
// comparison, display names of storage folders, opening folders, ending the app. What needs the
// platform itself (opening an address, quitting, translations) is installed by the engine and the
// app at start-up; the screen queries are the engine's (ScreenUtils).
class ApplicationUtils {
public:
    // Opens an address ("file://…") with the platform's file manager or browser.
    using UriOpener = std::function<void(const std::string& uri)>;
    // The translation of a key, or none where translations are not available (off the main thread).
    using DisplayNameTranslator = std::function<std::optional<std::string>(std::string_view key)>;

    static void SetUriOpener(UriOpener opener);
    static void SetQuitAction(std::function<void()> quit);
    static void SetDisplayNameTranslator(DisplayNameTranslator translator);

    // Asks the platform to open "file://" + path; logs a warning where nothing can open it.
    static void OpenDirectory(const std::string& path);
    // Ends the app.
    static void QuitOrStopPlayMode();
    // The packaged-assets path, "/", and the relative path (extracting the files first if needed).
    static std::string GetPackagedAssetsPath(std::string_view relativePath);

    // Without a leading "." and in lower case: ".MP3" gives "mp3".
    static std::string NormalizeFileExtension(std::string_view fileExtension);
    // "mp3", "ogg" or "wav".
    static bool IsSupportedAudioFormat(std::string_view fileExtension);
    // "avi", "mp4", "mpg", "mpeg", "vp8", "webm", "m4v", "mov", "dv", "afs" or "wmf".
    static bool IsSupportedVideoFormat(std::string_view fileExtension);
    // The full paths, trailing backslashes removed, compared without letter case: negative, 0 or positive.
    static int ComparePaths(std::string_view path1, std::string_view path2);
    // The storage roots of the phone replaced by their display names: the translation of
    // "androidInternalStorage" (or "Internal Storage") + "/", of "androidSdCardStorage" (or
    // "SD Card") + "/". Any thread.
    static std::string ReplacePathsWithDisplayString(std::string text);
};

}  // namespace vocarix
