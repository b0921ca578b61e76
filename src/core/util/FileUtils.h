#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

class FileUtils {
public:
    // The whole content of the file; throws std::system_error naming the path when it cannot be read.
    static std::string ReadAllText(const std::filesystem::path& path);
    // Writes the text as the whole content of the file, so that the file is at every moment either
    // the old content or the new one: the text goes to a temporary file in the same folder, is
    // flushed to the disk, and then replaces the file in one step. Missing parent folders are
    // created. Throws std::system_error naming the path on failure; the old file is then unchanged.
    static void WriteAllTextAtomically(const std::filesystem::path& path, std::string_view text);
    // Removes what WriteAllTextAtomically leaves behind when the process is killed between writing
    // the temporary file and renaming it ("<file>.tmp-<process id>" beside the file): every such
    // file of a process that no longer runs, or of this process (call it before this process
    // writes the file). Returns the paths removed; a file that cannot be removed is left.
    static std::vector<std::filesystem::path> RemoveStaleTemporaryFiles(const std::filesystem::path& path);
};

}  // namespace vocarix
