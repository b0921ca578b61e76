/*
 * Walks a folder depth first and gathers the paths of files whose names match a wildcard. GetFiles
 * checks the start folder, makes its path absolute and starts CollectFiles with an empty set of
 * visited folders and an empty result list, which the whole recursion shares. CollectFiles lets
 * failures escape as exceptions, and GetFiles wraps them, so a failed scan returns no partial
 * list.
 */
#include "core/platform/FolderScanner.h"

#include "core/platform/FolderScanException.h"
#include "core/util/StringUtils.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace vocarix {

namespace fs = std::filesystem;

FolderScanner::FolderScanner(std::string fileExtensionPattern, bool includeHiddenFolders)
    : fileExtensionPattern(std::move(fileExtensionPattern)), includeHiddenFolders(includeHiddenFolders) {
    // Reads the member through this->, because the parameter of the same name has already been
    // moved from.
    if (StringUtils::Trim(this->fileExtensionPattern).size() < 3) {
        throw std::invalid_argument("Can not scan for songs. Invalid file extension specified!");
    }
}

bool FolderScanner::IsHiddenFolder(const std::string& folder) {
    fs::path path(folder);
    // A path with a trailing slash, such as "songs/.git/", has an empty last component, so the
    // parent path "songs/.git" supplies the name.
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    return path.filename().string().starts_with('.') && path.filename() != "." && path.filename() != "..";
}

bool FolderScanner::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy matching with backtracking to the last "*".
    std::size_t nameIndex = 0;
    std::size_t patternIndex = 0;
    std::size_t starIndex = std::string_view::npos;
    std::size_t nameIndexAtStar = 0;
    while (nameIndex < name.size()) {
        if (patternIndex < pattern.size() &&
            (pattern[patternIndex] == '?' || pattern[patternIndex] == name[nameIndex])) {
            ++nameIndex;
            ++patternIndex;
        } else if (patternIndex < pattern.size() && pattern[patternIndex] == '*') {
            starIndex = patternIndex++;
            nameIndexAtStar = nameIndex;
        } else if (starIndex != std::string_view::npos) {
            // Lets the last "*" swallow one more character and retries the pattern behind it. With
            // "*.txt" and "a.txt.txt", the first ".txt" uses up the pattern while name characters
            // remain; the retries then move on until the second ".txt" ends both together.
            patternIndex = starIndex + 1;
            nameIndex = ++nameIndexAtStar;
        } else {
            return false;
        }
    }
    // The name is used up here, so what is left of the pattern may only be stars, which match
    // nothing.
    while (patternIndex < pattern.size() && pattern[patternIndex] == '*') {
        ++patternIndex;
    }
    return patternIndex == pattern.size();
}

std::vector<std::string> FolderScanner::GetFiles(const std::string& folder, bool recursive) const {
    std::vector<std::string> files;
    std::error_code error;
    // The error code overload turns a missing or unreadable start folder into an empty result
    // instead of an exception.
    if (folder.empty() || !fs::is_directory(folder, error) || (!includeHiddenFolders && IsHiddenFolder(folder))) {
        return files;
    }
    std::set<std::string> visitedFolders;
    try {
        CollectFiles(fs::absolute(folder).lexically_normal().string(), recursive, visitedFolders, files);
    } catch (const std::exception&) {
        std::throw_with_nested(FolderScanException("Scanning of a folder failed."));
    }
    return files;
}

void FolderScanner::CollectFiles(const std::string& folder, bool recursive, std::set<std::string>& visitedFolders,
                                 std::vector<std::string>& files) const {
    // The canonical path has its links resolved, so a folder has one key whichever way it is
    // reached. Without this check, a link back to a parent folder would make the recursion
    // endless.
    if (!visitedFolders.insert(fs::canonical(folder).string()).second) {
        return;
    }
    std::vector<std::string> subfolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::error_code error;
        if (entry.is_directory(error)) {
            if (includeHiddenFolders || !name.starts_with('.')) {
                subfolders.push_back(entry.path().string());
            }
            continue;
        }
        const std::string lowerName = StringUtils::ToLowerInvariant(name);
        // Only the license comparison ignores letter case; the pattern gets the original name, so
        // "*.txt" does not match "SONG.TXT".
        if (lowerName.starts_with('.') || lowerName == "license.txt" || !MatchesPattern(name, fileExtensionPattern)) {
            continue;
        }
        files.push_back(entry.path().string());
    }
    // Descending after the loop puts the folder's own files first and closes its directory
    // iterator before the next one opens.
    if (recursive) {
        for (const std::string& subfolder : subfolders) {
            CollectFiles(subfolder, true, visitedFolders, files);
        }
    }
}

}  // namespace vocarix
