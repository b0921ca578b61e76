/*
 * Splits an output template once, in the constructor, into a list of segments; Format then walks
 * that list for each event and appends the pieces in order. The message template arrives with the
 * event, so RenderMessage scans it on each call. Both scans share ParsePropertyToken, and text it
 * refuses stays literal, so a malformed token never raises an error of its own. The list is filled
 * only during construction, and Format just reads it.
 */
#include "core/logging/OutputTemplateFormatter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace vocarix {

namespace {

// The cast matters: std::isalnum is undefined for negative values, which a plain char may hold for
// bytes above 127. The same holds for the other character functions below.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// A property token "{[@$]Name[,alignment][:format]}" starting at text[start] == '{'. Returns the
// position after the closing brace and sets the name, or returns npos when the text is no token.
std::size_t ParsePropertyToken(std::string_view text, std::size_t start, std::string_view& name) {
    // Each optional part is consumed only if its lead character is present, so the position ends
    // on the closing brace exactly when the whole token is well formed. The name may already be
    // set when npos is returned, so callers must test the result first.
    std::size_t position = start + 1;
    if (position < text.size() && (text[position] == '@' || text[position] == '$')) {
        ++position;
    }
    const std::size_t nameStart = position;
    while (position < text.size() && IsNameChar(text[position])) {
        ++position;
    }
    if (position == nameStart) {
        return std::string_view::npos;
    }
    name = text.substr(nameStart, position - nameStart);
    if (position < text.size() && text[position] == ',') {
        ++position;
        if (position < text.size() && text[position] == '-') {
            ++position;
        }
        const std::size_t digitsStart = position;
        while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])) != 0) {
            ++position;
        }
        // An alignment needs at least one digit: "{Name,}" and "{Name,-}" are no tokens.
        if (position == digitsStart) {
            return std::string_view::npos;
        }
    }
    if (position < text.size() && text[position] == ':') {
        // An opening brace also ends the format, which makes the outer text no token. In "{a:b{c}"
        // the first brace therefore becomes literal and "{c}" is still found as a token of its
        // own.
        while (position < text.size() && text[position] != '}' && text[position] != '{') {
            ++position;
        }
    }
    if (position >= text.size() || text[position] != '}') {
        return std::string_view::npos;
    }
    return position + 1;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The comparison is exact and case-sensitive. An empty or unknown format falls through to the full
// level name, so a mistyped format still prints a level.
std::string FormatLevel(ELogEventLevel level, std::string_view format) {
    if (format == "u3") {
        return std::string(GetShortLevelName(level));
    }
    if (format == "w3") {
        return ToLower(GetShortLevelName(level));
    }
    if (format == "u") {
        return ToUpper(GetLevelName(level));
    }
    if (format == "w") {
        return ToLower(GetLevelName(level));
    }
    return std::string(GetLevelName(level));
}

}  // namespace

OutputTemplateFormatter::OutputTemplateFormatter(std::string_view outputTemplate) {
    std::string literal;
    // Collects neighbouring literal characters into one segment. It has to run before a token's
    // segment is added and once more after the loop; otherwise text would land behind the token or
    // the template's tail would be lost.
    auto flushLiteral = [&] {
        if (!literal.empty()) {
            segments.push_back({ESegmentKind::Literal, literal, {}});
            literal.clear();
        }
    };
    std::size_t position = 0;
    while (position < outputTemplate.size()) {
        const char c = outputTemplate[position];
        // Doubled braces are tested before tokens, so "{{Level}}" gives the literal text "{Level}"
        // and not the event's level.
        if ((c == '{' || c == '}') && position + 1 < outputTemplate.size() && outputTemplate[position + 1] == c) {
            literal += c;
            position += 2;
            continue;
        }
        std::string_view name;
        const std::size_t end = c == '{' ? ParsePropertyToken(outputTemplate, position, name) : std::string_view::npos;
        if (end == std::string_view::npos) {
            literal += c;
            ++position;
            continue;
        }
        // Cuts off both braces: for "{Level:u3}" at position 0 the end is 10, so eight characters
        // from index 1 remain, "Level:u3".
        const std::string_view token = outputTemplate.substr(position + 1, end - position - 2);
        // The first colon separates name from format; later ones belong to the format, as in
        // "Timestamp:HH:mm:ss".
        const std::size_t colon = token.find(':');
        const std::string format =
            colon == std::string_view::npos ? std::string() : std::string(token.substr(colon + 1));
        flushLiteral();
        if (name == "Timestamp") {
            segments.push_back({ESegmentKind::Timestamp, {}, format.empty() ? "yyyy-MM-dd HH:mm:ss.fff" : format});
        } else if (name == "Level") {
            segments.push_back({ESegmentKind::Level, {}, format});
        } else if (name == "Message") {
            segments.push_back({ESegmentKind::Message, {}, format});
        } else if (name == "NewLine") {
            segments.push_back({ESegmentKind::NewLine, {}, {}});
        } else {
            // Any name not matched above is looked up as a property at format time, so a
            // misspelled built-in name renders as nothing unless the event has such a property.
            segments.push_back({ESegmentKind::Property, std::string(name), format});
        }
        position = end;
    }
    flushLiteral();
}

std::string OutputTemplateFormatter::Format(const LogEvent& logEvent) const {
    std::string result;
    for (const Segment& segment : segments) {
        switch (segment.kind) {
            case ESegmentKind::Literal:
                result += segment.text;
                break;
            case ESegmentKind::Timestamp:
                result += FormatTimestamp(logEvent, segment.format);
                break;
            case ESegmentKind::Level:
                result += FormatLevel(logEvent.level, segment.format);
                break;
            case ESegmentKind::Message:
                result += RenderMessage(logEvent);
                break;
            case ESegmentKind::NewLine:
                result += '\n';
                break;
            case ESegmentKind::Property:
                // A missing property adds nothing, unlike in RenderMessage, where the token stays
                // visible.
                if (const LogPropertyValue* value = logEvent.FindProperty(segment.text)) {
                    result += ToDisplayText(*value);
                }
                break;
        }
    }
    return result;
}

std::string OutputTemplateFormatter::RenderMessage(const LogEvent& logEvent) {
    const std::string_view text = logEvent.messageTemplate;
    // Without properties or an opening brace nothing can be replaced, so the template is returned
    // without a scan.
    if (logEvent.properties.empty() || text.find('{') == std::string_view::npos) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t open = text.find('{', position);
        if (open == std::string_view::npos) {
            result.append(text.substr(position));
            break;
        }
        result.append(text.substr(position, open - position));
        std::string_view name;
        const std::size_t end = ParsePropertyToken(text, open, name);
        const LogPropertyValue* value = end == std::string_view::npos ? nullptr : logEvent.FindProperty(name);
        // Emits only the brace and goes on right behind it, so the rest is copied as ordinary text
        // and a token nested in it can still match. With only Id set, "{Id} of {Max}" keeps
        // "{Max}" as written.
        if (value == nullptr) {
            result += '{';
            position = open + 1;
            continue;
        }
        // The scan continues in the template, behind the token, so braces inside an inserted value
        // are not expanded again.
        result += ToDisplayText(*value);
        position = end;
    }
    return result;
}

std::string OutputTemplateFormatter::FormatTimestamp(const LogEvent& logEvent, std::string_view format) {
    using namespace std::chrono;
    const auto sinceEpoch = logEvent.timestamp.time_since_epoch();
    // Rounds down, not toward zero, so the fraction is never negative: half a second before the
    // epoch becomes second -1 plus 500,000,000 ns.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const auto fractionInNanos = duration_cast<nanoseconds>(sinceEpoch - wholeSeconds).count();
    const std::time_t time = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    // Fills the caller's own struct, so threads that format at the same time share no static
    // buffer as they would with std::localtime.
    localtime_r(&time, &local);

    std::string result;
    std::size_t position = 0;
    while (position < format.size()) {
        const char c = format[position];
        // The length of a run of equal characters selects the width: minute 5 gives "05" for "mm"
        // and "5" for "m". Runs longer than two act like two here.
        std::size_t run = 1;
        while (position + run < format.size() && format[position + run] == c) {
            ++run;
        }
        auto twoOrOne = [&](int value) { result += run >= 2 ? fmt::format("{:02}", value) : fmt::format("{}", value); };
        switch (c) {
            case 'y':
                // Three or more letters give the full year, one or two its last two digits: 2024
                // becomes "2024" or "24".
                result += run >= 3 ? fmt::format("{:04}", local.tm_year + 1900)
                                   : fmt::format("{:02}", (local.tm_year + 1900) % 100);
                break;
            case 'M':
                // tm_mon counts from 0, so January needs the added 1.
                twoOrOne(local.tm_mon + 1);
                break;
            case 'd':
                twoOrOne(local.tm_mday);
                break;
            case 'H':
                twoOrOne(local.tm_hour);
                break;
            case 'm':
                twoOrOne(local.tm_min);
                break;
            case 's':
                twoOrOne(local.tm_sec);
                break;
            case 'f': {
                // Padding to nine digits keeps leading zeros: 7 ms is "007000000", and "fff" takes
                // "007". Digits are cut, not rounded, and a run longer than nine yields nine.
                const std::string nanos = fmt::format("{:09}", fractionInNanos);
                result += nanos.substr(0, std::min<std::size_t>(run, nanos.size()));
                break;
            }
            default:
                result.append(run, c);
                break;
        }
        position += run;
    }
    return result;
}

}  // namespace vocarix
