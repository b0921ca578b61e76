/*
 * Appends each formatted event to the file of its local day. Emit formats before locking, turns
 * the timestamp into an integer day key and, under the mutex, switches files when that key differs
 * from the open one. Opening a file resets the size state and removes surplus old files. Failed
 * opens, writes and deletions are reported on stderr, and the events concerned are lost rather
 * than queued.
 */
#include "core/logging/DailyRollingFileSink.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace vocarix {

namespace {

constexpr auto RetryOpenAfter = std::chrono::seconds(10);

// Problems of the file sink go to stderr only: logging them through the logger would come back
// into this sink while it holds its lock.
void ReportProblem(const std::string& text) {
    std::fprintf(stderr, "[logging] %s\n", text.c_str());
}

}  // namespace

// A bare name such as "App.log" has no parent, so "." gives the directory listing a real folder.
// The retained count is at least 1 because the current file is always kept, and because the
// deletion loop casts the count minus one to an unsigned index, where -1 would become huge.
DailyRollingFileSink::DailyRollingFileSink(std::filesystem::path basePath,
                                           std::shared_ptr<const ILogEventFormatter> formatter,
                                           int retainedFileCountLimit, std::uint64_t fileSizeLimitInBytes)
    : folder(basePath.has_parent_path() ? basePath.parent_path() : std::filesystem::path(".")),
      baseName(basePath.stem().string()),
      extension(basePath.extension().string()),
      formatter(std::move(formatter)),
      retainedFileCountLimit(std::max(1, retainedFileCountLimit)),
      fileSizeLimitInBytes(fileSizeLimitInBytes) {}

void DailyRollingFileSink::Emit(const LogEvent& logEvent) {
    const std::string text = formatter->Format(logEvent);
    const int dateKey = GetLocalDateKey(logEvent.timestamp);

    std::lock_guard lock(mutex);
    // The initial key 0 matches no date, so the first event opens a file. A different day is tried
    // at once; only a failed open of the same day waits for nextOpenAttempt, and events until then
    // are dropped.
    if (!isOpen || dateKey != openDateKey) {
        if (!isOpen && dateKey == openDateKey && std::chrono::steady_clock::now() < nextOpenAttempt) {
            return;
        }
        OpenFileForDate(dateKey);
        if (!isOpen) {
            return;
        }
    }
    if (sizeLimitReached) {
        return;
    }
    try {
        // Checked before writing, so the limit itself may be reached but not passed: with a limit
        // of 100 and 90 bytes present, 10 more fit and 20 do not. After the first refusal smaller
        // events are dropped too, so the file ends at one point instead of having gaps.
        if (file.size() + text.size() > fileSizeLimitInBytes) {
            sizeLimitReached = true;
            return;
        }
        spdlog::memory_buf_t buffer;
        buffer.append(text.data(), text.data() + text.size());
        file.write(buffer);
        // Hands the bytes to the operating system, so they survive a crash of the process and
        // count in the file size the next event is checked against.
        file.flush();
    } catch (const std::exception& exception) {
        ReportProblem(fmt::format("Could not write to the log file {}: {}", file.filename(), exception.what()));
    }
}

void DailyRollingFileSink::Flush() {
    std::lock_guard lock(mutex);
    if (isOpen) {
        file.flush();
    }
}

// Must build the same name as GetFilePathForDateKey, or callers would be pointed to a file the
// sink does not write.
std::filesystem::path DailyRollingFileSink::GetFilePathForTime(const std::filesystem::path& basePath,
                                                               std::chrono::system_clock::time_point time) {
    const std::string fileName =
        fmt::format("{}{:08}{}", basePath.stem().string(), GetLocalDateKey(time), basePath.extension().string());
    return basePath.has_parent_path() ? basePath.parent_path() / fileName : std::filesystem::path(fileName);
}

// Packs the date into decimal digits: 2024-03-05 becomes 2024 * 10000 + 3 * 100 + 5 = 20240305.
// tm_year counts from 1900 and tm_mon from 0. Emit calls this without the lock, hence localtime_r
// with its own buffer.
int DailyRollingFileSink::GetLocalDateKey(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::filesystem::path DailyRollingFileSink::GetFilePathForDateKey(int dateKey) const {
    return folder / fmt::format("{}{:08}{}", baseName, dateKey, extension);
}

// The exact length comes first: it keeps the digit range inside the name and stops prefix and
// extension from overlapping. For "App" and ".log", "App20240305.log" has 3 + 8 + 4 = 15
// characters and goes on to the digit check, while "App.log" is refused.
bool DailyRollingFileSink::IsRolledFileName(const std::string& fileName) const {
    constexpr std::size_t DateLength = 8;
    if (fileName.size() != baseName.size() + DateLength + extension.size() || !fileName.starts_with(baseName) ||
        !fileName.ends_with(extension)) {
        return false;
    }
    return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(baseName.size()),
                       fileName.begin() + static_cast<std::ptrdiff_t>(baseName.size() + DateLength),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The state is reset before the attempt, so a failure leaves isOpen false with openDateKey already
// set. Emit recognises the retry wait by exactly that combination.
void DailyRollingFileSink::OpenFileForDate(int dateKey) {
    file.close();
    isOpen = false;
    sizeLimitReached = false;
    openDateKey = dateKey;
    const std::filesystem::path path = GetFilePathForDateKey(dateKey);
    try {
        // Creates missing folders; appends to the day's file when the app ran earlier that day.
        file.open(path.string(), false);
        isOpen = true;
        // A file left full by an earlier run takes no further events.
        sizeLimitReached = file.size() >= fileSizeLimitInBytes;
    } catch (const std::exception& exception) {
        nextOpenAttempt = std::chrono::steady_clock::now() + RetryOpenAfter;
        ReportProblem(fmt::format("Could not open the log file {}: {}", path.string(), exception.what()));
        return;
    }
    DeleteFilesBeyondRetainedCount(path);
}

void DailyRollingFileSink::DeleteFilesBeyondRetainedCount(const std::filesystem::path& currentFile) const {
    const std::string currentFileName = currentFile.filename().string();
    std::vector<std::string> otherFileNames;
    std::error_code error;
    // The error_code overloads report through the variable instead of throwing, and the first
    // error ends the listing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        if (fileName != currentFileName && IsRolledFileName(fileName) && it->is_regular_file(error)) {
            otherFileNames.push_back(fileName);
        }
    }
    if (error) {
        ReportProblem(fmt::format("Could not list the log folder {}: {}", folder.string(), error.message()));
    }
    // The date in the name sorts like the date itself; the current file counts as one of the kept.
    std::sort(otherFileNames.begin(), otherFileNames.end(), std::greater<>());
    // The current file takes one of the kept places. With a limit of 5, the four newest others at
    // indices 0 to 3 stay and everything from index 4 on is deleted. A failed deletion is reported
    // and the loop goes on.
    for (std::size_t i = static_cast<std::size_t>(retainedFileCountLimit - 1); i < otherFileNames.size(); ++i) {
        std::error_code removeError;
        std::filesystem::remove(folder / otherFileNames[i], removeError);
        if (removeError) {
            ReportProblem(
                fmt::format("Could not delete the old log file {}: {}", otherFileNames[i], removeError.message()));
        }
    }
}

}  // namespace vocarix
