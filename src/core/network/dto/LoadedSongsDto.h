#pragma once

#include <vector>

#include "core/json/JsonSerializable.h"
#include "core/network/dto/SongDto.h"

namespace vocarix {

// The body of the game's song list response.
struct LoadedSongsDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(LoadedSongsDto, JsonSerializable)

    // True when the game has finished scanning its song folders, so the list is complete.
    bool IsSongScanFinished = false;
    int SongCount = 0;
    std::vector<SongDto> SongList;

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("IsSongScanFinished", self.IsSongScanFinished);
        visit("SongCount", self.SongCount);
        visit("SongList", self.SongList);
    }
};

}  // namespace vocarix
