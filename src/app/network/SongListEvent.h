#pragma once

#include <memory>
#include <string>

#include "core/network/dto/LoadedSongsDto.h"

namespace vocarix {

// An outcome of a song list request, published by SongListRequestor on the main thread: exactly one
// member is set.
struct SongListEvent {
    // The translated error text of a failed request.
    std::string ErrorMessage;
    // The song list of a successful request.
    std::shared_ptr<const vocarix::LoadedSongsDto> LoadedSongsDto;
};

}  // namespace vocarix
