#pragma once

namespace vocarix {

// The kind of a note of a song.
enum class ENoteType { Normal = 0, Golden = 1, Freestyle = 2, Rap = 3, RapGolden = 4 };

}  // namespace vocarix
