#include "core/logging/LogHistorySink.h"

namespace vocarix {

void LogHistorySink::Emit(const LogEvent& logEvent) {
    std::lock_guard lock(mutex);
    // The trim comes before the append, so the history settles at MaxLogHistorySize + 1 events.
    if (logHistory.size() > static_cast<std::size_t>(MaxLogHistorySize)) {
        logHistory.pop_front();
    }
    logHistory.push_back(logEvent);
}

std::vector<LogEvent> LogHistorySink::GetLogHistory() const {
    std::lock_guard lock(mutex);
    return {logHistory.begin(), logHistory.end()};
}

std::size_t LogHistorySink::Count() const {
    std::lock_guard lock(mutex);
    return logHistory.size();
}

}  // namespace vocarix
