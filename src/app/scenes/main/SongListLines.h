#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/network/dto/LoadedSongsDto.h"

namespace vocarix {

// The lines of the song view for the game's song list and a search text: one line per matching
// song ("Artist - Title"), sorted by artist and within one artist by title, both in a linguistic
// order, then "..." while the game still scans its songs; "No songs found" when the game sent no
// songs at all. The order and the lower-case texts the search needs are prepared once per song
// list, so every keystroke only filters.
class SongListLines {
public:
    static constexpr const char* LoadingSongListText = "Loading song list...";
    static constexpr const char* NoSongsFoundText = "No songs found";
    static constexpr const char* ArtistTitleSeparator = " - ";
    static constexpr const char* ScanUnfinishedText = "...";

    // Prepares the lines of this song list (or of none).
    void SetLoadedSongsDto(std::shared_ptr<const LoadedSongsDto> loadedSongsDto);
    const std::shared_ptr<const LoadedSongsDto>& GetLoadedSongsDto() const { return loadedSongsDto; }

    // The lines for the search text.
    QStringList Lines(const QString& searchText) const;

    // True when the search text is empty, or the song's title or artist contains it, ignoring case.
    static bool SongSearchMatches(const SongDto& songDto, const QString& searchText);

    // Compares artists as the invariant culture's linguistic comparison does: ICU's root collation
    // (which English uses unchanged), so "abba" comes before "Zed" and "Émile" next to "Emil".
    static int CompareArtists(const QString& left, const QString& right);

private:
    struct PreparedSong {
        QString line;
        QString lowerArtist;
        QString lowerTitle;
    };

    std::shared_ptr<const LoadedSongsDto> loadedSongsDto;
    // In artist order.
    std::vector<PreparedSong> songs;
};

}  // namespace vocarix
