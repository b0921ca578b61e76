#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vocarix::test {

// One run of a command-line tool of the build: its exit code, standard output (whole and by lines)
// and standard error.
struct ToolRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> lines;
    std::string errorOutput;
};

// Runs the tool with the arguments (a shell text: quote paths); standard error goes through a file
// in scratchFolder.
inline ToolRun RunTool(const std::filesystem::path& tool, const std::string& arguments,
                       const std::filesystem::path& scratchFolder) {
    const std::string errorPath = (scratchFolder / "stderr.txt").string();
    const std::string command = "'" + tool.string() + "' " + arguments + " 2>'" + errorPath + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char chunk[4096];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        run.output.append(chunk, read);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream stream(run.output);
    for (std::string line; std::getline(stream, line);) {
        run.lines.push_back(line);
    }
    std::ifstream errors(errorPath);
    run.errorOutput.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace vocarix::test
