/*
 * Splits a command line into words and acts on the responder, the message server or the song
 * scenario. Execute picks one branch by the first word; ReadValue takes the following words one at
 * a time, while RestAfterWords cuts free text from the original line so that its inner spaces
 * survive. Messages for the apps go through SendToApps, which reports when no app was there to get
 * them. Errors are thrown inside a branch and printed as one event at the end, so a bad command
 * does not stop the simulator.
 */
#include "SimCommandInterpreter.h"

#include <sstream>
#include <stdexcept>

#include "MelodySongFile.h"
#include "SimEventPrinter.h"
#include "core/json/JsonSerializableExtensions.h"
#include "core/network/dto/MicProfileMessageDto.h"
#include "core/network/dto/PositionInSongDto.h"
#include "core/network/dto/StartRecordingMessageDto.h"
#include "core/network/dto/StillAliveCheckDto.h"
#include "core/network/dto/StopRecordingMessageDto.h"

namespace vocarix::gamesim {

namespace {

// The rest of the line after the first `wordCount` words, without the space that follows them.
std::string RestAfterWords(const std::string& line, int wordCount) {
    // For "respond error No room" and two words, position moves to the space at 7 and then to the
    // one at 13, so the result starts at 14 with "No room". Only that one space is dropped;
    // further ones belong to the text.
    std::size_t position = 0;
    for (int i = 0; i < wordCount; ++i) {
        position = line.find_first_not_of(' ', position);
        position = line.find(' ', position);
        // Also covers a line with too few words, since both searches then give npos.
        if (position == std::string::npos) {
            return "";
        }
    }
    return line.substr(position + 1);
}

// Each call moves the stream on, so the order of the calls in a branch is the order of the words
// in the command.
template <class T>
T ReadValue(std::istringstream& words, const char* what) {
    T value{};
    if (!(words >> value)) {
        throw std::invalid_argument(std::string("missing or bad ") + what);
    }
    return value;
}

}  // namespace

// The three objects are kept by reference and must outlive the interpreter. In the initialisers
// the names in parentheses are the parameters, which hide the members of the same name.
SimCommandInterpreter::SimCommandInterpreter(ConnectRequestResponder& connectRequestResponder,
                                             CompanionMessageServer& messageServer, SongScenario& songScenario,
                                             std::function<void()> quit)
    : connectRequestResponder(connectRequestResponder),
      messageServer(messageServer),
      songScenario(songScenario),
      quit(std::move(quit)) {}

void SimCommandInterpreter::SendToApps(const std::string& line) {
    // A count of 0 from the server is the sign that nobody was connected; it is printed as an
    // event rather than thrown, so the command does not count as failed.
    if (messageServer.SendLineToAll(line) == 0) {
        SimEventPrinter::Print("notSent", {{"text", line}, {"reason", "no app connected"}});
    }
}

void SimCommandInterpreter::Execute(const std::string& commandLine) {
    std::istringstream words(commandLine);
    std::string command;
    // A blank line ends here, before the "command" event, and so prints nothing.
    if (!(words >> command)) {
        return;
    }
    // Printed before the command runs, so this event comes ahead of those the command prints
    // itself, and appears for unknown commands too.
    SimEventPrinter::Print("command", {{"text", commandLine}});
    try {
        if (command == "help") {
            SimEventPrinter::Print("help", {{"text", Help()}});
        } else if (command == "answer") {
            const std::string onOff = ReadValue<std::string>(words, "on|off");
            // Any word other than "on" switches answering off.
            connectRequestResponder.ResponseMode().IsAnswering = onOff == "on";
        } else if (command == "respond") {
            // A reference, so the changes below reach the responder's own mode. The kinds other
            // than "ok" set one field and leave the rest, so an error text and a changed port can
            // be in force together until "respond ok".
            ConnectResponseMode& mode = connectRequestResponder.ResponseMode();
            const std::string kind = ReadValue<std::string>(words, "kind (ok, error, clientid, clientname, port)");
            if (kind == "ok") {
                // A new ConnectResponseMode has IsAnswering set to true; without this copy,
                // "respond ok" would also undo an earlier "answer off".
                const bool isAnswering = mode.IsAnswering;
                mode = ConnectResponseMode();
                mode.IsAnswering = isAnswering;
            } else if (kind == "error") {
                mode.ErrorMessage = RestAfterWords(commandLine, 2);
            } else if (kind == "clientid") {
                mode.ClientIdOverride = RestAfterWords(commandLine, 2);
            } else if (kind == "clientname") {
                // With no name given this stores an empty string, which is still a set override
                // and not the same as having none.
                mode.ClientNameOverride = RestAfterWords(commandLine, 2);
            } else if (kind == "port") {
                mode.MessagingPortOverride = ReadValue<int>(words, "port");
            } else {
                throw std::invalid_argument("unknown respond kind " + kind);
            }
        } else if (command == "start") {
            SendToApps(JsonSerializableExtensions::ToJson(StartRecordingMessageDto()));
        } else if (command == "stop") {
            SendToApps(JsonSerializableExtensions::ToJson(StopRecordingMessageDto()));
        } else if (command == "stillalive") {
            SendToApps(JsonSerializableExtensions::ToJson(StillAliveCheckDto()));
        } else if (command == "position") {
            PositionInSongDto positionInSongDto;
            positionInSongDto.SongBpm = ReadValue<float>(words, "bpm");
            positionInSongDto.SongGap = ReadValue<float>(words, "gap");
            positionInSongDto.PositionInSongInMillis = ReadValue<double>(words, "position in millis");
            SendToApps(JsonSerializableExtensions::ToJson(positionInSongDto));
        } else if (command == "micprofile") {
            MicProfileMessageDto micProfileMessageDto;
            micProfileMessageDto.Name = ReadValue<std::string>(words, "name");
            micProfileMessageDto.HexColor = ReadValue<std::string>(words, "hex colour");
            micProfileMessageDto.Amplification = ReadValue<int>(words, "amplification");
            micProfileMessageDto.NoiseSuppression = ReadValue<int>(words, "noise suppression");
            micProfileMessageDto.DelayInMillis = ReadValue<int>(words, "delay in millis");
            micProfileMessageDto.SampleRate = ReadValue<int>(words, "sample rate");
            SendToApps(JsonSerializableExtensions::ToJson(micProfileMessageDto));
        } else if (command == "send") {
            // The text is not checked or parsed, so malformed messages can be sent on purpose to
            // see how an app takes them.
            SendToApps(RestAfterWords(commandLine, 1));
        } else if (command == "overlong") {
            const int length = ReadValue<int>(words, "length");
            // A length of 3 gives "{xxx}", 5 bytes. A negative length counts as 0, since the cast
            // would otherwise turn it into a huge size.
            SendToApps("{" + std::string(static_cast<std::size_t>(std::max(length, 0)), 'x') + "}");
        } else if (command == "play") {
            SimSong song;
            song.Artist = "Vocarix Game Sim";
            song.Title = "Scenario";
            song.Bpm = ReadValue<float>(words, "bpm");
            song.GapInMillis = ReadValue<float>(words, "gap");
            song.DurationInMillis = ReadValue<double>(words, "duration in millis");
            int intervalInMillis = 1000;
            // If the word is missing, the extraction fails without touching the variable and the
            // 1000 ms stay in place.
            words >> intervalInMillis;
            songScenario.Play(song, std::chrono::milliseconds(intervalInMillis));
        } else if (command == "playmelody") {
            // The path is read as one word, so it ends at the first space. A file that cannot be
            // read or parsed throws here, before Play is called, and its message with file and
            // line ends up in the "commandError" event.
            const SimSong song = MelodySongFile::Load(ReadValue<std::string>(words, "melody file"));
            int intervalInMillis = 1000;
            words >> intervalInMillis;
            songScenario.Play(song, std::chrono::milliseconds(intervalInMillis));
        } else if (command == "stopplay") {
            songScenario.Stop();
        } else if (command == "close") {
            messageServer.CloseAll("closed by the game");
        } else if (command == "quit") {
            // Ending is left to the callback given to the constructor.
            quit();
        } else {
            throw std::invalid_argument("unknown command " + command);
        }
    } catch (const std::exception& exception) {
        // Gathers missing values, unknown commands and unreadable melody files alike. Settings a
        // branch changed before it threw are not rolled back.
        SimEventPrinter::Print("commandError", {{"text", commandLine}, {"error", exception.what()}});
    }
}

// Nothing ties this text to the chain in Execute, so a new command needs an entry in both places.
std::string SimCommandInterpreter::Help() {
    return R"(help                                  this list
answer on|off                         answer connect requests or not
respond ok                            answer normally again
respond error TEXT                    answer with an error message
respond clientid ID                   answer with another client id
respond clientname NAME               answer with another client name (empty: none)
respond port N                        announce another messaging port
start | stop | stillalive             send StartRecording, StopRecording, StillAliveCheck
position BPM GAP MILLIS               send a PositionInSong message
micprofile NAME HEX AMP NOISE DELAY RATE   send a MicProfile message
send TEXT                             send TEXT as one line, as it is
overlong N                            send a line of N+2 bytes ("{xxx...}")
play BPM GAP DURATION_MS [INTERVAL_MS]  play a song: start, positions every interval, stop
playmelody FILE [INTERVAL_MS]         play a melody file and score the pitches heard per beat
stopplay                              end the song early
close                                 close every message channel
quit                                  end the simulator)";
}

}  // namespace vocarix::gamesim
