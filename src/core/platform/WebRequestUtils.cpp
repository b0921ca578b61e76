/*
 * Sorts media locations by their exact, case-sensitive prefix and turns network paths into file
 * addresses, without escaping anything.
 */
#include "core/platform/WebRequestUtils.h"

namespace vocarix {

bool WebRequestUtils::IsHttpOrHttpsUri(std::string_view uri) {
    return uri.starts_with("http://") || uri.starts_with("https://");
}

bool WebRequestUtils::IsNetworkPath(std::string_view absolutePath) {
    return absolutePath.starts_with("\\\\") || absolutePath.starts_with("//");
}

std::string WebRequestUtils::AbsoluteFilePathToUri(std::string_view absolutePath) {
    if (absolutePath.starts_with("\\\\")) {
        return "file:///" + std::string(absolutePath);
    }
    if (absolutePath.starts_with("//")) {
        return "file://" + std::string(absolutePath);
    }
    return std::string(absolutePath);
}

}  // namespace vocarix
