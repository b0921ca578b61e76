/*
 * Builds log events and passes them through enrichers to sinks. The level methods and the Write
 * overloads taking a template all end in Write(LogEvent), which fills in the time and properties
 * and calls the sinks one after another on the calling thread. The configuration sits in a
 * constant pipeline that loggers made by ForContext share with their parent; only the bound
 * properties differ.
 */
#include "core/logging/Logger.h"

#include <cstdio>

namespace vocarix {

namespace {

// Goes to stderr instead of a logger, since reporting a failing sink through the sinks could fail
// again in the same way.
void ReportFailure(const char* what, const char* reason) {
    std::fprintf(stderr, "[logging] %s failed: %s\n", what, reason);
}

}  // namespace

Logger::Logger(Configuration configuration)
    : pipeline(std::make_shared<const Pipeline>(Pipeline{std::move(configuration)})) {}

Logger::Logger(std::shared_ptr<const Pipeline> pipeline,
               std::vector<std::pair<std::string, LogPropertyValue>> boundProperties)
    : pipeline(std::move(pipeline)), boundProperties(std::move(boundProperties)) {}

// With no sinks configured, Write returns before it does any work, so this logger accepts events
// at any level and drops them.
std::shared_ptr<Logger> Logger::CreateSilent() {
    return std::make_shared<Logger>(Configuration{});
}

// The new property goes in front of the inherited ones because Write keeps the first value of a
// name. After ForContext("a", 1) and then ForContext("a", 2) the list is a=2, a=1, and events
// carry 2. This logger stays unchanged.
std::shared_ptr<Logger> Logger::ForContext(std::string propertyName, LogPropertyValue value) const {
    std::vector<std::pair<std::string, LogPropertyValue>> properties;
    properties.reserve(boundProperties.size() + 1);
    properties.emplace_back(std::move(propertyName), std::move(value));
    properties.insert(properties.end(), boundProperties.begin(), boundProperties.end());
    return std::shared_ptr<Logger>(new Logger(pipeline, std::move(properties)));
}

// Relies on the enum's values rising with severity. True means only that the logger's own minimum
// is met; a sink may still skip the event because of its higher one.
bool Logger::IsEnabled(ELogEventLevel level) const {
    return level >= pipeline->configuration.minimumLevel;
}

// Takes the event by value because it completes its own copy. The order of the steps sets which
// value of a name wins: properties already on the event come first, then the bound ones, then
// whatever the enrichers do.
void Logger::Write(LogEvent logEvent) const {
    const Configuration& configuration = pipeline->configuration;
    if (!IsEnabled(logEvent.level) || configuration.sinks.empty()) {
        return;
    }
    // A default time point (the clock's epoch) stands for "not set"; a time given by the caller is
    // kept.
    if (logEvent.timestamp == std::chrono::system_clock::time_point{}) {
        logEvent.timestamp = std::chrono::system_clock::now();
    }
    for (const auto& [name, value] : boundProperties) {
        logEvent.AddPropertyIfAbsent(name, value);
    }
    for (const auto& enricher : configuration.enrichers) {
        // Caught for each enricher separately, so one that throws costs the event only its own
        // additions, and the remaining enrichers and the sinks still run.
        try {
            enricher->Enrich(logEvent);
        } catch (const std::exception& exception) {
            ReportFailure("Enricher", exception.what());
        } catch (...) {
            ReportFailure("Enricher", "unknown exception");
        }
    }
    for (const SinkEntry& entry : configuration.sinks) {
        // A sink's minimum can only narrow what the logger's minimum let through, never widen it.
        if (logEvent.level < entry.minimumLevel) {
            continue;
        }
        // A throwing sink is reported and the next one still gets the event; the exception does
        // not reach the code that logged.
        try {
            entry.sink->Emit(logEvent);
        } catch (const std::exception& exception) {
            ReportFailure("Sink", exception.what());
        } catch (...) {
            ReportFailure("Sink", "unknown exception");
        }
    }
}

void Logger::Write(ELogEventLevel level, std::string_view messageTemplate, LogProperties properties) const {
    // Write(LogEvent) tests the level again; testing here as well saves building an event that
    // would be dropped.
    if (!IsEnabled(level)) {
        return;
    }
    LogEvent logEvent;
    logEvent.level = level;
    logEvent.messageTemplate = std::string(messageTemplate);
    logEvent.properties = std::move(properties);
    Write(std::move(logEvent));
}

void Logger::Write(ELogEventLevel level, const std::exception& exception, std::string_view messageTemplate,
                   LogProperties properties) const {
    if (!IsEnabled(level)) {
        return;
    }
    LogEvent logEvent;
    logEvent.level = level;
    logEvent.messageTemplate = std::string(messageTemplate);
    // The exception is turned into text at once, so the event does not refer to the exception
    // object, which may be gone by the time a stored event is read.
    logEvent.exception = LogEvent::DescribeException(exception);
    logEvent.properties = std::move(properties);
    Write(std::move(logEvent));
}

void Logger::Verbose(std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Verbose, messageTemplate, std::move(properties));
}

void Logger::Debug(std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Debug, messageTemplate, std::move(properties));
}

void Logger::Information(std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Information, messageTemplate, std::move(properties));
}

void Logger::Warning(std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Warning, messageTemplate, std::move(properties));
}

void Logger::Error(std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Error, messageTemplate, std::move(properties));
}

void Logger::Error(const std::exception& exception, std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Error, exception, messageTemplate, std::move(properties));
}

// Differs from the other levels only in the level passed on: it returns to the caller and neither
// flushes nor ends the program itself.
void Logger::Fatal(std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Fatal, messageTemplate, std::move(properties));
}

void Logger::Fatal(const std::exception& exception, std::string_view messageTemplate, LogProperties properties) const {
    Write(ELogEventLevel::Fatal, exception, messageTemplate, std::move(properties));
}

}  // namespace vocarix
