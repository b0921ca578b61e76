/*
 * Makes up songs by drawing words from three fixed lists with a small number generator that starts
 * from a constant seed. Generate creates a new generator for each call, so calls do not influence
 * one another and a longer list begins with the songs of a shorter one. Each song takes between
 * five and nine draws from that one sequence, so an added or removed draw changes the songs after
 * it too.
 */
#include "GeneratedSongList.h"

#include <array>
#include <cstdint>

namespace vocarix::gamesim {

namespace {

// The sizes must match the number of words: too large a size would fill the end with null
// pointers, which Pick could hand to std::string.
constexpr std::array<const char*, 24> FirstWords = {"The",    "Electric", "Silver", "Velvet",   "Neon",   "Midnight",
                                                    "Golden", "Crystal",  "Wild",   "Lonely",   "Black",  "Echo",
                                                    "Über",   "Rosé",     "Señor",  "Ångström", "little", "dj",
                                                    "Königs", "Café",     "Zürich", "Émile's",  "Purple", "Atomic"};
constexpr std::array<const char*, 24> SecondWords = {
    "Lions",     "Pilots",     "Hearts",    "Ravens", "Machines", "Sisters", "Brothers", "Echoes",
    "Rebels",    "Dreamers",   "Strangers", "Tigers", "Wölfe",    "Sterne",  "Garçons",  "Niños",
    "Orchestra", "Collective", "Quartet",   "Choir",  "Band",     "Trio",    "Kids",     "Boys"};
constexpr std::array<const char*, 32> TitleWords = {
    "Love",   "Night",  "Fire",    "Rain",    "Heart",   "Summer",  "Dance", "Forever", "Tonight", "Dream",   "Light",
    "Shadow", "Ocean",  "Road",    "Home",    "Stars",   "Liebe",   "Nacht", "Sommer",  "Herz",    "Corazón", "Été",
    "Amour",  "Morgen", "Running", "Falling", "Burning", "Waiting", "Blue",  "Gold",    "Wild",    "Young"};

// A small deterministic generator (64-bit LCG): the same list for the same count everywhere.
class Random {
public:
    std::uint32_t Next() {
        // Unsigned arithmetic wraps at 2^64, which serves as the generator's modulus.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper 31 bits are
        // used.
        return static_cast<std::uint32_t>(state >> 33);
    }
    template <std::size_t N>
    const char* Pick(const std::array<const char*, N>& words) {
        return words[Next() % N];
    }

private:
    std::uint64_t state = 20240607;
};

}  // namespace

std::vector<SongDto> GeneratedSongList::Generate(int songCount) {
    Random random;
    std::vector<SongDto> songs;
    // A negative count would become a huge size here; with 0 reserved and the loop not entered,
    // the result is an empty list.
    songs.reserve(static_cast<std::size_t>(songCount > 0 ? songCount : 0));
    for (int i = 0; i < songCount; ++i) {
        SongDto song;
        song.Artist = std::string(random.Pick(FirstWords)) + " " + random.Pick(SecondWords);
        const int titleWordCount = 1 + static_cast<int>(random.Next() % 4);
        for (int word = 0; word < titleWordCount; ++word) {
            song.Title += (word == 0 ? "" : " ") + std::string(random.Pick(TitleWords));
        }
        if (random.Next() % 5 == 0) {
            song.Title += " (Part " + std::to_string(1 + random.Next() % 9) + ")";
        }
        // The position from 1 keeps songs apart even when artist and title happen to repeat.
        song.Hash = std::to_string(i + 1);
        songs.push_back(std::move(song));
    }
    return songs;
}

}  // namespace vocarix::gamesim
