#pragma once

#include <string>

namespace vocarix::gamesim {

// The song list the simulator serves, as a LoadedSongsDto text.
class SongListSource {
public:
    // A few made-up songs.
    static std::string BuiltInSongListJson(bool isSongScanFinished);
    // songCount made-up songs (GeneratedSongList).
    static std::string GeneratedSongListJson(int songCount, bool isSongScanFinished);
    // A LoadedSongsDto JSON file (served as it is after a check that it reads), or a text file with
    // one "Artist - Title" per line. Throws with a message naming the file when it cannot be read.
    static std::string LoadSongListJson(const std::string& path, bool isSongScanFinished);
};

}  // namespace vocarix::gamesim
