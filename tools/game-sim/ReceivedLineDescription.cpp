/*
 * Reads one line up to three times: as plain JSON for its "$type", as the general message record
 * for its type and, for pitch messages, as the record with the beats. A std::exception from any of
 * these steps becomes an "error" member, so a malformed line still yields an object to print.
 */
#include "ReceivedLineDescription.h"

#include "core/json/JsonConverter.h"
#include "core/network/dto/BeatPitchEventsDto.h"
#include "core/network/dto/CompanionAppMessageDto.h"
#include "core/util/EnumNames.h"

namespace vocarix::gamesim {

nlohmann::ordered_json ReceivedLineDescription::Describe(const std::string& line) {
    nlohmann::ordered_json description = nlohmann::ordered_json::object();
    try {
        const JsonValue root = JsonReader::Parse(line);
        if (root.is_object() && root.contains("$type") && root["$type"].is_string()) {
            description["$type"] = root["$type"].get<std::string>();
        }
        const auto message = JsonConverter::FromJson<CompanionAppMessageDto>(line);
        const std::optional<std::string_view> typeName = GetEnumName(message.MessageType);
        description["isMessage"] = true;
        if (typeName.has_value()) {
            description["messageType"] = std::string(*typeName);
        } else {
            // A type value without a name is given as its number, so readers of "messageType" must
            // expect a string or an integer.
            description["messageType"] = static_cast<int>(message.MessageType);
        }
        if (message.MessageType == CompanionAppMessageType::BeatPitchEvents) {
            const auto beatPitchEventsDto = JsonConverter::FromJson<BeatPitchEventsDto>(line);
            nlohmann::ordered_json beats = nlohmann::ordered_json::array();
            for (const BeatPitchEventDto& beatPitchEvent : beatPitchEventsDto.BeatPitchEvents) {
                beats.push_back({beatPitchEvent.Beat, beatPitchEvent.MidiNote});
            }
            description["beatPitchEvents"] = beats;
        }
    } catch (const std::exception& exception) {
        // Replaces the true set above if reading the beats fails; "$type" and "messageType" stay
        // if they were already read.
        description["isMessage"] = false;
        description["error"] = exception.what();
    }
    return description;
}

}  // namespace vocarix::gamesim
