#pragma once

#include <memory>
#include <vector>

#include "core/song/SongIssue.h"

namespace vocarix {

class SongMeta;

// Checks the notes and sentences of a song: overlapping sentences and notes (errors), pitches
// outside C2 to C6 and notes without lyrics (warnings).
class SongMetaAnalyzer {
public:
    // At most maxSongIssueCountPerMessage issues per message (0 or less: none), grouped by message in
    // the order the messages first appear. Loading the voices may fail; that error reaches the caller.
    static std::vector<SongIssue> AnalyzeIssues(const std::shared_ptr<SongMeta>& songMeta,
                                                int maxSongIssueCountPerMessage);
};

}  // namespace vocarix
