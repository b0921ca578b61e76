/*
 * Counts messages per kind in periods and decides which may be logged. ShouldLog and Flush both
 * close ended periods through EndPeriodIfOver while holding the mutex, collect the suppressed
 * counts as reports, and write these to the console after releasing it. A period is only closed by
 * one of these two calls; no timer runs.
 */
#include "core/logging/LogRateLimiter.h"

#include "core/logging/Console.h"

namespace vocarix {

LogRateLimiter::LogRateLimiter(int maxMessagesPerPeriod, std::chrono::milliseconds period)
    : maxMessagesPerPeriod(maxMessagesPerPeriod), period(period) {}

bool LogRateLimiter::ShouldLog(std::string_view kind, Clock::time_point now) {
    std::vector<Report> reports;
    bool shouldLog = false;
    {
        std::lock_guard lock(mutex);
        auto found = kinds.find(kind);
        if (found == kinds.end()) {
            found = kinds.emplace(std::string(kind), KindState{now, 0, 0}).first;
        }
        KindState& state = found->second;
        // Must come before the limit test, so that a message arriving after the period's end
        // counts towards the new one. With the defaults, 25 messages within the first second give
        // 20 logged and 5 suppressed; the next one at 1000 ms reports the 5 and is itself logged.
        EndPeriodIfOver(found->first, state, now, reports);
        if (state.loggedInPeriod < maxMessagesPerPeriod) {
            ++state.loggedInPeriod;
            shouldLog = true;
        } else {
            ++state.suppressedInPeriod;
        }
    }
    // Outside the lock: the console hands the text to its receivers.
    Log(reports);
    return shouldLog;
}

void LogRateLimiter::Flush(Clock::time_point now) {
    std::vector<Report> reports;
    {
        std::lock_guard lock(mutex);
        for (auto& [kind, state] : kinds) {
            EndPeriodIfOver(kind, state, now, reports);
        }
    }
    Log(reports);
}

void LogRateLimiter::EndPeriodIfOver(const std::string& kind, KindState& state, Clock::time_point now,
                                     std::vector<Report>& reports) const {
    if (now - state.periodStart < period) {
        return;
    }
    if (state.suppressedInPeriod > 0) {
        // The kind is copied, so the report stays usable after the lock is released.
        reports.push_back({kind, state.suppressedInPeriod});
    }
    // The new period starts at this call, not at the moment the old one ended. The entry stays in
    // the map, which therefore grows with each distinct kind; kinds should be fixed texts.
    state = KindState{now, 0, 0};
}

void LogRateLimiter::Log(const std::vector<Report>& reports) {
    for (const Report& report : reports) {
        Console::LogWarning(std::to_string(report.suppressedCount) + " similar messages suppressed (" + report.kind +
                            ")");
    }
}

}  // namespace vocarix
