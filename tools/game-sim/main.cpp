// vocarix-game-sim: a stand-in for the Vocarix karaoke game, for end-to-end tests and demos.
#include <asio.hpp>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BeatPitchScorer.h"
#include "CompanionMessageServer.h"
#include "ConnectRequestResponder.h"
#include "GameSimOptions.h"
#include "MelodySongFile.h"
#include "SimCommandInterpreter.h"
#include "SimEventPrinter.h"
#include "SongListHttpServer.h"
#include "SongFolderScan.h"
#include "SongListSource.h"
#include "SongScenario.h"
#include "core/network/MessageLineSplitter.h"

using namespace vocarix;
using namespace vocarix::gamesim;

namespace {

// Reads command lines from stdin until the simulator stops; a closed stdin only ends the reading.
void ReadCommands(asio::io_context& ioContext, SimCommandInterpreter& interpreter, const std::atomic<bool>& stopping) {
    MessageLineSplitter lineSplitter(64 * 1024);
    std::vector<char> buffer(4096);
    while (!stopping) {
        // Waits at most 100 ms for input, so the stop flag is seen soon. A plain blocking read
        // could hold the thread forever, and main joins it at the end.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, 100);
        // Zero is a timeout and a negative value an error such as an interrupted call; both lead
        // back to the check of the flag.
        if (ready <= 0) {
            continue;
        }
        const ssize_t length = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (length <= 0) {
            return;
        }
        // A read can end in the middle of a line or hold several lines, so the splitter collects
        // the bytes and the inner loop takes out every line that is complete.
        lineSplitter.Append(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
        while (auto line = lineSplitter.TakeLine()) {
            if (line->IsTooLong) {
                SimEventPrinter::Print("commandError", {{"error", "command line too long"}});
                continue;
            }
            // Commands run on the I/O thread, where the scenario and its timer also run, so they
            // need no locks. The text is copied because the line is gone by the time the handler
            // runs.
            asio::post(ioContext, [&interpreter, text = line->Text] { interpreter.Execute(text); });
        }
    }
}

}  // namespace

// Returns 0 after help or a normal stop, 1 for an exception during setup or running, and 2 for a
// bad command line.
int main(int argc, char** argv) {
    // Without this, writing to a pipe or socket whose reader has gone would end the process; now
    // the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    GameSimOptions options;
    try {
        options = GameSimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& exception) {
        std::cerr << exception.what() << "\n\n" << GameSimOptions::Usage();
        return 2;
    }
    // Plain text needs a terminal on stdout and no forced JSON. With output piped into a test,
    // plain text stays off without an option.
    SimEventPrinter::SetPlainText(!options.ForceJson && ::isatty(STDOUT_FILENO) == 1, options.Verbose);
    if (options.ShowHelp) {
        std::cout << GameSimOptions::Usage() << "\n" << SimCommandInterpreter::Help() << "\n";
        return 0;
    }

    try {
        asio::io_context ioContext;
        // The first source given wins: folder, generated songs, list file, then the built-in
        // songs. With a folder the list starts empty and unfinished, and the scan replaces it
        // later.
        const std::string songListJson =
            options.SongFolder.has_value() ? SongFolderScan::EmptyUnfinishedSongListJson()
            : options.GeneratedSongCount.has_value()
                ? SongListSource::GeneratedSongListJson(*options.GeneratedSongCount, options.IsSongScanFinished)
            : options.SongListFile.has_value()
                ? SongListSource::LoadSongListJson(*options.SongListFile, options.IsSongScanFinished)
                : SongListSource::BuiltInSongListJson(options.IsSongScanFinished);

        CompanionMessageServer messageServer(
            ioContext, asio::ip::tcp::endpoint(asio::ip::make_address(options.BindAddress),
                                               static_cast<unsigned short>(options.MessagingPort)));
        SongScenario songScenario(ioContext,
                                  [&messageServer](const std::string& line) { messageServer.SendLineToAll(line); });
        // The scorer asks the scenario for the position, so scoring and the positions sent to the
        // apps rest on the same clock.
        BeatPitchScorer beatPitchScorer(ioContext, [&songScenario] { return songScenario.GetPositionInMillis(); });
        messageServer.SetLineObserver(
            [&beatPitchScorer](ClientConnection&, const std::string& line) { beatPitchScorer.HandleLine(line); });
        songScenario.SetPlayObserver([&beatPitchScorer, &songScenario](bool isPlaying) {
            if (isPlaying) {
                beatPitchScorer.Start(songScenario.GetSong());
            } else {
                beatPitchScorer.Stop();
            }
        });
        if (options.PlayOnConnect.has_value()) {
            const PlayOptions play = *options.PlayOnConnect;
            SimSong song;
            if (options.MelodyFile.has_value()) {
                song = MelodySongFile::Load(*options.MelodyFile);
            } else {
                song.Artist = "Vocarix Game Sim";
                song.Title = "Scenario";
                song.Bpm = play.SongBpm;
                song.GapInMillis = play.SongGapInMillis;
                song.DurationInMillis = play.DurationInMillis;
            }
            // The song is built once and copied into the handler, so a melody file is not read
            // again for later connections. Each call restarts the song for everyone, because Play
            // first stops the one that is running.
            messageServer.SetConnectedHandler([&songScenario, play, song](ClientConnection&) {
                songScenario.Play(song, std::chrono::milliseconds(play.PositionIntervalInMillis));
            });
        }

        SongListHttpServer httpServer(songListJson);
        // A negative port leaves the HTTP server off and 0 is passed on as its port, whereas an
        // option value of 0 asks for any free port.
        const int httpPort = options.HttpPort < 0 ? 0 : httpServer.Start(options.BindAddress, options.HttpPort);
        // Declared after the HTTP server and therefore destroyed before it. The scan's destructor
        // joins its thread, so the observer cannot reach a server that no longer exists, even when
        // an exception leaves this block.
        std::unique_ptr<SongFolderScan> songFolderScan;
        if (options.SongFolder.has_value()) {
            songFolderScan = std::make_unique<SongFolderScan>(
                *options.SongFolder, [&httpServer](const std::string& json) { httpServer.SetSongListJson(json); },
                std::chrono::milliseconds(options.SongScanPauseInMillis));
        }

        ConnectRequestResponder connectRequestResponder(ioContext, options.UdpPort, options.AnswerAnyAddress);
        connectRequestResponder.ResponseMode() = options.ResponseMode;

        // Atomic because the command thread reads it while the main thread sets it.
        std::atomic<bool> stopping{false};
        // The exchange lets only the first call through, so a signal after a stop command does
        // nothing. The scenario goes first because its stop message is handed to the message
        // server, which must still be there. Stopping the io_context comes last and makes run
        // return.
        auto stop = [&] {
            if (stopping.exchange(true)) {
                return;
            }
            songScenario.Stop();
            connectRequestResponder.Stop();
            messageServer.Stop();
            ioContext.stop();
        };
        SimCommandInterpreter interpreter(connectRequestResponder, messageServer, songScenario, stop);
        // The signals arrive as ordinary handlers on the I/O thread, so stop may do work that a
        // raw signal handler must not do.
        asio::signal_set signals(ioContext, SIGINT, SIGTERM);
        signals.async_wait([&](const asio::error_code& error, int) {
            if (!error) {
                stop();
            }
        });

        // The responder is given the ports of both servers, so the message server must be started
        // and the HTTP server bound before it.
        messageServer.Start();
        connectRequestResponder.Start(messageServer.GetLocalPort(), httpPort);
        SimEventPrinter::Print("ready", {{"udpPort", connectRequestResponder.GetLocalPort()},
                                         {"messagingPort", messageServer.GetLocalPort()},
                                         {"httpPort", httpPort}});

        // Starts after the ready event, so a slow folder does not delay it; apps that ask
        // meanwhile get the unfinished list.
        if (songFolderScan) {
            songFolderScan->Start();
        }
        std::thread commandThread([&] { ReadCommands(ioContext, interpreter, stopping); });
        ioContext.run();
        // run also returns when it has no work left, without stop having been called. Setting the
        // flag here as well lets the command thread end, since the join would otherwise wait
        // forever.
        stopping = true;
        commandThread.join();
        // The scan ends before the HTTP server that receives its lists.
        if (songFolderScan) {
            songFolderScan->Stop();
        }
        httpServer.Stop();
        SimEventPrinter::Print("stopped");
    } catch (const std::exception& exception) {
        SimEventPrinter::Print("fatal", {{"error", exception.what()}});
        std::cerr << "vocarix-game-sim: " << exception.what() << "\n";
        return 1;
    }
    return 0;
}
