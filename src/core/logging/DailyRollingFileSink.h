#pragma once

#include "core/logging/ILogEventFormatter.h"
#include "core/logging/ILogEventSink.h"

#include <spdlog/details/file_helper.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace vocarix {

// Writes formatted events to one file per calendar day (local time of the event): for the base path
// "Logs/App.log" the file of 2024-03-05 is "Logs/App20240305.log". When a day's file is opened (the
// first event after start-up included) all but the newest retainedFileCountLimit files of this
// pattern are deleted. A file never grows beyond fileSizeLimitInBytes: once an event does not fit,
// it and the later events of that day are dropped. Text is written as UTF-8 bytes and flushed after
// every event. Safe to call from several threads at once.
class DailyRollingFileSink : public ILogEventSink {
public:
    static constexpr int DefaultRetainedFileCountLimit = 5;
    static constexpr std::uint64_t DefaultFileSizeLimitInBytes = 250000000;

    DailyRollingFileSink(std::filesystem::path basePath, std::shared_ptr<const ILogEventFormatter> formatter,
                         int retainedFileCountLimit = DefaultRetainedFileCountLimit,
                         std::uint64_t fileSizeLimitInBytes = DefaultFileSizeLimitInBytes);

    void Emit(const LogEvent& logEvent) override;
    void Flush();

    // The file that a sink with this base path writes events of the time point's local day to.
    static std::filesystem::path GetFilePathForTime(const std::filesystem::path& basePath,
                                                    std::chrono::system_clock::time_point time);

private:
    static int GetLocalDateKey(std::chrono::system_clock::time_point time);
    std::filesystem::path GetFilePathForDateKey(int dateKey) const;
    bool IsRolledFileName(const std::string& fileName) const;
    // Both run with the mutex held.
    void OpenFileForDate(int dateKey);
    void DeleteFilesBeyondRetainedCount(const std::filesystem::path& currentFile) const;

    const std::filesystem::path folder;
    const std::string baseName;
    const std::string extension;
    const std::shared_ptr<const ILogEventFormatter> formatter;
    const int retainedFileCountLimit;
    const std::uint64_t fileSizeLimitInBytes;

    std::mutex mutex;
    spdlog::details::file_helper file;
    int openDateKey = 0;
    bool isOpen = false;
    bool sizeLimitReached = false;
    // After a failed open the sink waits before it tries again instead of retrying on every event.
    std::chrono::steady_clock::time_point nextOpenAttempt{};
};

}  // namespace vocarix
