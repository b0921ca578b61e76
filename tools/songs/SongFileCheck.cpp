/*
 * Runs one song file through the header reader, the note reader and the checks, and gathers what
 * they throw, log or return as findings in a single report. The bytes are loaded once and handed
 * to both readers. If loading, the header or the notes fail, an error is added and the report is
 * returned as filled so far, its later fields still at their defaults. Once the notes are read
 * they are attached to the song, and the note and media checks then work on that song.
 */
#include "SongFileCheck.h"

#include "ConsoleMessages.h"
#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaAnalyzer.h"
#include "core/song/SongMetaBuilder.h"
#include "core/song/SongMetaBuilderException.h"
#include "core/song/SongMetaUtils.h"
#include "core/song/Voice.h"
#include "core/song/VoicesBuilder.h"
#include "core/song/VoicesBuilderException.h"
#include "core/util/StringUtils.h"
#include "core/util/TextEncodings.h"
#include "core/util/TxtReader.h"
#include "core/util/Utf8.h"

#include <algorithm>

namespace vocarix::songstool {

namespace {

using ESeverity = SongFileReport::ESeverity;

// True when a header line of the file is an encoding tag (8-bit and UTF-8 files; the tag is ASCII).
bool HasEncodingTag(const std::string& bytes) {
    std::size_t lineStart = 0;
    // Only the unbroken run of # lines at the start counts as header, so a # further down among
    // the notes is not taken for a tag.
    while (lineStart < bytes.size() && bytes[lineStart] == '#') {
        const std::size_t lineEnd = bytes.find_first_of("\r\n", lineStart);
        const std::string_view line = std::string_view(bytes).substr(
            lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        const std::size_t colon = line.find(':');
        // The name lies between the # and the colon: in "#ENCODING:x" the colon is at 9, so 8
        // characters are taken from position 1. The colon cannot be at 0, where the # stands.
        if (colon != std::string_view::npos &&
            StringUtils::EqualsIgnoreCase(StringUtils::Trim(line.substr(1, colon - 1)), "encoding")) {
            return true;
        }
        if (lineEnd == std::string::npos) {
            break;
        }
        // Skips line ends of either style and blank lines. When nothing else follows, this is
        // npos, which is not below the size and so ends the loop.
        lineStart = bytes.find_first_not_of("\r\n", lineEnd);
    }
    return false;
}

// The header reader names only the value of a number it cannot read; a song creator needs the line.
// Finds the first header line whose value is that text (values of number tags are ASCII).
int HeaderLineOfUnreadableNumber(const std::string& bytes, const std::string& message) {
    // Has to match the wording of the header reader's exception; with any other text the result is
    // 0, meaning no line.
    static constexpr std::string_view prefix = "Could not convert ";
    if (!message.starts_with(prefix)) {
        return 0;
    }
    int lineNumber = 0;
    std::size_t lineStart = 0;
    while (lineStart < bytes.size()) {
        // Splits at \n alone, so that a \r\n pair counts as one line and the number agrees with a
        // text editor.
        const std::size_t lineEnd = bytes.find('\n', lineStart);
        std::string_view line = std::string_view(bytes).substr(
            lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        ++lineNumber;
        if (line.empty() || line.front() != '#') {
            break;
        }
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            const std::string value(StringUtils::Trim(line.substr(colon + 1)));
            const std::string rest = message.substr(prefix.size());
            // The " to a" closes the value: without it a line with 12 would match a message about
            // 120. Empty values are passed over.
            if (!value.empty() && rest.starts_with(value + " to a")) {
                return lineNumber;
            }
        }
        if (lineEnd == std::string::npos) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    return 0;
}

// Looks for U+FFFD, which is EF BF BD in UTF-8.
bool ContainsReplacementCharacter(const std::string& text) {
    return text.find("\xEF\xBF\xBD") != std::string::npos;
}

}  // namespace

int SongFileReport::Count(ESeverity severity) const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [severity](const Finding& finding) { return finding.severity == severity; }));
}

SongFileReport SongFileCheck::Check(const std::string& path, const std::optional<std::string>& encoding,
                                    int maxIssuesPerMessage) {
    SongFileReport report;
    report.path = path;
    // The defaults mean no line and no beats, so a caller gives only the place it knows.
    auto add = [&report](ESeverity severity, std::string message, int lineNumber = 0, int startBeat = -1,
                         int endBeat = -1) {
        report.findings.push_back({severity, lineNumber, startBeat, endBeat, std::move(message)});
    };

    std::string bytes;
    try {
        bytes = TxtReader::ReadFileBytes(path);
    } catch (const std::exception& error) {
        add(ESeverity::Error, error.what());
        return report;
    }

    // Has to exist before the header is parsed, as it collects only what is logged while it lives.
    ConsoleMessages consoleMessages;
    std::vector<SongIssue> headerIssues;
    try {
        report.song = SongMetaBuilder::ParseBytes(bytes, path, headerIssues, encoding, true);
    } catch (const SongMetaBuilderException& error) {
        // Recognised by the exact text of the exception, so a change of that wording in the reader
        // has to be repeated here. The error is added in either case.
        report.isNoSongFile = std::string(error.what()) == "Does not look like a song file; ignoring";
        add(ESeverity::Error, error.what(), HeaderLineOfUnreadableNumber(bytes, error.what()));
        return report;
    } catch (const std::exception& error) {
        add(ESeverity::Error, error.what());
        return report;
    }
    SongMeta& song = *report.song;
    report.encoding = song.Encoding().value_or("");
    const bool hasByteOrderMark = TextEncodings::FindByteOrderMark(bytes).has_value();
    const bool hasEncodingTag = !hasByteOrderMark && HasEncodingTag(bytes);
    // Also true for a plain UTF-8 file without mark or tag; the warning further down therefore
    // tests the encoding as well.
    const bool isDetected = !encoding && !hasByteOrderMark && !hasEncodingTag;
    // The first case that holds wins, so a requested encoding outranks a mark, and a mark outranks
    // a tag. With none of them, an encoding other than UTF-8 is "detected", while UTF-8 is "valid
    // UTF-8" or, if the bytes do not bear it out, "fallback".
    report.encodingSource = encoding                                 ? "as asked"
                            : hasByteOrderMark                       ? "byte order mark"
                            : hasEncodingTag                         ? "encoding tag"
                            : report.encoding != TextEncodings::Utf8 ? "detected"
                            : Utf8::IsValid(bytes)                   ? "valid UTF-8"
                                                                     : "fallback";

    // The reader logs what it cannot put elsewhere (an encoding it could only guess); the header
    // warnings it logs as well are taken from the list.
    for (const std::string& message : consoleMessages.Messages()) {
        // The logged form of a header issue has the path appended: the issue "X" is logged as "X
        // in file a.txt". Such messages are dropped here, or the same warning would appear twice.
        const bool isHeaderIssue = std::any_of(headerIssues.begin(), headerIssues.end(), [&](const SongIssue& issue) {
            return message == issue.Message + " in file " + path;
        });
        if (!isHeaderIssue) {
            add(ESeverity::Warning, message);
        }
    }
    for (const SongIssue& issue : headerIssues) {
        add(ESeverity::Warning, issue.Message);
    }
    if (isDetected && report.encoding != TextEncodings::Utf8) {
        add(ESeverity::Warning,
            "The file is not UTF-8 and names no encoding: it was read as " + report.encoding +
                " by its character-set detector, which other programs may not have. Save it as UTF-8 "
                "(vocarix-songs rewrite --in-place does that), or add the header line #ENCODING:" +
                report.encoding);
    }

    std::vector<std::shared_ptr<Voice>> voices;
    try {
        // Decodes with the encoding stored in the song by the header pass, so that notes and
        // header are read alike.
        TextFileReader reader = TxtReader::GetTextReader(bytes, path, song.Encoding(), false);
        if (ContainsReplacementCharacter(reader.Text())) {
            add(ESeverity::Warning,
                "Some bytes of the file are not valid " + report.encoding +
                    " and were replaced: if the file has another encoding, name it with a header line "
                    "such as #ENCODING:windows-1252");
        }
        VoicesBuilder builder(reader, path, song.Encoding(), song.Relative());
        voices = builder.GetVoices();
        // Set only after GetVoices has returned; if it throws, the flag stays false and the counts
        // stay 0.
        report.hasReadTheNotes = true;
        for (const VoicesBuilder::LineWarning& warning : builder.GetWarnings()) {
            add(ESeverity::Warning, warning.message, warning.lineNumber);
        }
    } catch (const VoicesBuilderException& error) {
        // The line number is stored separately in the finding, so the message for the line alone
        // is preferred, with the full text as the substitute when there is none.
        add(ESeverity::Error, error.LineMessage().empty() ? error.what() : error.LineMessage(), error.LineNumber());
        return report;
    } catch (const std::exception& error) {
        add(ESeverity::Error, error.what());
        return report;
    }
    // Has to come before the checks below, so that they see the notes just read. The voices are
    // captured by value because the song lives on in the report after this function returns.
    song.SetVoicesLoader([voices](const SongMeta&) { return voices; });

    for (const auto& voice : voices) {
        ++report.voiceCount;
        for (const auto& sentence : voice->Sentences()) {
            ++report.sentenceCount;
            report.noteCount += static_cast<int>(sentence->Notes().size());
        }
    }
    // Does not end the check: the media files are still looked at.
    if (report.noteCount == 0) {
        add(ESeverity::Error, "The song has no notes");
    }
    // These issues carry beats rather than a line, hence the line number 0.
    for (const SongIssue& issue : SongMetaAnalyzer::AnalyzeIssues(report.song, maxIssuesPerMessage)) {
        add(issue.Severity == ESongIssueSeverity::Error ? ESeverity::Error : ESeverity::Warning, issue.Message, 0,
            issue.StartBeat, issue.EndBeat);
    }
    for (const SongIssue& issue : SongMetaUtils::GetSupportedMediaFormatIssues(report.song)) {
        add(issue.Severity == ESongIssueSeverity::Error ? ESeverity::Error : ESeverity::Warning, issue.Message);
    }
    return report;
}

}  // namespace vocarix::songstool
