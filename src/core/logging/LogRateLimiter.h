#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

// Keeps a peer that sends the same kind of thing over and over from flooding the log: of each kind
// of message (named by its fixed text, e.g. "Received invalid message from server") at most
// maxMessagesPerPeriod are logged per period; the others are counted, and once their period is over
// one warning "N similar messages suppressed (kind)" takes their place. Safe from any thread.
class LogRateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int DefaultMaxMessagesPerPeriod = 20;
    static constexpr std::chrono::milliseconds DefaultPeriod{1000};

    explicit LogRateLimiter(int maxMessagesPerPeriod = DefaultMaxMessagesPerPeriod,
                            std::chrono::milliseconds period = DefaultPeriod);

    // True when a message of this kind may be logged now; false when it is to be left out (it is
    // counted). Reports the count of an ended period first.
    bool ShouldLog(std::string_view kind, Clock::time_point now = Clock::now());
    // Reports the suppressed counts of every kind whose period has ended; the owner calls it now and
    // then, so a flood that stops is still reported.
    void Flush(Clock::time_point now = Clock::now());

private:
    struct KindState {
        Clock::time_point periodStart;
        int loggedInPeriod = 0;
        long long suppressedInPeriod = 0;
    };
    struct Report {
        std::string kind;
        long long suppressedCount;
    };
    // Ends the kind's period when it is over; appends its suppressed count to the reports.
    void EndPeriodIfOver(const std::string& kind, KindState& state, Clock::time_point now,
                         std::vector<Report>& reports) const;
    static void Log(const std::vector<Report>& reports);

    const int maxMessagesPerPeriod;
    const std::chrono::milliseconds period;
    std::mutex mutex;
    std::map<std::string, KindState, std::less<>> kinds;
};

}  // namespace vocarix
