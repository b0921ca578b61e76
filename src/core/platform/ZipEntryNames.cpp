/*
 * Checks a zip entry name by its text alone, without touching the disk, and returns the first
 * reason found to refuse it.
 */
#include "core/platform/ZipEntryNames.h"

namespace vocarix {

std::optional<std::string> ZipEntryNames::FindReasonToRefuse(std::string_view entryName) {
    if (entryName.empty()) {
        return "it has no name";
    }
    if (entryName.find('\0') != std::string_view::npos) {
        return "its name holds a zero byte";
    }
    if (entryName.find('\\') != std::string_view::npos) {
        return "its name holds a backslash";
    }
    if (entryName.starts_with('/')) {
        return "its name is an absolute path";
    }
    if (entryName.size() >= 2 && entryName[1] == ':' &&
        ((entryName[0] >= 'A' && entryName[0] <= 'Z') || (entryName[0] >= 'a' && entryName[0] <= 'z'))) {
        return "its name begins with a drive letter";
    }
    // Splitting at "/" is enough because names with backslashes were refused above. Parts are
    // compared whole, so "a/../b" is refused while "a..b" passes.
    std::size_t start = 0;
    while (start <= entryName.size()) {
        std::size_t end = entryName.find('/', start);
        if (end == std::string_view::npos) {
            end = entryName.size();
        }
        if (entryName.substr(start, end - start) == "..") {
            return "its name leads out of the folder with \"..\"";
        }
        // After the last part this lies beyond the size, which ends the loop.
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace vocarix
