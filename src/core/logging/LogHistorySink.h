#pragma once

#include "core/logging/ILogEventSink.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace vocarix {

// Keeps the most recent events in memory, oldest first. Appending, trimming and reading are guarded
// against each other, so any thread may log while another reads the history.
class LogHistorySink : public ILogEventSink {
public:
    static constexpr std::int32_t MaxLogHistorySize = 10000;

    void Emit(const LogEvent& logEvent) override;

    // A copy of the history; it holds at most MaxLogHistorySize + 1 events.
    std::vector<LogEvent> GetLogHistory() const;
    std::size_t Count() const;

private:
    mutable std::mutex mutex;
    std::deque<LogEvent> logHistory;
};

}  // namespace vocarix
