#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vocarix {

class IAndroidStorage;

// Where the phone's internal storage and its memory card are. The sdCard flag chooses the memory
// card instead of the internal storage. On platforms without Android storage (NoAndroidStorage, the
// default) every answer is the empty text.
class AndroidUtils {
public:
    // The app-specific folder on that storage: the first folder on emulated storage (internal), or
    // the first on storage that is removable and not emulated (memory card); empty when none qualifies.
    static std::string GetAppSpecificStorageAbsolutePath(bool sdCard);
    // That path up to (not including) its first "/Android/"; empty without one.
    static std::string GetStorageRootPath(bool sdCard);
    // That path after the storage root and the following "/"; empty when either is empty or nothing follows.
    static std::string GetAppSpecificStorageRelativePath(bool sdCard);

    // The same rules for a given app-specific path.
    static std::string GetStorageRootPathOf(std::string_view appSpecificPath);
    static std::string GetAppSpecificStorageRelativePathOf(std::string_view appSpecificPath);

    // The platform's storage queries (an Android build installs its own at start-up; tests a fake).
    static void SetStorage(std::shared_ptr<IAndroidStorage> storage);
    static std::shared_ptr<IAndroidStorage> GetStorage();
};

}  // namespace vocarix
