#pragma once

#include "core/logging/ILogEventEnricher.h"
#include "core/logging/ILogEventSink.h"
#include "core/logging/LogEvent.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vocarix {

// A structured logger: drops events below its minimum level, runs the enrichers in order, then hands
// the event to every sink whose own minimum level it reaches. Immutable once built, so one logger is
// shared by all threads; the sinks guard their own state. A failing enricher or sink is reported on
// stderr and does not keep the event from the other sinks or reach the caller.
class Logger {
public:
    struct SinkEntry {
        std::shared_ptr<ILogEventSink> sink;
        ELogEventLevel minimumLevel = ELogEventLevel::Verbose;
    };

    struct Configuration {
        ELogEventLevel minimumLevel = ELogEventLevel::Information;
        std::vector<std::shared_ptr<const ILogEventEnricher>> enrichers;
        std::vector<SinkEntry> sinks;
    };

    explicit Logger(Configuration configuration);

    // A logger without sinks: everything written to it is dropped.
    static std::shared_ptr<Logger> CreateSilent();

    // A logger that writes through this one and adds the property to every event that does not
    // already carry one of that name.
    std::shared_ptr<Logger> ForContext(std::string propertyName, LogPropertyValue value) const;

    bool IsEnabled(ELogEventLevel level) const;

    // Stamps the event with the current time when it has none.
    void Write(LogEvent logEvent) const;
    void Write(ELogEventLevel level, std::string_view messageTemplate, LogProperties properties = {}) const;
    void Write(ELogEventLevel level, const std::exception& exception, std::string_view messageTemplate,
               LogProperties properties = {}) const;

    void Verbose(std::string_view messageTemplate, LogProperties properties = {}) const;
    void Debug(std::string_view messageTemplate, LogProperties properties = {}) const;
    void Information(std::string_view messageTemplate, LogProperties properties = {}) const;
    void Warning(std::string_view messageTemplate, LogProperties properties = {}) const;
    void Error(std::string_view messageTemplate, LogProperties properties = {}) const;
    void Error(const std::exception& exception, std::string_view messageTemplate, LogProperties properties = {}) const;
    void Fatal(std::string_view messageTemplate, LogProperties properties = {}) const;
    void Fatal(const std::exception& exception, std::string_view messageTemplate, LogProperties properties = {}) const;

private:
    struct Pipeline {
        Configuration configuration;
    };

    Logger(std::shared_ptr<const Pipeline> pipeline,
           std::vector<std::pair<std::string, LogPropertyValue>> boundProperties);

    std::shared_ptr<const Pipeline> pipeline;
    // Properties added by ForContext, the most recently bound first.
    std::vector<std::pair<std::string, LogPropertyValue>> boundProperties;
};

}  // namespace vocarix
