#pragma once

#include <string>

#include "core/json/JsonSerializable.h"

namespace vocarix {

// One song of the game's song list.
struct SongDto : JsonSerializable {
    VOCARIX_JSON_SERIALIZABLE(SongDto, JsonSerializable)

    std::string Artist;
    std::string Title;
    // The game's identifier of the song file; not used by the app.
    std::string Hash;

    template <class Self, class Visitor>
    static void VisitJsonMembers(Self& self, Visitor& visit) {
        visit("Artist", self.Artist);
        visit("Title", self.Title);
        visit("Hash", self.Hash);
    }
};

}  // namespace vocarix
