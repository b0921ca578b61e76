// vocarix-songs: checks song text files for song creators, prints a song as JSON, writes it back.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "SongsCommands.h"
#include "core/logging/Console.h"

using namespace vocarix;
using namespace vocarix::songstool;

int main(int argc, char** argv) {
    // The report is the tool's output; what the song code logs is part of it, not printed apart.
    Console::SetEchoToStderr(false);
    SongsOptions options;
    try {
        options = SongsCommands::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "vocarix-songs: " << error.what() << "\n\n" << SongsCommands::Usage();
        return Errors;
    }
    try {
        if (options.command == "help") {
            std::cout << SongsCommands::Usage();
            return Clean;
        }
        if (options.command == "check") {
            return SongsCommands::Check(options, std::cout);
        }
        if (options.command == "dump") {
            return SongsCommands::Dump(options, std::cout, std::cerr);
        }
        return SongsCommands::Rewrite(options, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "vocarix-songs: " << error.what() << "\n";
        return Errors;
    }
}
