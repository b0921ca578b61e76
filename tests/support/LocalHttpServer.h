#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vocarix::test {

// A real HTTP server on 127.0.0.1 at a free port, serving on its own thread while it lives. Tests
// decide the handler of each path and read the paths that were asked for.
class LocalHttpServer {
public:
    LocalHttpServer() {
        // One request per connection: stopping never waits for an idle kept-alive connection.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() is lost on a server that has not begun to listen yet.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int GetPort() const { return port; }

    // Answers GET `path` with `handler`; every request is recorded first.
    void Get(const std::string& path, httplib::Server::Handler handler) {
        server.Get(path,
                   [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
                       {
                           std::lock_guard lock(mutex);
                           requestedPaths.push_back(request.path);
                       }
                       handler(request, response);
                   });
    }
    // Answers GET `path` with this body and status.
    void Serve(const std::string& path, std::string body, int status = 200) {
        Get(path, [body = std::move(body), status](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "application/json");
        });
    }

    std::vector<std::string> RequestedPaths() const {
        std::lock_guard lock(mutex);
        return requestedPaths;
    }

    void Stop() {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> requestedPaths;
};

}  // namespace vocarix::test
