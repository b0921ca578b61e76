/*
 * Gathers data points per message prefix and writes them out together as one console message. Each
 * call adds its point first and then checks the time, so the point that triggers the output is
 * part of it. Nothing is written between calls: points wait in the queue until a later call with
 * the same prefix finds the period over.
 */
#include "core/logging/LogUtils.h"

#include "core/logging/Console.h"
#include "core/util/FrameClock.h"

namespace vocarix {

std::map<std::string, LogUtils::LogData, std::less<>>& LogUtils::messagePrefixToLogDataMap() {
    static std::map<std::string, LogData, std::less<>> map;
    return map;
}

void LogUtils::LogFrequently(std::string_view messagePrefix, std::string_view dataPoint, double periodInSeconds) {
    const double frameTimeInSeconds = FrameClock::GetFrameTimeInSeconds();
    auto& map = messagePrefixToLogDataMap();
    auto it = map.find(messagePrefix);
    if (it == map.end()) {
        // A new prefix starts its period now, so with a positive period its first call only
        // collects.
        it = map.emplace(std::string(messagePrefix), LogData{{}, frameTimeInSeconds}).first;
    }
    LogData& logData = it->second;
    logData.DataPointQueue.emplace_back(dataPoint);

    // The comparison is strict: with a period of 1 s and a first call at 10.0, a call at 11.0
    // still collects, while one at 11.5 writes all points and restarts the period at 11.5.
    if (frameTimeInSeconds > logData.LastLogTimeInSeconds + periodInSeconds) {
        std::string text(messagePrefix);
        text += " [";
        for (std::size_t i = 0; i < logData.DataPointQueue.size(); ++i) {
            if (i > 0) {
                text += ", ";
            }
            text += logData.DataPointQueue[i];
        }
        text += "]";
        logData.DataPointQueue.clear();
        logData.LastLogTimeInSeconds = frameTimeInSeconds;
        Console::Log(text);
    }
}

}  // namespace vocarix
