#pragma once

namespace vocarix {

// The song properties that can be edited.
enum class ESongProperty {
    Artist = 0,
    Title = 1,
    Bpm = 2,
    Mp3 = 3,
    Background = 4,
    Cover = 5,
    Video = 6,
    Edition = 7,
    Genre = 8,
    Language = 9,
    Year = 10,
    Gap = 11,
    VideoGap = 12,
    PreviewStart = 13,
    PreviewEnd = 14,
    Other = 15,
};

}  // namespace vocarix
