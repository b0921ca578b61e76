#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

// Finds the files of a folder (and its subfolders) whose names match a wildcard pattern such as
// "*.txt" ("*" any characters, "?" one character; letter case counts, as in the platform's listing).
class FolderScanner {
public:
    // An empty pattern, or one shorter than 3 characters without the white space around it, throws
    // std::invalid_argument "Can not scan for songs. Invalid file extension specified!".
    explicit FolderScanner(std::string fileExtensionPattern, bool includeHiddenFolders = false);

    // The absolute paths of the matching files, the folder's own files first (in the platform's
    // listing order), then those of each subfolder when recursive. Files whose names begin with "."
    // and files named "license.txt" (any letter case) are left out; hidden folders (names beginning
    // with ".") unless they are included. A missing or hidden start folder gives no files; a failure
    // while listing throws FolderScanException "Scanning of a folder failed." with the cause nested.
    // A folder reached twice through links is scanned once.
    std::vector<std::string> GetFiles(const std::string& folder, bool recursive = true) const;

    // The folder's last name component begins with ".".
    static bool IsHiddenFolder(const std::string& folder);
    // The whole name matches the pattern.
    static bool MatchesPattern(std::string_view name, std::string_view pattern);

private:
    void CollectFiles(const std::string& folder, bool recursive, std::set<std::string>& visitedFolders,
                      std::vector<std::string>& files) const;

    std::string fileExtensionPattern;
    bool includeHiddenFolders;
};

}  // namespace vocarix
