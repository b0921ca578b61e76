#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vocarix::gamesim {

// What a line from the app holds, read with the app's own message records: whether it is a
// message ("isMessage"), its "messageType" and "$type", and for pitch messages the beats and notes
// ("beatPitchEvents": [[beat, midiNote], ...]); "error" when it cannot be read.
class ReceivedLineDescription {
public:
    static nlohmann::ordered_json Describe(const std::string& line);
};

}  // namespace vocarix::gamesim
