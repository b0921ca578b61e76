#pragma once

#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vocarix::gamesim {

// Prints what the stand-in game sees and does on stdout: by default one JSON object per line, so
// that tests can read it line by line ({"event":"received","peer":"127.0.0.1:40000","text":"..."});
// for a person at a terminal plain lines (SimEventTextFormat). Safe from any thread; every line is
// flushed at once.
class SimEventPrinter {
public:
    static void Print(std::string_view eventName, nlohmann::ordered_json members = nlohmann::ordered_json::object());

    // Plain lines instead of JSON; verbose also shows the app's still-alive checks and the commands.
    static void SetPlainText(bool plainText, bool verbose);

private:
    static std::mutex mutex;
    static bool plainText;
    static bool verbose;
};

}  // namespace vocarix::gamesim
