#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vocarix::gamesim {

// How a connect response is made: a normal answer, or one of the faults tests ask for.
struct ConnectResponseMode {
    bool IsAnswering = true;
    // Set: the response carries this error message (the game refuses the client).
    std::optional<std::string> ErrorMessage;
    // Set: these replace what the request said / the real messaging port.
    std::optional<std::string> ClientIdOverride;
    std::optional<std::string> ClientNameOverride;
    std::optional<int> MessagingPortOverride;
};

// A song "played" by the scenario: tempo and gap as the game sends them.
struct PlayOptions {
    float SongBpm = 0;
    float SongGapInMillis = 0;
    double DurationInMillis = 0;
    int PositionIntervalInMillis = 1000;
};

struct GameSimOptions {
    // Where the game listens for connect requests (UDP, every local address).
    int UdpPort = 34567;
    // Address of the message channel and HTTP server.
    std::string BindAddress = "127.0.0.1";
    // 0: a free port chosen by the system.
    int MessagingPort = 0;
    // 0: a free port; -1: no HTTP server (the response announces port 0).
    int HttpPort = 0;
    // Answer only requests from loopback addresses unless this is set.
    bool AnswerAnyAddress = false;
    ConnectResponseMode ResponseMode;
    // A LoadedSongsDto JSON file, or a text file with one "Artist - Title" per line.
    std::optional<std::string> SongListFile;
    // Set: this many made-up songs instead of the file or the built-in few.
    std::optional<int> GeneratedSongCount;
    // A song folder, scanned with the song text reader in the background (see SongFolderScan).
    std::optional<std::string> SongFolder;
    // A pause after each song of the folder scan, to show a slow scan.
    int SongScanPauseInMillis = 0;
    bool IsSongScanFinished = true;
    // Played for every client that connects.
    std::optional<PlayOptions> PlayOnConnect;
    // A melody file (see MelodySongFile): played with its notes for every client that connects, and scored.
    std::optional<std::string> MelodyFile;
    bool ShowHelp = false;
    // The output format: JSON lines, or plain lines for a person at a terminal (the default when
    // stdout is a terminal and JSON was not asked for).
    bool ForceJson = false;
    // Plain lines also show the app's still-alive checks and the typed commands.
    bool Verbose = false;

    // Throws std::invalid_argument for an unknown option or a bad value.
    static GameSimOptions Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

}  // namespace vocarix::gamesim
