#pragma once

#include <asio.hpp>
#include <poll.h>

#include <sys/socket.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/Settings.h"
#include "core/util/ThreadNames.h"
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "core/network/MessageLineSplitter.h"

namespace vocarix::networktest {

using namespace std::chrono_literals;

// Polls the condition until it holds or the deadline passes (a deadline for slow machines, not a
// measurement); true when it held.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 10s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Threads of this process right now.
// ThreadSanitizer starts threads of its own at any moment, and a new thread takes the name of the
// thread that starts it, so under it the count is not checked (its own thread-leak check reports
// threads that were never joined).
#if defined(__SANITIZE_THREAD__)
inline constexpr bool OwnThreadsCanBeCounted = false;
#else
inline constexpr bool OwnThreadsCanBeCounted = true;
#endif

// The app's own threads (named with ThreadNames), not those of the test framework or of Qt.
inline int CountProcessThreads() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind(vocarix::ThreadNames::Prefix, 0) == 0) {
            ++count;
        }
    }
    return count;
}

inline bool WaitReadable(int fileDescriptor, std::chrono::milliseconds timeout) {
    pollfd poll{fileDescriptor, POLLIN, 0};
    return ::poll(&poll, 1, static_cast<int>(timeout.count())) > 0;
}

// A port on 127.0.0.1 that was free a moment ago.
inline int FindFreeUdpPort() {
    asio::io_context ioContext;
    asio::ip::udp::socket socket(ioContext, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    return socket.local_endpoint().port();
}

// Settings of a test singer whose discovery uses two free ports of their own.
inline void UseTestSingerWithFreePorts(Settings& settings) {
    settings.ClientName = "Test Singer";
    settings.ClientId = "test-client-id";
    settings.UdpPortOnClient = FindFreeUdpPort();
    do {
        settings.UdpPortOnServer = FindFreeUdpPort();
    } while (settings.UdpPortOnServer == settings.UdpPortOnClient);
}

// The game's side of one message channel, driven by the test thread.
class FakeGameConnection {
public:
    explicit FakeGameConnection(asio::ip::tcp::socket socket) : socket(std::move(socket)) {}

    void SendRaw(const std::string& bytes) { asio::write(socket, asio::buffer(bytes)); }
    void SendLine(const std::string& text) { SendRaw(text + "\n"); }

    // The next line the app sent, or nothing when none came before the timeout or the app closed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (true) {
            if (auto line = lineSplitter.TakeLine()) {
                return line->Text;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !WaitReadable(socket.native_handle(), left)) {
                return std::nullopt;
            }
            char buffer[65536];
            asio::error_code error;
            const std::size_t length = socket.read_some(asio::buffer(buffer), error);
            if (error) {
                isClosedByApp = true;
                return std::nullopt;
            }
            lineSplitter.Append(std::string_view(buffer, length));
        }
    }

    // True when the app closes the connection before the timeout (lines before that are skipped).
    bool WaitClosedByApp(std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!isClosedByApp && std::chrono::steady_clock::now() < end) {
            ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
        }
        return isClosedByApp;
    }

    void Close() {
        asio::error_code ignored;
        socket.shutdown(asio::socket_base::shutdown_both, ignored);
        socket.close(ignored);
    }

private:
    asio::ip::tcp::socket socket;
    MessageLineSplitter lineSplitter;
    bool isClosedByApp = false;
};

// The game's message channel server on 127.0.0.1 and a free port.
class FakeGameServer {
public:
    FakeGameServer() : acceptor(ioContext, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}
    // A server on another loopback address (127.0.0.2, ...), a game on another computer.
    explicit FakeGameServer(const asio::ip::address& address)
        : acceptor(ioContext, asio::ip::tcp::endpoint(address, 0)) {}
    // A server whose connections take at most about this many bytes before the game reads them
    // (the receive buffer is set before listening, so accepted connections inherit it).
    explicit FakeGameServer(int receiveBufferSizeInBytes) : acceptor(ioContext) {
        acceptor.open(asio::ip::tcp::v4());
        acceptor.set_option(asio::socket_base::receive_buffer_size(receiveBufferSizeInBytes));
        acceptor.bind(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        acceptor.listen();
    }

    int GetPort() const { return acceptor.local_endpoint().port(); }
    asio::ip::tcp::endpoint GetEndPoint() const { return acceptor.local_endpoint(); }

    // The next connection of the app (the app's connect completes in the listen queue, so this is
    // called after it); nothing when none arrives in time.
    std::optional<FakeGameConnection> Accept(std::chrono::milliseconds timeout = 10s) {
        if (!WaitReadable(acceptor.native_handle(), timeout)) {
            return std::nullopt;
        }
        return FakeGameConnection(acceptor.accept());
    }

private:
    asio::io_context ioContext;
    asio::ip::tcp::acceptor acceptor;
};

// A message port that leaves every connect unanswered, like one whose SYNs are dropped: a listener
// whose queue is already full (three connects wait in it), on 127.0.0.1.
class UnansweringListener {
public:
    UnansweringListener() : acceptor(ioContext) {
        acceptor.open(asio::ip::tcp::v4());
        acceptor.bind(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        acceptor.listen(0);
        for (int i = 0; i < 3; ++i) {
            auto& socket = queued.emplace_back(ioContext);
            socket.open(asio::ip::tcp::v4());
            socket.non_blocking(true);
            // Not through asio, whose connect waits for the answer even on a non-blocking socket.
            const asio::ip::tcp::endpoint target = acceptor.local_endpoint();
            static_cast<void>(::connect(socket.native_handle(), target.data(), static_cast<socklen_t>(target.size())));
        }
    }
    asio::ip::tcp::endpoint GetEndPoint() const { return acceptor.local_endpoint(); }

private:
    asio::io_context ioContext;
    asio::ip::tcp::acceptor acceptor;
    std::deque<asio::ip::tcp::socket> queued;
};

// The game's UDP socket for connect requests, bound to every address at the given port.
class FakeGameDiscovery {
public:
    explicit FakeGameDiscovery(int udpPort)
        : socket(ioContext,
                 asio::ip::udp::endpoint(asio::ip::address_v4::any(), static_cast<unsigned short>(udpPort))) {}
    // A listener on one address that shares its port with others (the port's other listeners are
    // made the same way): a broadcast reaches only those on every address, a datagram sent to one
    // address only the listener on that address.
    FakeGameDiscovery(const asio::ip::address& address, int udpPort) : socket(ioContext) {
        socket.open(asio::ip::udp::v4());
        socket.set_option(asio::socket_base::reuse_address(true));
        socket.bind(asio::ip::udp::endpoint(address, static_cast<unsigned short>(udpPort)));
    }

    struct Datagram {
        std::string text;
        asio::ip::udp::endpoint sender;
    };

    std::optional<Datagram> Receive(std::chrono::milliseconds timeout = 10s) {
        if (!WaitReadable(socket.native_handle(), timeout)) {
            return std::nullopt;
        }
        char buffer[65536];
        Datagram datagram;
        const std::size_t length = socket.receive_from(asio::buffer(buffer), datagram.sender);
        datagram.text.assign(buffer, length);
        return datagram;
    }

    // Sends the text to the app's UDP socket on 127.0.0.1 (from this listener's address).
    void SendTo(const std::string& text, int appUdpPort) {
        socket.send_to(asio::buffer(text), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(),
                                                                   static_cast<unsigned short>(appUdpPort)));
    }

private:
    asio::io_context ioContext;
    asio::ip::udp::socket socket;
};

}  // namespace vocarix::networktest
