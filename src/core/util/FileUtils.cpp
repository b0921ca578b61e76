#include "core/util/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vocarix {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    throw std::runtime_error(what + " '" + path.string() + "': " + std::strerror(errorNumber));
}

}  // namespace

std::string FileUtils::ReadAllText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        Fail("Cannot read", path, errno);
    }
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad()) {
        Fail("Cannot read", path, errno);
    }
    return content.str();
}

void FileUtils::WriteAllTextAtomically(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);

    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());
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
            const int errorNumber = errno;
            ::close(descriptor);
            ::unlink(temporary.c_str());
            Fail("Cannot write", temporary, errorNumber);
        }
        data += written;
        remaining -= static_cast<std::size_t>(written);
    }
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot write", temporary, errorNumber);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace", path, errorNumber);
    }
}

}  // namespace vocarix
