// Reading a song library: a generated library of 10,000 song files of realistic sizes (1 to 12 KiB,
// 40 to 400 notes, solo songs and duets) in mixed encodings (UTF-8, UTF-8 with byte order mark,
// windows-1252, UTF-16 LE with byte order mark), read as the game's song scan reads it:
//   plain read   the bytes of every file (open, read, close): the physical limit of any reader
//   header scan  SongMetaBuilder::ParseFile, with and without the character-set detector
//   full read    the header scan plus every song's voices (SongMeta::GetVoices)
// Songs per second for each, and each as a multiple of the plain read's time. The files are read
// once before measuring, so every pass reads from the page cache (a cold disk adds the same I/O
// time to every pass). Each pass runs three times; the fastest counts.
//
//     build-release/bin/song_reader_bench [SONG_COUNT]
#include "core/logging/Console.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaBuilder.h"
#include "core/util/TextEncodings.h"
#include "core/util/TxtReader.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vocarix;
namespace fs = std::filesystem;

const char* const Words[] = {"Über",       "den",   "Wolken",  "muss",   "die",     "Freiheit", "wohl",
                             "grenzenlos", "sein",  "love",    "you",    "tonight", "forever",  "heart",
                             "schön",      "Nacht", "träumen", "café",   "niño",    "corazón",  "la",
                             "na",         "oh",    "yeah",    "Straße", "Grüße",   "être"};

std::string GenerateSong(std::mt19937& random, int number) {
    std::uniform_int_distribution<int> noteCount(40, 400);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(Words)) - 1);
    std::uniform_int_distribution<int> pitch(-5, 12);
    std::string text =
        "#TITLE:Song " + std::to_string(number) + " " + Words[word(random)] + "\n#ARTIST:Artist " +
        std::to_string(number % 977) + " " + Words[word(random)] +
        "\n#MP3:song.mp3\n#COVER:cover.jpg\n#BACKGROUND:background.jpg\n#BPM:" + std::to_string(200 + number % 150) +
        ",5\n#GAP:" + std::to_string(number % 20000) + "\n#GENRE:Pop\n#LANGUAGE:German\n#YEAR:1999\n#CREATOR:Someone\n";
    const bool isDuet = number % 7 == 0;
    const int notes = noteCount(random);
    int beat = 0;
    for (int voice = 0; voice < (isDuet ? 2 : 1); ++voice) {
        if (isDuet) {
            text += voice == 0 ? "P1\n" : "P2\n";
            beat = 0;
        }
        for (int note = 0; note < notes; ++note) {
            text += (note % 13 == 0 ? "* " : ": ") + std::to_string(beat) + " " + std::to_string(2 + note % 3) + " " +
                    std::to_string(pitch(random)) + " " + Words[word(random)] + (note % 3 == 0 ? " \n" : "\n");
            beat += 4;
            if (note % 8 == 7) {
                text += "- " + std::to_string(beat) + "\n";
                beat += 2;
            }
        }
    }
    return text + "E\n";
}

std::string Encode(const std::string& text, int number) {
    switch (number % 20) {
        case 0:
        case 1:
        case 2:
            return "\xEF\xBB\xBF" + text;
        case 3:
        case 4:
        case 5:
            return TextEncodings::EncodeFromUtf8(text, "windows-1252");
        case 6:
        case 7:
            return "\xFF\xFE" + TextEncodings::EncodeFromUtf8(text, "UTF-16LE");
        default:
            return text;
    }
}

double FastestSeconds(const std::function<void()>& pass) {
    double fastest = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

}  // namespace

int main(int argc, char** argv) {
    const int songCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    Console::SetEchoToStderr(false);
    const fs::path folder = fs::temp_directory_path() / ("vocarix-song-library-" + std::to_string(::getpid()));
    std::vector<std::string> paths;
    std::size_t totalBytes = 0;
    std::mt19937 random(12345);
    for (int number = 0; number < songCount; ++number) {
        const fs::path songFolder =
            folder / ("Artist " + std::to_string(number % 977)) / ("Song " + std::to_string(number));
        fs::create_directories(songFolder);
        const std::string bytes = Encode(GenerateSong(random, number), number);
        std::ofstream(songFolder / "song.txt", std::ios::binary) << bytes;
        paths.push_back((songFolder / "song.txt").string());
        totalBytes += bytes.size();
    }

    std::size_t checksum = 0;
    auto plainRead = [&] {
        for (const std::string& path : paths) {
            checksum += TxtReader::ReadFileBytes(path).size();
        }
    };
    auto headerScan = [&](bool useDetector) {
        return [&, useDetector] {
            for (const std::string& path : paths) {
                std::vector<SongIssue> issues;
                checksum += SongMetaBuilder::ParseFile(path, issues, std::nullopt, useDetector)->SongHash().size();
            }
        };
    };
    auto fullRead = [&] {
        for (const std::string& path : paths) {
            std::vector<SongIssue> issues;
            checksum += SongMetaBuilder::ParseFile(path, issues, std::nullopt, true)->GetVoices().size();
        }
    };

    plainRead();
    const double plainSeconds = FastestSeconds(plainRead);
    const double headerSeconds = FastestSeconds(headerScan(true));
    const double headerWithoutDetectorSeconds = FastestSeconds(headerScan(false));
    const double fullSeconds = FastestSeconds(fullRead);

    std::printf("%d song files, %.1f MiB (%zu bytes on average); warm page cache; fastest of 3 passes\n", songCount,
                totalBytes / (1024.0 * 1024.0), totalBytes / static_cast<std::size_t>(songCount));
    std::printf("%-38s %10s %14s %18s\n", "pass", "seconds", "songs/second", "x plain read time");
    auto row = [&](const char* name, double seconds) {
        std::printf("%-38s %10.3f %14.0f %18.1f\n", name, seconds, songCount / seconds, seconds / plainSeconds);
    };
    row("plain read of the bytes", plainSeconds);
    row("header scan (character-set detector)", headerSeconds);
    row("header scan (no detector)", headerWithoutDetectorSeconds);
    row("full read (header scan + voices)", fullSeconds);
    std::printf("(checksum %zu)\n", checksum);
    fs::remove_all(folder);
    return 0;
}
