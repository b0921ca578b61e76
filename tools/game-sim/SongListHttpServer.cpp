/*
 * Serves one JSON text over HTTP while another thread may replace it. Start registers the route,
 * binds on the caller's thread and leaves the listening to a thread of its own, so a bind failure
 * reaches the caller as an exception. Request handlers and SetSongListJson meet only in a shared
 * pointer that is loaded and stored atomically.
 */
#include "SongListHttpServer.h"

#include <httplib.h>

#include <atomic>
#include <stdexcept>

#include "SimEventPrinter.h"

namespace vocarix::gamesim {

SongListHttpServer::SongListHttpServer(std::string json)
    : server(std::make_unique<httplib::Server>()), songListJson(std::make_shared<std::string>(std::move(json))) {}

SongListHttpServer::~SongListHttpServer() {
    Stop();
}

int SongListHttpServer::Start(const std::string& bindAddress, int port) {
    server->Get("/api/rest/songs", [this](const httplib::Request& request, httplib::Response& response) {
        SimEventPrinter::Print("httpRequest", {{"method", request.method}, {"path", request.path}});
        // With a charset the library does not gzip the body, which it does slowly (seconds for a
        // library of 20,000 songs).
        response.set_content(*std::atomic_load(&songListJson), "application/json; charset=utf-8");
    });
    server->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        SimEventPrinter::Print("httpRequest",
                               {{"method", request.method}, {"path", request.path}, {"status", response.status}});
    });
    // Port 0 lets the system choose, and the library then returns the chosen port; a fixed port is
    // returned as given. Both ways end in -1 on failure.
    const int boundPort =
        port == 0 ? server->bind_to_any_port(bindAddress) : (server->bind_to_port(bindAddress, port) ? port : -1);
    if (boundPort <= 0) {
        throw std::runtime_error("Cannot bind the HTTP server to " + bindAddress + ":" + std::to_string(port));
    }
    serverThread = std::thread([this] { server->listen_after_bind(); });
    return boundPort;
}

// Does nothing unless the thread was started, so the destructor can call it again after an
// explicit Stop.
void SongListHttpServer::Stop() {
    if (serverThread.joinable()) {
        server->stop();
        serverThread.join();
    }
}

void SongListHttpServer::SetSongListJson(std::string json) {
    // Swaps in a new string and leaves the old one unchanged. A handler that has already loaded
    // the old pointer keeps that text alive until it has copied it into its response.
    std::atomic_store(&songListJson, std::make_shared<std::string>(std::move(json)));
}

}  // namespace vocarix::gamesim
