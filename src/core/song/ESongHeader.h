/*
 * Gives each header tag a fixed number, from 0 to 27 without gaps. ChorvexSongFileWriter spells
 * its keys as text, so a tag added here does not reach the written header.
 */
#pragma once

namespace vocarix {

// The header tags of the song text format.
enum class ESongHeader {
    Title = 0,
    Artist = 1,
    Mp3 = 2,
    Bpm = 3,
    Gap = 4,
    Cover = 5,
    Background = 6,
    Video = 7,
    Videogap = 8,
    Genre = 9,
    Edition = 10,
    Creator = 11,
    Language = 12,
    Year = 13,
    Start = 14,
    End = 15,
    Resolution = 16,
    Notesgap = 17,
    Relative = 18,
    Encoding = 19,
    Previewstart = 20,
    Medleystartbeat = 21,
    Medleyendbeat = 22,
    Calcmedley = 23,
    Duetsingerp1DuetsingerP2 = 24,
    P1 = 25,
    P2 = 26,
    UnsupportedTag = 27,
};

}  // namespace vocarix
