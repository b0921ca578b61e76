#pragma once

#include "core/logging/ELogEventLevel.h"
#include "core/logging/LogPropertyValue.h"

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vocarix {

using LogProperties = std::map<std::string, LogPropertyValue, std::less<>>;

// One logged message as the sinks see it.
struct LogEvent {
    std::chrono::system_clock::time_point timestamp{};
    ELogEventLevel level = ELogEventLevel::Information;
    std::string messageTemplate;
    // The text form of the exception the event carries (type, message, nested exceptions), if any.
    std::optional<std::string> exception;
    LogProperties properties;

    bool HasProperty(std::string_view name) const;
    // nullptr when the event has no property of that name.
    const LogPropertyValue* FindProperty(std::string_view name) const;
    void AddPropertyIfAbsent(std::string_view name, LogPropertyValue value);
    void AddOrUpdateProperty(std::string_view name, LogPropertyValue value);

    // The text form of an exception: its demangled type name and message, then each nested
    // exception on a line of its own.
    static std::string DescribeException(const std::exception& exception);
};

}  // namespace vocarix
