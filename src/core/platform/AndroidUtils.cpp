/*
 * Finds the app's folder on internal storage or the memory card and splits its path at
 * "/Android/". The folder list comes from a replaceable IAndroidStorage shared behind a mutex; the
 * functions ending in "Of" only work on text and need no storage.
 */
#include "core/platform/AndroidUtils.h"

#include "core/platform/IAndroidStorage.h"

#include <mutex>

namespace vocarix {

namespace {

std::mutex storageMutex;

// Hold storageMutex while using the returned reference.
std::shared_ptr<IAndroidStorage>& Storage() {
    static std::shared_ptr<IAndroidStorage> storage = std::make_shared<NoAndroidStorage>();
    return storage;
}

constexpr std::string_view AndroidFolder = "/Android/";

}  // namespace

void AndroidUtils::SetStorage(std::shared_ptr<IAndroidStorage> storage) {
    std::lock_guard lock(storageMutex);
    // A null argument restores the default, so GetStorage never returns null.
    Storage() = storage ? std::move(storage) : std::make_shared<NoAndroidStorage>();
}

std::shared_ptr<IAndroidStorage> AndroidUtils::GetStorage() {
    // The caller gets its own shared_ptr, so the storage stays alive for its query even if it is
    // replaced meanwhile.
    std::lock_guard lock(storageMutex);
    return Storage();
}

std::string AndroidUtils::GetAppSpecificStorageAbsolutePath(bool sdCard) {
    for (const auto& folder : GetStorage()->GetExternalFilesDirs()) {
        if (!folder) {
            continue;
        }
        const bool qualifies = sdCard ? (!folder->IsEmulated && folder->IsRemovable) : folder->IsEmulated;
        if (qualifies) {
            return folder->AbsolutePath;
        }
    }
    return {};
}

std::string AndroidUtils::GetStorageRootPath(bool sdCard) {
    return GetStorageRootPathOf(GetAppSpecificStorageAbsolutePath(sdCard));
}

std::string AndroidUtils::GetAppSpecificStorageRelativePath(bool sdCard) {
    return GetAppSpecificStorageRelativePathOf(GetAppSpecificStorageAbsolutePath(sdCard));
}

// "/storage/emulated/0/Android/data/app" gives "/storage/emulated/0".
std::string AndroidUtils::GetStorageRootPathOf(std::string_view appSpecificPath) {
    const std::size_t android = appSpecificPath.find(AndroidFolder);
    return android == std::string_view::npos ? std::string() : std::string(appSpecificPath.substr(0, android));
}

std::string AndroidUtils::GetAppSpecificStorageRelativePathOf(std::string_view appSpecificPath) {
    const std::string root = GetStorageRootPathOf(appSpecificPath);
    // The extra 1 is the "/" after the root; the example above leaves "Android/data/app".
    if (appSpecificPath.empty() || root.empty() || appSpecificPath.size() <= root.size() + 1) {
        return {};
    }
    return std::string(appSpecificPath.substr(root.size() + 1));
}

}  // namespace vocarix
