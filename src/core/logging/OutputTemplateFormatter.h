#pragma once

#include "core/logging/ILogEventFormatter.h"

#include <string>
#include <string_view>
#include <vector>

namespace vocarix {

// Renders events through an output template such as
// "{Timestamp:yyyy-MM-dd HH:mm:ss.fff} [{Level:u3}] {Message:lj}{NewLine}{StackTrace}".
// Tokens: Timestamp (local time; yyyy, yy, MM, M, dd, d, HH, H, mm, m, ss, s, f... digits of the
// second fraction, other characters literal), Level (u3: "INF", w3: "inf", none: "Information"),
// Message, NewLine (a line feed), and any other name renders the event's property of that name as
// plain text, or nothing. "{{" and "}}" stand for single braces.
class OutputTemplateFormatter : public ILogEventFormatter {
public:
    explicit OutputTemplateFormatter(std::string_view outputTemplate);

    std::string Format(const LogEvent& logEvent) const override;

    // The event's message: its template with every "{Name}" token (optionally "{@Name}", "{$Name}",
    // with alignment or format) replaced by the event's property of that name. Tokens without such a
    // property and all other text, braces included, are kept as written.
    static std::string RenderMessage(const LogEvent& logEvent);

    // The event's local time in a custom format such as "yyyy-MM-dd HH:mm:ss.fff".
    static std::string FormatTimestamp(const LogEvent& logEvent, std::string_view format);

private:
    enum class ESegmentKind { Literal, Timestamp, Level, Message, NewLine, Property };

    struct Segment {
        ESegmentKind kind;
        std::string text;    // literal text or property name
        std::string format;  // the part after ':' in the token
    };

    std::vector<Segment> segments;
};

}  // namespace vocarix
