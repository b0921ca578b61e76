/*
 * Implements the argument parser and the three commands of a command-line tool that checks song
 * files, prints a song as JSON or writes it back. Parse turns the arguments into a SongsOptions or
 * throws, and the chosen command then gets these options and the streams to write to. Check
 * gathers files from the paths and reports on them to out. Dump and Rewrite take one file and
 * share ReadSongForOutput, which sends the findings to err so that out carries the song alone.
 * Each command returns its exit code, which rises from no findings over warnings to errors.
 */
#include "SongsCommands.h"

#include "SongFileCheck.h"
#include "SongJson.h"
#include "core/platform/FolderScanner.h"
#include "core/song/ChorvexSongFileWriter.h"
#include "core/song/Note.h"
#include "core/song/Sentence.h"
#include "core/song/SongMeta.h"
#include "core/song/Voice.h"
#include "core/util/FileUtils.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace vocarix::songstool {

namespace fs = std::filesystem;

namespace {

using ESeverity = SongFileReport::ESeverity;

// Zero takes the plural too: 0 gives "0 errors", 1 gives "1 error".
std::string Plural(int count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string Location(const SongFileReport& report, const SongFileReport::Finding& finding) {
    std::string location = report.path;
    if (finding.lineNumber > 0) {
        location += ":" + std::to_string(finding.lineNumber);
    }
    return location;
}

void PrintFindings(const SongFileReport& report, std::ostream& out) {
    for (const SongFileReport::Finding& finding : report.findings) {
        out << Location(report, finding) << ": " << (finding.severity == ESeverity::Error ? "error" : "warning") << ": "
            << finding.message;
        // Beat 0 is a real position, so the test is for "not negative". If either end is negative,
        // the finding is printed without beats.
        if (finding.startBeat >= 0 && finding.endBeat >= 0) {
            out << " (beats " << finding.startBeat << " to " << finding.endBeat << ")";
        }
        out << "\n";
    }
}

void PrintFileSummary(const SongFileReport& report, std::ostream& out) {
    const int errors = report.Count(ESeverity::Error);
    const int warnings = report.Count(ESeverity::Warning);
    out << report.path << ": ";
    if (errors == 0 && warnings == 0) {
        out << "ok";
    } else {
        out << Plural(errors, "error", "errors") << ", " << Plural(warnings, "warning", "warnings");
    }
    // Without an encoding name the whole bracket is dropped, and the counts of voices, sentences
    // and notes with it. The counts also need hasReadTheNotes, so a file whose notes were not read
    // shows its encoding alone.
    if (!report.encoding.empty()) {
        out << " (read as " << report.encoding << ", " << report.encodingSource;
        if (report.hasReadTheNotes) {
            out << "; " << Plural(report.voiceCount, "voice", "voices") << ", "
                << Plural(report.sentenceCount, "sentence", "sentences") << ", "
                << Plural(report.noteCount, "note", "notes");
        }
        out << ")";
    }
    out << "\n";
}

// The song files of the paths: files as given, folders searched for "*.txt" files, each sorted.
struct SongFileList {
    std::vector<std::string> files;
    // Repeats those entries of files that came out of a folder. Check looks names up here by text,
    // so both lists must hold the same spelling.
    std::vector<std::string> foundInFolders;
    std::vector<std::string> missingPaths;
};

// Keeps the order in which the user gave the paths and sorts only within one folder. A path given
// twice is listed twice.
SongFileList CollectSongFiles(const std::vector<std::string>& paths) {
    SongFileList list;
    const FolderScanner scanner("*.txt");
    for (const std::string& path : paths) {
        // Passing an error code keeps the filesystem queries below from throwing, so one path that
        // cannot be examined does not stop the others.
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<std::string> found = scanner.GetFiles(path);
            std::sort(found.begin(), found.end());
            // Taken by reference because the entry is rewritten in place. With the working
            // directory /home/me and the folder songs, a found /home/me/songs/a/b.txt becomes
            // songs/a/b.txt.
            for (std::string& file : found) {
                // Shown relative to the folder the user named.
                file = (fs::path(path) / fs::path(file).lexically_relative(fs::absolute(path).lexically_normal()))
                           .lexically_normal()
                           .string();
                list.foundInFolders.push_back(file);
                list.files.push_back(file);
            }
        } else if (fs::exists(path, error)) {
            // A file named directly is taken whatever its extension; the *.txt pattern applies to
            // folders.
            list.files.push_back(path);
        } else {
            list.missingPaths.push_back(path);
        }
    }
    return list;
}

// Parse only makes sure that there is at least one path, since check takes several. The upper
// limit for dump and rewrite is enforced here.
std::string RequireOneFile(const SongsOptions& options) {
    if (options.paths.size() != 1) {
        throw std::invalid_argument("The command " + options.command + " takes one song file");
    }
    return options.paths.front();
}

// Turns malformed text, zero, negative numbers and values too large for an int into the same
// exception, which names the option for the user.
int ParseCount(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // std::stoi stops at the first character that is no digit, so the used length must cover
        // the whole text: "12" uses 2 of 2 characters and gives 12, "12x" uses 2 of 3 and is
        // refused. What stoi itself throws is swallowed below and ends in the same message.
        if (used == text.size() && value > 0) {
            return value;
        }
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("Option " + option + " needs a positive whole number, not '" + text + "'");
}

// Reads the song for dump and rewrite; prints what was found to err. None when it cannot be read.
std::optional<SongFileReport> ReadSongForOutput(const SongsOptions& options, std::ostream& err) {
    SongFileReport report =
        SongFileCheck::Check(RequireOneFile(options), options.encoding, options.maxIssuesPerMessage);
    PrintFindings(report, err);
    // An error tied to a line stops the output, because the song in memory may then lack what that
    // line held. An error without a line lets the song through, so callers can still meet errors
    // in the report they get and must count them for the exit code.
    if (!report.song || !report.hasReadTheNotes ||
        std::any_of(report.findings.begin(), report.findings.end(), [](const auto& finding) {
            return finding.severity == ESeverity::Error && finding.lineNumber > 0;
        })) {
        return std::nullopt;
    }
    return report;
}

}  // namespace

// Options and positional arguments may be mixed: the first positional argument is the command,
// later ones are paths. The checks that depend on the command wait until the loop is over, so
// "--in-place rewrite a.txt" works like "rewrite --in-place a.txt".
SongsOptions SongsCommands::Parse(const std::vector<std::string>& arguments) {
    SongsOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Fetches the value of the current option and moves the loop index past it. For
        // "--encoding" at index 1 it returns the argument at index 2, and the loop goes on at 3.
        // The text of argument stays that of the option, since it refers to the element and not to
        // the index. Call it once per option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument("Option " + argument + " needs a value");
            }
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.command = "help";
        } else if (argument == "--in-place") {
            options.inPlace = true;
        } else if (argument == "--force") {
            options.force = true;
        } else if (argument == "--encoding") {
            options.encoding = value();
        } else if (argument == "--max-per-message") {
            options.maxIssuesPerMessage = ParseCount(argument, value());
        } else if (argument.starts_with("--")) {
            // Has to come after the known options, which start with "--" as well. A word with a
            // single dash other than -h is taken as a command or path.
            throw std::invalid_argument("Unknown option: " + argument);
        } else if (options.command.empty()) {
            options.command = argument;
        } else {
            options.paths.push_back(argument);
        }
    }
    if (options.command.empty()) {
        throw std::invalid_argument("Name a command: check, dump or rewrite");
    }
    if (options.command != "help" && options.command != "check" && options.command != "dump" &&
        options.command != "rewrite") {
        throw std::invalid_argument("Unknown command: " + options.command);
    }
    if (options.command != "help" && options.paths.empty()) {
        throw std::invalid_argument("The command " + options.command + " needs a song file" +
                                    (options.command == "check" ? " or folder" : ""));
    }
    if (options.inPlace && options.command != "rewrite") {
        throw std::invalid_argument("--in-place belongs to the command rewrite");
    }
    return options;
}

// The raw string keeps line breaks and columns as typed. Its commands, options and exit codes must
// be kept in step with Parse and EExitCode by hand.
std::string SongsCommands::Usage() {
    return R"(vocarix-songs: checks song text files for song creators.

  vocarix-songs check PATH...          every error and warning of the song files (folders are
                                       searched for *.txt files), with file and line, and a summary
  vocarix-songs dump FILE              the song as JSON (header, voices, sentences, notes)
  vocarix-songs rewrite FILE           the song written back in the normal form of the format
                                       (UTF-8, sorted notes, absolute beats) to standard output
  vocarix-songs rewrite --in-place FILE  ... replacing the file (in one step)

Options:
  --encoding NAME        read the files in this encoding (otherwise: byte order mark, encoding
                         tag, or the character-set detector, as the game does)
  --max-per-message N    report at most N note findings of the same kind per file
  --force                rewrite in place also a file with bytes its encoding cannot read, or
                         one whose singer names (#P1:..., #DUETSINGERP1:...) the rewrite drops

Exit code: 0 no findings, 1 warnings only, 2 errors (or the command could not run).
)";
}

// Missing paths are reported first, then the files in list order, then one summary line. A folder
// without matching files gives "Checked 0 song files" and the code Clean.
int SongsCommands::Check(const SongsOptions& options, std::ostream& out) {
    const SongFileList list = CollectSongFiles(options.paths);
    int filesWithErrors = 0;
    int filesWithWarningsOnly = 0;
    int cleanFiles = 0;
    int skippedFiles = 0;
    int errorCount = 0;
    int warningCount = 0;
    for (const std::string& missing : list.missingPaths) {
        out << missing << ": error: No such file or folder\n";
    }
    for (const std::string& file : list.files) {
        const SongFileReport report = SongFileCheck::Check(file, options.encoding, options.maxIssuesPerMessage);
        const bool foundInFolder =
            std::find(list.foundInFolders.begin(), list.foundInFolders.end(), file) != list.foundInFolders.end();
        // Only a file found by the folder search is skipped. If the user named it directly, its
        // findings are printed and counted like those of a song. Skipping comes before the
        // counting, so skipped files never affect the exit code.
        if (report.isNoSongFile && foundInFolder) {
            // Text files that are no songs are ignored by the game as well.
            out << file << ": skipped: not a song file (its first line is no #TAG:value header line)\n";
            ++skippedFiles;
            continue;
        }
        PrintFindings(report, out);
        PrintFileSummary(report, out);
        const int errors = report.Count(ESeverity::Error);
        const int warnings = report.Count(ESeverity::Warning);
        errorCount += errors;
        warningCount += warnings;
        // A file lands in exactly one group, errors before warnings: 1 error and 5 warnings make
        // it a file with errors, while the 5 still go into the warning total.
        if (errors > 0) {
            ++filesWithErrors;
        } else if (warnings > 0) {
            ++filesWithWarningsOnly;
        } else {
            ++cleanFiles;
        }
    }
    const int checked = filesWithErrors + filesWithWarningsOnly + cleanFiles;
    out << "Checked " << Plural(checked, "song file", "song files") << ": " << filesWithErrors << " with errors, "
        << filesWithWarningsOnly << " with warnings only, " << cleanFiles << " without findings";
    if (!list.missingPaths.empty()) {
        out << "; " << Plural(static_cast<int>(list.missingPaths.size()), "path", "paths") << " not found";
    }
    if (skippedFiles > 0) {
        out << "; skipped " << Plural(skippedFiles, "text file that is no song", "text files that are no songs");
    }
    out << " (" << Plural(errorCount, "error", "errors") << ", " << Plural(warningCount, "warning", "warnings")
        << ")\n";
    // A missing path forces Errors although it is not part of errorCount, which sums the findings
    // of files that were read.
    if (filesWithErrors > 0 || !list.missingPaths.empty()) {
        return Errors;
    }
    return filesWithWarningsOnly > 0 ? WarningsOnly : Clean;
}

int SongsCommands::Dump(const SongsOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<SongFileReport> report = ReadSongForOutput(options, err);
    if (!report) {
        return Errors;
    }
    // The replace handler puts a replacement character where a string holds invalid UTF-8; the
    // library's default would throw. The false leaves characters outside ASCII unescaped.
    out << SongJson::ToJson(*report->song).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
    // The JSON is already written at this point, even if an error without a line number makes the
    // code Errors.
    return report->Count(ESeverity::Error) > 0 ? Errors : report->findings.empty() ? Clean : WarningsOnly;
}

// Both refusals come before any byte of the song is written, so a refused file stays as it was and
// out stays empty.
int SongsCommands::Rewrite(const SongsOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<SongFileReport> report = ReadSongForOutput(options, err);
    if (!report) {
        // There is no report to take the path from. The first path exists, because RequireOneFile
        // has thrown otherwise.
        err << options.paths.front() << ": not rewritten\n";
        return Errors;
    }
    // These findings are recognised by the start of their message, so the texts here must change
    // together with those that SongFileCheck reports.
    const bool hasUnreadableBytes =
        std::any_of(report->findings.begin(), report->findings.end(), [](const auto& finding) {
            return finding.message.starts_with("Some bytes of the file are not valid") ||
                   finding.message.starts_with("Could not determine encoding of file");
        });
    // Applies to standard output as well as to --in-place.
    if (hasUnreadableBytes && !options.force) {
        err << report->path
            << ": not rewritten: its encoding is not certain, and writing it as UTF-8 would lose the bytes that "
               "were not read. Name the encoding with --encoding NAME (or an #ENCODING header line), or pass "
               "--force.\n";
        return Errors;
    }
    // The format's writer does not write the singer names of a duet: replacing the file would lose them.
    std::string singerNames;
    // A voice whose singer name equals the voice name has no name to lose. P1 sung by Anna and P2
    // sung by P2 give "#P1:Anna"; a second singer would be added after a comma.
    for (const auto& [voice, singer] : report->song->VoiceNames()) {
        if (voice != singer) {
            singerNames += (singerNames.empty() ? "#" : ", #") + voice + ":" + singer;
        }
    }
    if (!singerNames.empty()) {
        err << report->path << ": the rewritten song has no singer names (" << singerNames
            << "): the writer leaves them out\n";
        // On standard output the message above is enough, since the source file keeps its names.
        if (options.inPlace && !options.force) {
            err << report->path
                << ": not rewritten in place, so that the singer names are kept; pass --force to "
                   "rewrite it without them\n";
            return Errors;
        }
    }
    // The bytes are complete before the file is touched, so an exception while they are made
    // leaves the old file in place.
    const std::string bytes = ChorvexSongFileWriter::GetFileBytes(*report->song);
    if (options.inPlace) {
        FileUtils::WriteAllTextAtomically(report->path, bytes);
        err << report->path << ": rewritten\n";
    } else {
        out << bytes;
    }
    // The code describes the file as it was read, not the rewritten result.
    return report->Count(ESeverity::Error) > 0 ? Errors : report->findings.empty() ? Clean : WarningsOnly;
}

}  // namespace vocarix::songstool
