#pragma once

#include <string_view>

namespace vocarix {

// Severity of a log event, from the least to the most severe.
enum class ELogEventLevel { Verbose, Debug, Information, Warning, Error, Fatal };

// The three-letter upper-case form used in log lines: "VRB", "DBG", "INF", "WRN", "ERR", "FTL".
constexpr std::string_view GetShortLevelName(ELogEventLevel level) {
    switch (level) {
        case ELogEventLevel::Verbose:
            return "VRB";
        case ELogEventLevel::Debug:
            return "DBG";
        case ELogEventLevel::Information:
            return "INF";
        case ELogEventLevel::Warning:
            return "WRN";
        case ELogEventLevel::Error:
            return "ERR";
        case ELogEventLevel::Fatal:
            return "FTL";
    }
    return "INF";
}

constexpr std::string_view GetLevelName(ELogEventLevel level) {
    switch (level) {
        case ELogEventLevel::Verbose:
            return "Verbose";
        case ELogEventLevel::Debug:
            return "Debug";
        case ELogEventLevel::Information:
            return "Information";
        case ELogEventLevel::Warning:
            return "Warning";
        case ELogEventLevel::Error:
            return "Error";
        case ELogEventLevel::Fatal:
            return "Fatal";
    }
    return "Information";
}

}  // namespace vocarix
