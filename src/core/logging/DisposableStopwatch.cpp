/*
 * Sums the time of all spans between Start and Stop and, on the first disposal, passes the stopped
 * stopwatch to its action. The text constructors wrap LogTextWithPlaceholders in such an action,
 * so every construction ends in the first constructor. There is no locking, so one instance must
 * not be used from several threads at once.
 */
#include "core/logging/DisposableStopwatch.h"

#include "core/logging/Console.h"
#include "core/logging/LogEvent.h"
#include "core/logging/LogUtils.h"

#include <cmath>
#include <utility>

namespace vocarix {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the placeholder is
// not replaced again and cannot loop forever.
void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view replacement) {
    for (std::size_t position = text.find(placeholder); position != std::string::npos;
         position = text.find(placeholder, position + replacement.size())) {
        text.replace(position, placeholder.size(), replacement);
    }
}

}  // namespace

DisposableStopwatch::DisposableStopwatch(Action action, bool startStopwatch) : action(std::move(action)) {
    if (startStopwatch) {
        Start();
    }
}

// The text is moved into the lambda because the action runs at disposal, when the caller's string
// may be gone.
DisposableStopwatch::DisposableStopwatch(std::string textWithPlaceholders, bool startStopwatch,
                                         double logPeriodInSeconds)
    : DisposableStopwatch(
          [text = std::move(textWithPlaceholders), logPeriodInSeconds](const DisposableStopwatch& stopwatch) {
              LogTextWithPlaceholders(stopwatch, text, logPeriodInSeconds);
          },
          startStopwatch) {}

DisposableStopwatch::DisposableStopwatch(const char* textWithPlaceholders, bool startStopwatch,
                                         double logPeriodInSeconds)
    : DisposableStopwatch(std::string(textWithPlaceholders), startStopwatch, logPeriodInSeconds) {}

// An exception leaving a destructor would terminate the program, so both catch blocks turn it into
// a console error.
DisposableStopwatch::~DisposableStopwatch() {
    try {
        Dispose();
    } catch (const std::exception& exception) {
        Console::LogError("The action of a stopwatch failed: " + LogEvent::DescribeException(exception));
    } catch (...) {
        Console::LogError("The action of a stopwatch failed with an unknown exception");
    }
}

// Starting a running stopwatch keeps the original start time; starting a stopped one adds a
// further span to the sum.
void DisposableStopwatch::Start() {
    if (!running) {
        startTime = std::chrono::steady_clock::now();
        running = true;
    }
}

void DisposableStopwatch::Stop() {
    if (running) {
        elapsedBeforeStart += std::chrono::steady_clock::now() - startTime;
        running = false;
    }
}

void DisposableStopwatch::Dispose() {
    if (disposed) {
        return;
    }
    // Set before the action runs, so an action that throws or calls Dispose itself is not run a
    // second time, not even by the destructor.
    disposed = true;
    // Stopping first freezes the figure the action reads, so its own run time is not counted.
    Stop();
    if (action) {
        action(*this);
    }
}

std::chrono::steady_clock::duration DisposableStopwatch::Elapsed() const {
    return running ? elapsedBeforeStart + (std::chrono::steady_clock::now() - startTime) : elapsedBeforeStart;
}

// The cast cuts off the fraction: 1999 microseconds give 1.0.
double DisposableStopwatch::ElapsedMilliseconds() const {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count());
}

// Counts in the period of steady_clock, so the unit depends on the platform.
std::int64_t DisposableStopwatch::ElapsedTicks() const {
    return static_cast<std::int64_t>(Elapsed().count());
}

void DisposableStopwatch::LogTextWithPlaceholders(const DisposableStopwatch& stopwatch,
                                                  std::string_view textWithPlaceholders, double logPeriodInSeconds) {
    // Converted to an integer first, as to_string of a double would give "12.000000" instead of
    // "12".
    const std::string millis = std::to_string(static_cast<std::int64_t>(stopwatch.ElapsedMilliseconds()));
    if (logPeriodInSeconds <= 0) {
        std::string text(textWithPlaceholders);
        ReplaceAll(text, "<millis>", millis);
        ReplaceAll(text, "<ms>", millis);
        Console::Log(text);
        return;
    }
    // The text goes on with its placeholders unfilled and the figure beside it.
    LogUtils::LogFrequently(textWithPlaceholders, std::string_view(millis), logPeriodInSeconds);
}

}  // namespace vocarix
