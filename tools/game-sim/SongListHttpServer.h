#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace vocarix::gamesim {

// The game's HTTP server: GET /api/rest/songs answers with the song list (a LoadedSongsDto text).
// Runs its own thread between Start and Stop.
class SongListHttpServer {
public:
    explicit SongListHttpServer(std::string songListJson);
    ~SongListHttpServer();

    // Binds the address and port (0: any free port) and starts serving; returns the bound port.
    int Start(const std::string& bindAddress, int port);
    void Stop();

    void SetSongListJson(std::string json);

private:
    std::unique_ptr<httplib::Server> server;
    std::thread serverThread;
    std::shared_ptr<std::string> songListJson;
};

}  // namespace vocarix::gamesim
