#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vocarix::gamesim {

// The stand-in game's events as a person at a terminal reads them: one plain line per event
// ("clientConnected  peer 127.0.0.1:40000"), the help as plain text, the sung notes by name.
// The app's still-alive checks (one every 1.5 s) and the echo of typed commands are left out
// unless verbose.
class SimEventTextFormat {
public:
    // The text for the event; nothing when the event is left out.
    static std::optional<std::string> Format(std::string_view eventName, const nlohmann::ordered_json& members,
                                             bool verbose);
};

}  // namespace vocarix::gamesim
