/*
 * Produces the song list as JSON text from one of three sources: fixed songs, generated songs or a
 * file. Each source that starts from songs fills a vector of SongDto and passes it through ToJson,
 * which adds the count and the scan flag. A file that already holds JSON skips that step and is
 * returned as read.
 */
#include "SongListSource.h"

#include "GeneratedSongList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/json/JsonConverter.h"
#include "core/network/dto/LoadedSongsDto.h"

namespace vocarix::gamesim {

namespace {

std::string ToJson(std::vector<SongDto> songs, bool isSongScanFinished) {
    LoadedSongsDto loadedSongsDto;
    loadedSongsDto.IsSongScanFinished = isSongScanFinished;
    // The count must be taken before the next line moves the vector away.
    loadedSongsDto.SongCount = static_cast<int>(songs.size());
    loadedSongsDto.SongList = std::move(songs);
    return JsonConverter::ToJson(loadedSongsDto);
}

SongDto MakeSong(std::string artist, std::string title, std::string hash) {
    SongDto song;
    song.Artist = std::move(artist);
    song.Title = std::move(title);
    song.Hash = std::move(hash);
    return song;
}

// Strips blanks, tabs and line ends from both ends; text made up only of these gives an empty
// string.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string SongListSource::BuiltInSongListJson(bool isSongScanFinished) {
    return ToJson(
        {MakeSong("The Placeholders", "Sample Song", "0001"), MakeSong("Vocarix Demo Band", "First Light", "0002"),
         MakeSong("Loopback Choir", "127 Reasons", "0003"), MakeSong("Ünïcödé Singers", "Grüße aus der Ferne", "0004")},
        isSongScanFinished);
}

std::string SongListSource::GeneratedSongListJson(int songCount, bool isSongScanFinished) {
    return ToJson(GeneratedSongList::Generate(songCount), isSongScanFinished);
}

std::string SongListSource::LoadSongListJson(const std::string& path, bool isSongScanFinished) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("Cannot open the song list file " + path);
    }
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();
    // The first character that is not white space decides the format: "{" means JSON, anything
    // else means lines of text.
    if (Trim(text).starts_with("{")) {
        try {
            // Parsed only to see whether it throws; the result is dropped. The original text goes
            // out, so the scan flag in the file counts here and the isSongScanFinished argument
            // has no effect.
            static_cast<void>(JsonConverter::FromJson<LoadedSongsDto>(text));
        } catch (const std::exception& exception) {
            throw std::runtime_error("The song list file " + path + " is not a song list: " + exception.what());
        }
        return text;
    }
    std::vector<SongDto> songs;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Trimming also removes the carriage return that files with Windows line ends leave after
        // getline.
        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        // The first separator splits the line, so "A - B - C" gives the artist "A" and the title
        // "B - C". A line without one becomes a title with an empty artist.
        const std::size_t separator = line.find(" - ");
        // Counts only lines that hold text, so blank lines leave no gaps. The number serves as the
        // hash, which keeps the hashes within one file distinct even when a song is listed twice.
        ++number;
        if (separator == std::string::npos) {
            songs.push_back(MakeSong("", line, std::to_string(number)));
        } else {
            songs.push_back(
                MakeSong(Trim(line.substr(0, separator)), Trim(line.substr(separator + 3)), std::to_string(number)));
        }
    }
    return ToJson(std::move(songs), isSongScanFinished);
}

}  // namespace vocarix::gamesim
