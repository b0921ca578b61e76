#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vocarix::songstool {

// Exit codes of every command.
enum EExitCode { Clean = 0, WarningsOnly = 1, Errors = 2 };

struct SongsOptions {
    std::string command;
    std::vector<std::string> paths;
    std::optional<std::string> encoding;
    bool inPlace = false;
    bool force = false;
    int maxIssuesPerMessage = 1000000;
};

class SongsCommands {
public:
    // Throws std::invalid_argument with a message for the user for wrong arguments.
    static SongsOptions Parse(const std::vector<std::string>& arguments);
    static std::string Usage();

    // check PATH...: every song file (folders recursively), its findings with file and line, and a summary.
    static int Check(const SongsOptions& options, std::ostream& out);
    // dump FILE: the song as JSON.
    static int Dump(const SongsOptions& options, std::ostream& out, std::ostream& err);
    // rewrite FILE: the song written back by the writer, to out or in place.
    static int Rewrite(const SongsOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace vocarix::songstool
