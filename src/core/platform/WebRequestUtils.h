#pragma once

#include <string>
#include <string_view>

namespace vocarix {

// Addresses and file paths of song media.
class WebRequestUtils {
public:
    // Not empty and beginning with "http://" or "https://".
    static bool IsHttpOrHttpsUri(std::string_view uri);
    // Not empty and beginning with two backslashes or with "//".
    static bool IsNetworkPath(std::string_view absolutePath);
    // "file:///" + the path for a path beginning with two backslashes, "file://" + the path for one
    // beginning with "//"; any other path unchanged.
    static std::string AbsoluteFilePathToUri(std::string_view absolutePath);
};

}  // namespace vocarix
