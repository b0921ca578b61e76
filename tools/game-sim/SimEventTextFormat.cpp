/*
 * Turns an event into text for a person, or into no value when it should stay hidden. Format tries
 * its cases from top to bottom and the first match returns, so the order counts: the still-alive
 * filter and the pitch messages must come before the general case for received lines. What is left
 * becomes the event name followed by its members.
 */
#include "SimEventTextFormat.h"

#include <algorithm>

#include "core/audio/MidiUtils.h"

namespace vocarix::gamesim {

namespace {

std::string ValueText(const nlohmann::ordered_json& value) {
    // Strings are taken as they are, because dump would add quotes and escapes.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string MembersText(const nlohmann::ordered_json& members, std::initializer_list<std::string_view> leftOut = {}) {
    std::string text;
    for (const auto& [key, value] : members.items()) {
        if (std::find(leftOut.begin(), leftOut.end(), key) != leftOut.end()) {
            continue;
        }
        text += "  " + key + " " + ValueText(value);
    }
    return text;
}

// "beat 12 A4, beat 13 -" for the beats of a pitch message.
std::string BeatsText(const nlohmann::ordered_json& beats) {
    std::string text;
    for (const auto& beat : beats) {
        // The shape is checked before the values are read, so an odd entry is skipped instead of
        // making get throw.
        if (!beat.is_array() || beat.size() != 2 || !beat[0].is_number_integer() || !beat[1].is_number_integer()) {
            continue;
        }
        const int midiNote = beat[1].get<int>();
        // A note outside the range, such as -1, is shown as "-" and does not reach
        // GetAbsoluteName.
        const bool isNote = midiNote >= 0 && midiNote <= MidiUtils::MaxMidiNote;
        text += (text.empty() ? "" : ", ") + std::string("beat ") + std::to_string(beat[0].get<int>()) + " " +
                (isNote ? MidiUtils::GetAbsoluteName(midiNote) : "-");
    }
    return text.empty() ? "no beats" : text;
}

}  // namespace

std::optional<std::string> SimEventTextFormat::Format(std::string_view eventName, const nlohmann::ordered_json& members,
                                                      bool verbose) {
    const std::string name(eventName);
    if (name == "help" && members.contains("text")) {
        return ValueText(members["text"]);
    }
    if (name == "command" && !verbose) {
        return std::nullopt;
    }
    // A missing type gives null and an unnamed one a number; neither equals the string, so such
    // lines are still shown.
    if (name == "received" && members.value("messageType", nlohmann::ordered_json()) == "StillAliveCheck" && !verbose) {
        return std::nullopt;
    }
    if (name == "received" && members.contains("beatPitchEvents")) {
        return "received  peer " + ValueText(members.value("peer", nlohmann::ordered_json(""))) + "  " +
               BeatsText(members["beatPitchEvents"]) +
               (verbose ? "  text " + ValueText(members.value("text", nlohmann::ordered_json(""))) : "");
    }
    // Leaves out two members that say little to a person; verbose output falls through and shows
    // them all.
    if (name == "received" && !verbose) {
        return name + MembersText(members, {"isMessage", "$type"});
    }
    return name + MembersText(members);
}

}  // namespace vocarix::gamesim
