#pragma once

#include <string_view>

#include "core/util/EnumNames.h"

namespace vocarix {

// The messages of the TCP channel between the app and the game; written by name on the wire.
enum class CompanionAppMessageType {
    StillAliveCheck = 0,
    BeatPitchEvents = 1,
    PositionInSong = 2,
    StopRecording = 3,
    StartRecording = 4,
    MicProfile = 5,
};

template <>
struct EnumNames<CompanionAppMessageType> {
    static constexpr std::string_view TypeName = "CompanionAppMessageType";
    static constexpr EnumNameEntry<CompanionAppMessageType> Entries[] = {
        {CompanionAppMessageType::StillAliveCheck, "StillAliveCheck"},
        {CompanionAppMessageType::BeatPitchEvents, "BeatPitchEvents"},
        {CompanionAppMessageType::PositionInSong, "PositionInSong"},
        {CompanionAppMessageType::StopRecording, "StopRecording"},
        {CompanionAppMessageType::StartRecording, "StartRecording"},
        {CompanionAppMessageType::MicProfile, "MicProfile"},
    };
};

}  // namespace vocarix
