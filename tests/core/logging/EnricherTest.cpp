/*
 * Checks how properties get onto a log event, first with single enrichers called on hand-made
 * events, then through a whole Logger. In the last test an event passes the minimum level, takes
 * on its own, context and enricher properties, and is then offered to sinks that each have a level
 * of their own. The collecting sinks keep copies, so the assertions can look at events after the
 * logging scopes have closed.
 */
#include "core/logging/ConsoleLogEventSink.h"
#include "core/logging/ContextObjectEnricher.h"
#include "core/logging/LogContext.h"
#include "core/logging/LogContextEnricher.h"
#include "core/logging/Logger.h"
#include "core/logging/ScalarValueEnricher.h"
#include "core/logging/StackTraceEnricher.h"
#include "core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vocarix;
using namespace vocarix::testing;

namespace {

class CollectingSink : public ILogEventSink {
public:
    void Emit(const LogEvent& logEvent) override { events.push_back(logEvent); }
    std::vector<LogEvent> events;
};

class ThrowingSink : public ILogEventSink {
public:
    void Emit(const LogEvent&) override { throw std::runtime_error("sink broke"); }
};

// A missing property becomes "(none)", so absence and value can be compared by the same EXPECT_EQ
// and no null pointer is dereferenced.
std::string PropertyText(const LogEvent& logEvent, const std::string& name) {
    const LogPropertyValue* value = logEvent.FindProperty(name);
    return value == nullptr ? "(none)" : ToDisplayText(*value);
}

TEST(StackTraceEnricherTest, IndentsEveryLineOfTheExceptionText) {
    // Both \n and \r\n end a line and come out as \n, while a lone \r stays inside its line. A
    // break at the very end adds no empty line: "first\nsecond\n" gives two indented lines, not
    // three.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"std::runtime_error: a", "    std::runtime_error: a\n"},
        {"first\r\nsecond", "    first\n    second\n"},
        {"first\nsecond\n", "    first\n    second\n"},
        {"lone\rreturn", "    lone\rreturn\n"},
    };
    const StackTraceEnricher enricher;
    for (const auto& [exceptionText, expected] : rows) {
        LogEvent logEvent = MakeEvent(ELogEventLevel::Error, "x");
        logEvent.exception = exceptionText;
        // With the property already set, the check also shows that this enricher overwrites it,
        // unlike ScalarValueEnricher, which leaves an existing value alone.
        logEvent.properties.emplace("StackTrace", std::string("replaced"));
        enricher.Enrich(logEvent);
        EXPECT_EQ(PropertyText(logEvent, "StackTrace"), expected);
    }

    LogEvent withoutException = MakeEvent(ELogEventLevel::Error, "x");
    enricher.Enrich(withoutException);
    EXPECT_FALSE(withoutException.HasProperty("StackTrace"));
}

TEST(ScalarValueEnricherTest, AddsItsPropertyOnlyWhereNoneOfThatNameExists) {
    const ScalarValueEnricher enricher("Screen", std::string("MainScene"));
    LogEvent plain = MakeEvent(ELogEventLevel::Information, "x");
    LogEvent tagged = MakeEvent(ELogEventLevel::Information, "x");
    tagged.properties.emplace("Screen", std::string("Other"));
    enricher.Enrich(plain);
    enricher.Enrich(tagged);
    EXPECT_EQ(PropertyText(plain, "Screen"), "MainScene");
    EXPECT_EQ(PropertyText(tagged, "Screen"), "Other");
}

TEST(ContextObjectEnricherTest, TheConsoleSinkFindsTheContextObject) {
    // Only the address is compared below; the value 0 plays no part.
    const int sceneObject = 0;
    LogEvent logEvent = MakeEvent(ELogEventLevel::Information, "x");
    ContextObjectEnricher(&sceneObject).Enrich(logEvent);
    EXPECT_EQ(ConsoleLogEventSink::GetContextObject(logEvent), &sceneObject);

    // The right name with a value of another kind has to give nullptr, just as a missing property
    // does.
    LogEvent notAnObject = MakeEvent(ELogEventLevel::Information, "x");
    notAnObject.properties.emplace("contextObject", std::string("text"));
    EXPECT_EQ(ConsoleLogEventSink::GetContextObject(notAnObject), nullptr);
    EXPECT_EQ(ConsoleLogEventSink::GetContextObject(MakeEvent(ELogEventLevel::Information, "x")), nullptr);
}

TEST(LoggerTest, AppliesLevelsContextPropertiesAndEnrichersBeforeTheSinks) {
    auto all = std::make_shared<CollectingSink>();
    auto warningsOnly = std::make_shared<CollectingSink>();
    Logger::Configuration configuration;
    configuration.minimumLevel = ELogEventLevel::Information;
    configuration.enrichers.push_back(std::make_shared<LogContextEnricher>());
    configuration.enrichers.push_back(std::make_shared<StackTraceEnricher>());
    // The throwing sink stands first, so the two behind it get events only if the logger contains
    // the exception.
    configuration.sinks.push_back({std::make_shared<ThrowingSink>(), ELogEventLevel::Verbose});
    configuration.sinks.push_back({all, ELogEventLevel::Verbose});
    configuration.sinks.push_back({warningsOnly, ELogEventLevel::Warning});
    const auto logger = std::make_shared<Logger>(std::move(configuration));

    logger->Debug("dropped");
    {
        // Both scopes push the same name and the one pushed last wins. They end with the block,
        // which is why the Error event after it has no Song.
        LogContext::PropertyScope outer = LogContext::PushProperty("Song", std::string("outer"));
        LogContext::PropertyScope inner = LogContext::PushProperty("Song", std::string("inner"));
        logger->ForContext("Thread", std::string("reader"))->Information("in context");
        logger->Information("own property wins", {{"Song", std::string("own")}});
    }
    // This is the third event to arrive: the Debug call lies below the minimum level and the block
    // adds two Information events.
    logger->Error(std::invalid_argument("bad beat"), "out of context");

    ASSERT_EQ(all->events.size(), 3u) << "a throwing sink does not stop the others";
    EXPECT_EQ(PropertyText(all->events[0], "Song"), "inner");
    EXPECT_EQ(PropertyText(all->events[0], "Thread"), "reader");
    EXPECT_EQ(PropertyText(all->events[1], "Song"), "own");
    EXPECT_EQ(PropertyText(all->events[2], "Song"), "(none)");
    EXPECT_EQ(PropertyText(all->events[2], "StackTrace"), "    std::invalid_argument: bad beat\n");
    ASSERT_EQ(warningsOnly->events.size(), 1u);
    EXPECT_EQ(warningsOnly->events[0].messageTemplate, "out of context");
}

}  // namespace
