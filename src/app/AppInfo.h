#pragma once

namespace vocarix {

struct AppInfo {
    static constexpr const char* OrganizationName = "Vocarix";
    // Names the data folder (under the platform's app data location) and the log file.
    static constexpr const char* ProductName = "VocarixCompanion";
    static constexpr const char* DisplayName = "Vocarix Companion";
    // Names the desktop entry, the icon and the AppStream metainfo of the installed app.
    static constexpr const char* AppId = "org.vocarix.Companion";
    // A phone-like window; it can be resized.
    static constexpr int WindowWidth = 420;
    static constexpr int WindowHeight = 820;
};

}  // namespace vocarix
