#pragma once

#include "core/network/dto/CompanionAppMessageDto.h"

namespace vocarix {

// Where the game is in the song that plays, with the song's tempo and gap; sent by the game.
struct PositionInSongDto : CompanionAppMessageDto {
    VOCARIX_JSON_SERIALIZABLE(PositionInSongDto, CompanionAppMessageDto)

    float SongBpm = 0;
    // Milliseconds from the start of the song's audio to beat 0.
    float SongGap = 0;
    double PositionInSongInMillis = 0;

    PositionInSongDto() : CompanionAppMessageDto(CompanionAppMessageType::PositionInSong) {}
    PositionInSongDto(float songBpm, float songGap, double positionInSongInMillis) : PositionInSongDto() {
        SongBpm = songBpm;
        SongGap = songGap;
        PositionInSongInMillis = positionInSongInMillis;
    }

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("SongBpm", self.SongBpm);
        visit("SongGap", self.SongGap);
        visit("PositionInSongInMillis", self.PositionInSongInMillis);
        CompanionAppMessageDto::VisitJsonMembers(self, visit);
    }
};

}  // namespace vocarix
