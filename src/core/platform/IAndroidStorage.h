#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vocarix {

// One app-specific folder as Android reports it ("getExternalFilesDirs", "getAbsolutePath",
// "isExternalStorageRemovable", "isExternalStorageEmulated").
struct AppSpecificFolder {
    std::string AbsolutePath;
    bool IsRemovable = false;
    bool IsEmulated = false;
};

// The storage queries of the Android platform.
class IAndroidStorage {
public:
    virtual ~IAndroidStorage() = default;
    // The app-specific folders on all storages, in the platform's order; a folder whose questions
    // failed is an empty optional.
    virtual std::vector<std::optional<AppSpecificFolder>> GetExternalFilesDirs() = 0;
    // False where there is no Android storage to ask.
    virtual bool IsAvailable() const = 0;
};

// Desktop platforms have no Android storage: no app-specific folders, so every storage helper
// answers with an empty text and display texts stay as they are.
class NoAndroidStorage : public IAndroidStorage {
public:
    std::vector<std::optional<AppSpecificFolder>> GetExternalFilesDirs() override { return {}; }
    bool IsAvailable() const override { return false; }
};

}  // namespace vocarix
