#pragma once

#include <nlohmann/json.hpp>

namespace vocarix {
class SongMeta;
}

namespace vocarix::songstool {

// A song as JSON: header values, singer names, unknown header entries, and the voices with their
// sentences and notes (sorted by beat).
class SongJson {
public:
    static nlohmann::ordered_json ToJson(SongMeta& song);
};

}  // namespace vocarix::songstool
