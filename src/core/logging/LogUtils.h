#pragma once

#include <fmt/format.h>

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

// Rate-limited logging for values that arrive every frame. Main thread only: it reads the frame
// time and keeps its data unguarded.
class LogUtils {
public:
    struct LogData {
        std::vector<std::string> DataPointQueue;
        double LastLogTimeInSeconds = 0;
    };

    // Collects dataPoint under messagePrefix and logs (information) "<prefix> [<points, ...>]" once
    // the frame time has passed the last output (or the first call) by more than periodInSeconds.
    static void LogFrequently(std::string_view messagePrefix, std::string_view dataPoint, double periodInSeconds = 1.0);

    template <typename T>
    requires(!std::convertible_to<const T&, std::string_view>) static void LogFrequently(std::string_view messagePrefix,
                                                                                         const T& dataPoint,
                                                                                         double periodInSeconds = 1.0) {
        LogFrequently(messagePrefix, std::string_view(fmt::format("{}", dataPoint)), periodInSeconds);
    }

private:
    // Entries are never removed.
    static std::map<std::string, LogData, std::less<>>& messagePrefixToLogDataMap();
};

}  // namespace vocarix
