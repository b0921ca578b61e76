/*
 * Reads whole files and replaces files by way of a temporary neighbour whose name ends in the
 * writer's process id. Writing fills that neighbour, flushes it and renames it over the target.
 * The cleanup rebuilds the same name pattern and uses the id to tell a leftover from a file that a
 * running process may still be writing. Read and write failures leave through Fail, which takes
 * the errno value as an argument.
 */
#include "core/util/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace vocarix {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    // A system_error (a runtime_error) reads "<what> '<path>': <reason>"; its code gives the reason alone.
    throw std::system_error(errorNumber, std::generic_category(), what + " '" + path.string() + "'");
}

constexpr std::string_view TemporarySuffix = ".tmp-";

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it exists
// but may not be signalled. Ids of 0 and below are refused first because kill treats them as
// process groups.
bool IsRunningProcess(long long processId) {
    if (processId <= 0 || processId > static_cast<long long>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string FileUtils::ReadAllText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        Fail("Cannot read", path, errno);
    }
    std::ostringstream content;
    content << stream.rdbuf();
    // An empty file sets the fail state on content, not on stream, so it passes this check and
    // yields an empty string.
    if (stream.bad()) {
        Fail("Cannot read", path, errno);
    }
    return content.str();
}

void FileUtils::WriteAllTextAtomically(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code folderError;
    // The error is not examined here: if the folder is still missing, the open below fails and
    // reports it.
    std::filesystem::create_directories(folder, folderError);

    std::filesystem::path temporary = path;
    // Process 4242 writing "a.json" uses "a.json.tmp-4242".
    temporary += std::string(TemporarySuffix) + std::to_string(::getpid());
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        Fail("Cannot write", temporary, errno);
    }
    const char* data = text.data();
    std::size_t remaining = text.size();
    while (remaining > 0) {
        const ssize_t written = ::write(descriptor, data, remaining);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, since close and unlink may overwrite errno.
            const int errorNumber = errno;
            ::close(descriptor);
            ::unlink(temporary.c_str());
            Fail("Cannot write", temporary, errorNumber);
        }
        // A write may take fewer bytes than asked, so the loop goes on from the first unwritten
        // byte.
        data += written;
        remaining -= static_cast<std::size_t>(written);
    }
    // The flush must come before the rename, or a crash could leave the final name on incomplete
    // content. The descriptor is closed even when the flush fails.
    const int syncResult = ::fsync(descriptor);
    const int syncError = errno;
    const int closeResult = ::close(descriptor);
    if (syncResult != 0 || closeResult != 0) {
        const int errorNumber = syncResult != 0 ? syncError : errno;
        ::unlink(temporary.c_str());
        Fail("Cannot write", temporary, errorNumber);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace", path, errorNumber);
    }
}

std::vector<std::filesystem::path> FileUtils::RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> removed;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string prefix = path.filename().string() + std::string(TemporarySuffix);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return removed;
    }
    const long long ownProcessId = ::getpid();
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        // Eighteen digits always fit a long long, so std::stoll below cannot throw.
        if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const long long processId = std::stoll(digits);
        // The own id counts as stale because an earlier process may have had the same one.
        if (processId != ownProcessId && IsRunningProcess(processId)) {
            continue;
        }
        std::error_code removeError;
        if (entry.is_regular_file(removeError) && std::filesystem::remove(entry.path(), removeError)) {
            removed.push_back(entry.path());
        }
    }
    return removed;
}

}  // namespace vocarix
