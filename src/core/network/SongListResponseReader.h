#pragma once

#include <string_view>

#include "core/network/dto/LoadedSongsDto.h"

namespace vocarix {

// Reads the body of the game's song list response. The body comes from the network: anything but
// one JSON object of the song list with a song count is refused.
class SongListResponseReader {
public:
    // The song list of the body. Throws JsonException when the body is not JSON, not an object of
    // the song list (members of the wrong kind, "$type" of another record), or has no SongCount or
    // a negative one.
    static LoadedSongsDto Read(std::string_view body);
};

}  // namespace vocarix
