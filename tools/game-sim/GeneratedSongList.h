#pragma once

#include <string>
#include <vector>

#include "core/network/dto/SongDto.h"

namespace vocarix::gamesim {

// A made-up song library of any size for trying the song view with many songs: artists and titles
// from word lists, with accents, umlauts and artists written in lower case, the same for the same
// count on every run.
class GeneratedSongList {
public:
    static std::vector<SongDto> Generate(int songCount);
};

}  // namespace vocarix::gamesim
