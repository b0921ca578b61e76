/*
 * Parses a song list body in two stages: the JSON tree is checked for its shape first, then its
 * members are read into a LoadedSongsDto and the count is checked.
 */
#include "core/network/SongListResponseReader.h"

#include "core/json/JsonConverter.h"

namespace vocarix {

LoadedSongsDto SongListResponseReader::Read(std::string_view body) {
    const JsonValue root = JsonReader::Parse(body);
    if (!root.is_object()) {
        throw JsonException("The song list is not a JSON object but " + JsonReader::Describe(root));
    }
    // Checked on the tree, which still shows whether the member was present.
    if (!root.contains("SongCount")) {
        throw JsonException("The song list has no SongCount");
    }
    LoadedSongsDto loadedSongsDto;
    ReadJsonValue(root, loadedSongsDto, JsonPath());
    if (loadedSongsDto.SongCount < 0) {
        throw JsonException("The song list has a negative SongCount: " + std::to_string(loadedSongsDto.SongCount));
    }
    return loadedSongsDto;
}

}  // namespace vocarix
