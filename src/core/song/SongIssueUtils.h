#pragma once

#include "core/song/SongIssue.h"
#include "core/util/FloatColor.h"

namespace vocarix {

class SongIssueUtils {
public:
    // Red for an error, yellow for a warning.
    static FloatColor GetColorForIssue(const SongIssue& issue);
};

}  // namespace vocarix
