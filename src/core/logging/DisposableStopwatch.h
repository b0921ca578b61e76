#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vocarix {

// A stopwatch for one timed block: on disposal (Dispose() or the end of its scope, whichever comes
// first, exactly once) it stops and calls its action with itself.
//
//     DisposableStopwatch stopwatch("Loading the settings took <millis> ms");
class DisposableStopwatch {
public:
    using Action = std::function<void(const DisposableStopwatch&)>;

    explicit DisposableStopwatch(Action action, bool startStopwatch = true);
    // Logs the text with "<millis>" and "<ms>" replaced by the elapsed whole milliseconds; with a
    // positive logPeriodInSeconds the figures are collected by LogUtils::LogFrequently instead
    // (main thread only).
    explicit DisposableStopwatch(std::string textWithPlaceholders, bool startStopwatch = true,
                                 double logPeriodInSeconds = 0);
    explicit DisposableStopwatch(const char* textWithPlaceholders, bool startStopwatch = true,
                                 double logPeriodInSeconds = 0);

    DisposableStopwatch(const DisposableStopwatch&) = delete;
    DisposableStopwatch& operator=(const DisposableStopwatch&) = delete;
    // Disposes if not yet done; an exception of the action is logged instead of escaping.
    ~DisposableStopwatch();

    void Start();
    void Stop();
    bool IsRunning() const { return running; }
    // Stops the stopwatch and calls the action; later calls do nothing.
    void Dispose();

    std::chrono::steady_clock::duration Elapsed() const;
    // Whole milliseconds.
    double ElapsedMilliseconds() const;
    std::int64_t ElapsedTicks() const;

    static void LogTextWithPlaceholders(const DisposableStopwatch& stopwatch, std::string_view textWithPlaceholders,
                                        double logPeriodInSeconds);

private:
    Action action;
    bool running = false;
    bool disposed = false;
    std::chrono::steady_clock::time_point startTime{};
    std::chrono::steady_clock::duration elapsedBeforeStart{};
};

}  // namespace vocarix
