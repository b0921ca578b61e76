#pragma once

#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vocarix::gamesim {

// Prints what the stand-in game sees and does, one JSON object per line on stdout, so that tests
// can read it line by line: {"event":"received","peer":"127.0.0.1:40000","text":"..."}.
// Safe from any thread; every line is flushed at once.
class SimEventPrinter {
public:
    static void Print(std::string_view eventName, nlohmann::ordered_json members = nlohmann::ordered_json::object());

private:
    static std::mutex mutex;
};

}  // namespace vocarix::gamesim
