#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

// Path rules: joining, whether a path is absolute, normalising and comparing.
class PathUtils {
public:
    // The separators of a platform's paths.
    struct Syntax {
        char directorySeparator;
        char altDirectorySeparator;
        // Between a drive letter and the rest (":" on Windows); none where paths have no drives.
        std::optional<char> volumeSeparator;

        static Syntax Posix() { return {'/', '/', std::nullopt}; }
        static Syntax Windows() { return {'\\', '/', ':'}; }
        // The rules of the platform this is built for.
        static Syntax Current();
    };

    // The parts joined directly when the first ends with "/" or "\" or the second begins with one;
    // otherwise with "/" between them ("a/" + "/b" gives "a//b").
    static std::string CombinePaths(std::string_view firstPart, std::string_view secondPart);
    // "/…" is absolute; with drive letters also "C:", "C:\…" and "\\server\…" (network paths).
    static bool IsAbsolutePath(std::string_view path);
    static bool IsAbsolutePath(std::string_view path, const Syntax& syntax);
    static bool IsValidDriveChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsDirectorySeparator(char c) { return IsDirectorySeparator(c, Syntax::Current()); }
    static bool IsDirectorySeparator(char c, const Syntax& syntax) {
        return c == syntax.directorySeparator || c == syntax.altDirectorySeparator;
    }

    // An absolute path: its full form (". " and ".." resolved) with every "\" as "/". A relative path:
    // resolved as a relative address against a fixed base, returned relative again and in the
    // address's escaped form ("a/../b c" gives "b%20c"). A path that cannot be read as an address is
    // logged ("Could not normalize path '…' using URI class") and returned unchanged.
    static std::string NormalizePath(std::string_view path);

    // True when the full (absolute, resolved) forms are equal, character by character.
    static bool AreEqual(std::string_view pathA, std::string_view pathB);

    // The absolute, lexically resolved form of a path (relative paths against the working folder).
    static std::string GetFullPath(std::string_view path);
};

}  // namespace vocarix
