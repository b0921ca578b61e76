#pragma once

#include <string_view>

#include "core/network/CompanionAppMessageReadResult.h"

namespace vocarix {

// Tells apart the lines the game sends on the message channel: trims the line, drops empty lines,
// rejects what is not a JSON object, reads the line as CompanionAppMessageDto and, by its
// MessageType (a name or a number), reads it again as the record of that type. Still-alive checks
// are accepted and dropped; BeatPitchEvents (which only the app sends) and numbers without a
// member are unknown messages. Never throws.
class CompanionAppMessageReader {
public:
    static CompanionAppMessageReadResult ReadLine(std::string_view line);
};

}  // namespace vocarix
