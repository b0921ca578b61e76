/*
 * Turns command line arguments into a GameSimOptions value and holds the help text. Parse walks
 * the arguments once, and each option that takes values moves the index past them. Bad input ends
 * in std::invalid_argument with a message that names the option, so a caller gets either a
 * complete result or an exception. Rules between options are checked on the way where order
 * matters and after the loop where it does not.
 */
#include "GameSimOptions.h"

#include <stdexcept>

namespace vocarix::gamesim {

namespace {

int ParseInt(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // std::stoi stops at the first character that does not fit, so "12ab" gives 12 with 2 of 4
        // characters used. Comparing the lengths rejects such text.
        if (used == text.size()) {
            return value;
        }
    } catch (const std::exception&) {
    }
    // Reached for trailing characters as well as for text that std::stoi rejects by throwing, such
    // as "abc" or a number too large for int.
    throw std::invalid_argument("Option " + option + " needs a whole number, not '" + text + "'");
}

double ParseDouble(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        // Works like ParseInt but also takes fractions and exponents, so "1e3" is 1000.
        const double value = std::stod(text, &used);
        if (used == text.size()) {
            return value;
        }
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("Option " + option + " needs a number, not '" + text + "'");
}

}  // namespace

// The arguments must not include the program name, since text that is no known option is rejected.
// When an option with a single value is repeated, the last one wins.
GameSimOptions GameSimOptions::Parse(const std::vector<std::string>& arguments) {
    GameSimOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Looks ahead without moving the index, so each branch must skip what it has read, or the
        // loop would take the value for an option. The text is not checked for leading dashes,
        // which lets "--http-port -1" work.
        auto value = [&](int offset = 1) -> const std::string& {
            if (i + offset >= arguments.size()) {
                throw std::invalid_argument("Option " + option + " needs a value");
            }
            return arguments[i + offset];
        };
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a wrong option behind --help still throws.
            options.ShowHelp = true;
        } else if (option == "--udp-port") {
            options.UdpPort = ParseInt(option, value());
            ++i;
        } else if (option == "--bind") {
            options.BindAddress = value();
            ++i;
        } else if (option == "--messaging-port") {
            options.MessagingPort = ParseInt(option, value());
            ++i;
        } else if (option == "--http-port") {
            options.HttpPort = ParseInt(option, value());
            ++i;
        } else if (option == "--answer-any-address") {
            options.AnswerAnyAddress = true;
        } else if (option == "--silent") {
            // Only turns answering off; a client id or error message given beside it stays in
            // ResponseMode for when answering is turned on.
            options.ResponseMode.IsAnswering = false;
        } else if (option == "--error-message") {
            options.ResponseMode.ErrorMessage = value();
            ++i;
        } else if (option == "--client-id") {
            options.ResponseMode.ClientIdOverride = value();
            ++i;
        } else if (option == "--client-name") {
            options.ResponseMode.ClientNameOverride = value();
            ++i;
        } else if (option == "--announced-messaging-port") {
            // Kept apart from MessagingPort: "--messaging-port 5000 --announced-messaging-port
            // 6000" stores both, and only the connect response uses 6000.
            options.ResponseMode.MessagingPortOverride = ParseInt(option, value());
            ++i;
        } else if (option == "--songs") {
            options.SongListFile = value();
            ++i;
        } else if (option == "--generated-songs") {
            options.GeneratedSongCount = ParseInt(option, value());
            // Zero is allowed and differs from leaving the option out, which keeps the optional
            // empty.
            if (*options.GeneratedSongCount < 0) {
                throw std::invalid_argument("Option --generated-songs needs a count of 0 or more");
            }
            ++i;
        } else if (option == "--json") {
            options.ForceJson = true;
        } else if (option == "--verbose") {
            options.Verbose = true;
        } else if (option == "--song-folder") {
            options.SongFolder = value();
            ++i;
        } else if (option == "--song-scan-pause-ms") {
            options.SongScanPauseInMillis = ParseInt(option, value());
            ++i;
        } else if (option == "--scan-unfinished") {
            options.IsSongScanFinished = false;
        } else if (option == "--play-on-connect") {
            PlayOptions play;
            play.SongBpm = static_cast<float>(ParseDouble(option, value(1)));
            play.SongGapInMillis = static_cast<float>(ParseDouble(option, value(2)));
            play.DurationInMillis = ParseDouble(option, value(3));
            // Skips all three values: with the option at index 4 they are at 5, 6 and 7, and the
            // loop goes on at 8.
            i += 3;
            // Replaces the play options as a whole, as --melody does, so a position interval set
            // earlier is dropped and must follow the last of these options.
            options.PlayOnConnect = play;
        } else if (option == "--melody") {
            options.MelodyFile = value();
            ++i;
            // Tempo, gap and length come from the file.
            options.PlayOnConnect = PlayOptions();
        } else if (option == "--position-interval-ms") {
            // The interval is a member of the play options, so they must exist before it can be
            // stored.
            if (!options.PlayOnConnect.has_value()) {
                throw std::invalid_argument(
                    "Option --position-interval-ms belongs after --play-on-connect or --melody");
            }
            options.PlayOnConnect->PositionIntervalInMillis = ParseInt(option, value());
            ++i;
        } else {
            throw std::invalid_argument("Unknown option: " + option);
        }
    }
    // Checked after the loop, so the conflict is found in whichever order the options were given.
    if (options.SongFolder.has_value() &&
        (options.SongListFile.has_value() || options.GeneratedSongCount.has_value())) {
        throw std::invalid_argument("Option --song-folder excludes --songs and --generated-songs");
    }
    return options;
}

// The raw string keeps its line breaks and columns as written. Option names and defaults are plain
// text here, so a change in Parse or in a default value must be repeated by hand.
std::string GameSimOptions::Usage() {
    return R"(vocarix-game-sim: a stand-in for the Vocarix karaoke game on this machine.
It answers the companion app's connect requests, accepts its message channel, serves
GET /api/rest/songs and sends song positions, start/stop recording and mic profiles on command.
Every event is printed on stdout: as plain lines when stdout is a terminal, otherwise (and with
--json) as one JSON object per line. Commands are read from stdin.
Run it (and the app) inside an isolated network namespace: tools/in-isolated-net.sh.

Options:
  --udp-port N                 UDP port of connect requests (default 34567)
  --bind ADDRESS               address of the message channel and HTTP server (default 127.0.0.1)
  --messaging-port N           TCP port of the message channel (default 0: any free port)
  --http-port N                HTTP port (default 0: any free port; -1: no HTTP server)
  --answer-any-address         also answer requests that do not come from a loopback address
  --silent                     do not answer connect requests (command "answer on" starts)
  --error-message TEXT         answer with this error message (the game refuses the client)
  --client-id ID               answer with this client id instead of the requester's
  --client-name NAME           answer with this client name instead of the requester's
  --announced-messaging-port N announce this messaging port instead of the real one
  --songs FILE                 song list: a LoadedSongsDto JSON file or "Artist - Title" lines
  --generated-songs N          serve N made-up songs (try 20000 for a large library)
  --scan-unfinished            report the song scan as not finished
  --song-folder DIR            serve the songs of this folder: its *.txt song files are read in
                               the background, and until that ends the list holds the songs found
                               so far and reports the scan as not finished
  --song-scan-pause-ms N       pause N ms after each song of the folder scan (a slow scan)
  --play-on-connect BPM GAP MS play a song of this tempo, gap and length for every new client
  --melody FILE                play this melody (tempo, gap, notes) for every new client and
                               score the pitches heard (see tools/melody/leaps.txt)
  --position-interval-ms N     interval of position messages while playing (default 1000)
  --json                       JSON lines on stdout even at a terminal
  --verbose                    plain lines also show the app's still-alive checks and the commands

Commands (stdin, one per line; "help" lists them).
)";
}

}  // namespace vocarix::gamesim
