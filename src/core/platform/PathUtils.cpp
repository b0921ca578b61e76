/*
 * Joins, classifies, normalises and compares paths as plain text plus the working folder, without
 * following links. NormalizePath takes one of two routes: absolute paths go through GetFullPath,
 * while relative ones are treated as addresses, placed under a dummy base, freed of dot segments,
 * escaped and cut back to the part behind the base. The rules for drives and separators come from
 * a Syntax value, so IsAbsolutePath can be asked about either platform on any build.
 */
#include "core/platform/PathUtils.h"

#include "core/logging/Console.h"
#include "core/util/StringUtils.h"

#include <filesystem>
#include <vector>

namespace vocarix {

namespace {

// Must end with a slash and hold only characters that EscapePath leaves alone; otherwise
// NormalizePath could not recognise and strip it after escaping.
constexpr std::string_view DummyBasePath = "c:/dummy-base-path/";

bool IsSlash(char c) {
    return c == '/' || c == '\\';
}

// A relative address that starts with a scheme ("x:") is no relative path.
bool HasScheme(std::string_view reference) {
    if (reference.empty() || !PathUtils::IsValidDriveChar(reference[0])) {
        return false;
    }
    // The first character that cannot belong to a scheme settles it: "a/b:c" stops at the slash
    // and counts as a relative path, while "x:y" reaches the colon.
    for (std::size_t i = 1; i < reference.size(); ++i) {
        const char c = reference[i];
        if (c == ':') {
            return true;
        }
        const bool isSchemeCharacter =
            PathUtils::IsValidDriveChar(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!isSchemeCharacter) {
            return false;
        }
    }
    return false;
}

// Removes "." and ".." segments of an absolute address path (RFC 3986, 5.2.4).
std::string RemoveDotSegments(std::string_view input) {
    std::vector<std::string_view> segments;
    // Starts behind the leading slash, which the input must have.
    std::size_t position = 1;
    bool endsWithSlash = false;
    // The bound includes the size so that a trailing slash yields a last, empty segment; "/a/"
    // thereby keeps its slash in the output.
    while (position <= input.size()) {
        std::size_t next = input.find('/', position);
        if (next == std::string_view::npos) {
            next = input.size();
        }
        const std::string_view segment = input.substr(position, next - position);
        const bool isLast = next == input.size();
        if (segment == "..") {
            // A ".." with nothing left to remove is dropped, so the result cannot climb above the
            // root.
            if (!segments.empty()) {
                segments.pop_back();
            }
            endsWithSlash = true;
        } else if (segment == ".") {
            endsWithSlash = true;
        } else {
            segments.push_back(segment);
            endsWithSlash = false;
        }
        if (isLast) {
            break;
        }
        position = next + 1;
    }
    std::string output;
    for (std::string_view segment : segments) {
        output += '/';
        output.append(segment);
    }
    // A path ending in a dot segment names a folder: "/a/b/.." becomes "/a/".
    if (endsWithSlash || output.empty()) {
        output += '/';
    }
    return output;
}

// The path in an address's escaped form: every byte outside the characters a path may hold
// unescaped becomes %XX; existing %XX escapes stay.
std::string EscapePath(std::string_view path) {
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    std::string escaped;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up give a valid index into the digits: the UTF-8 bytes
        // of "é" become "%C3%A9".
        const auto c = static_cast<unsigned char>(path[i]);
        const bool isUnreserved =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
        // Keeps "%20" from turning into "%2520"; a "%" without two hex digits behind it is
        // escaped, so "100%" gives "100%25".
        const bool isEscape = c == '%' && i + 2 < path.size() && isHex(path[i + 1]) && isHex(path[i + 2]);
        if (isUnreserved || isEscape) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += HexDigits[c >> 4];
            escaped += HexDigits[c & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

PathUtils::Syntax PathUtils::Syntax::Current() {
#if defined(_WIN32)
    return Windows();
#else
    return Posix();
#endif
}

std::string PathUtils::CombinePaths(std::string_view firstPart, std::string_view secondPart) {
    // The emptiness checks must come first, since back() and front() are undefined on an empty
    // view.
    const bool joinDirectly =
        (!firstPart.empty() && IsSlash(firstPart.back())) || (!secondPart.empty() && IsSlash(secondPart.front()));
    std::string combined(firstPart);
    if (!joinDirectly) {
        combined += '/';
    }
    combined.append(secondPart);
    return combined;
}

bool PathUtils::IsAbsolutePath(std::string_view path) {
    return IsAbsolutePath(path, Syntax::Current());
}

bool PathUtils::IsAbsolutePath(std::string_view path, const Syntax& syntax) {
    if (path.starts_with('/')) {
        return true;
    }
    if (path.size() <= 1) {
        return false;
    }
    const bool startsWithDrive =
        syntax.volumeSeparator && IsValidDriveChar(path[0]) && path[1] == *syntax.volumeSeparator;
    // Returns before path[2] is read. With drives, "C:" is absolute, but "C:x" falls through to
    // false because no separator follows the colon.
    if (path.size() == 2) {
        return startsWithDrive;
    }
    return (startsWithDrive && IsDirectorySeparator(path[2], syntax)) ||
           (IsDirectorySeparator(path[0], syntax) && IsDirectorySeparator(path[1], syntax));
}

std::string PathUtils::GetFullPath(std::string_view path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    // If the working folder cannot be applied, the path is still resolved lexically as given, so
    // this error is not reported to the caller.
    if (error) {
        absolute = std::filesystem::path(path);
    }
    return absolute.lexically_normal().string();
}

std::string PathUtils::NormalizePath(std::string_view path) {
    if (IsAbsolutePath(path)) {
        return StringUtils::ReplaceAll(GetFullPath(path), "\\", "/");
    }
    std::string reference = StringUtils::ReplaceAll(std::string(path), "\\", "/");
    // Where paths have no drives, "C:\x" arrives here as "C:/x", counts as having the scheme "C"
    // and is returned as it came.
    if (HasScheme(reference)) {
        Console::LogError("Could not normalize path '" + std::string(path) + "' using URI class");
        return std::string(path);
    }
    // Query and fragment are no part of an address's path.
    reference = reference.substr(0, reference.find_first_of("?#"));
    // For "a/../b c" this gives "/c:/dummy-base-path/b c"; escaping and removing the slash and the
    // base leave "b%20c".
    std::string resolved = RemoveDotSegments("/" + std::string(DummyBasePath) + reference);
    resolved = EscapePath(resolved);
    std::string_view relative = resolved;
    relative.remove_prefix(1);
    if (relative.starts_with(DummyBasePath)) {
        relative.remove_prefix(DummyBasePath.size());
    }
    return std::string(relative);
}

// Letter case and a trailing separator count as differences, and two links to one file are not
// equal.
bool PathUtils::AreEqual(std::string_view pathA, std::string_view pathB) {
    return GetFullPath(pathA) == GetFullPath(pathB);
}

}  // namespace vocarix
