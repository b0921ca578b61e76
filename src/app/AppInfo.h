#pragma once

namespace vocarix {

struct AppInfo {
    static constexpr const char* OrganizationName = "Vocarix";
    // Names the data folder (under the platform's app data location) and the log file.
    static constexpr const char* ProductName = "VocarixCompanion";
    static constexpr const char* DisplayName = "Vocarix Companion";
    // A phone-like window; it can be resized.
    static constexpr int WindowWidth = 420;
    static constexpr int WindowHeight = 820;
};

}  // namespace vocarix
