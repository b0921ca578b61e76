/*
 * Prepares a song list once and answers each search from the result. SetLoadedSongsDto sorts the
 * songs and stores their display and lower-case texts; Lines walks them in that order and filters,
 * so its result is sorted without further work.
 */
#include "app/scenes/main/SongListLines.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace vocarix {

namespace {

QCollator ArtistCollator() {
    // QLocale::c() would compare code points; the root collation is the locale-neutral linguistic one.
    return QCollator(QLocale(QLocale::English));
}

QString LowerInvariant(const std::string& text) {
    return QString::fromStdString(text).toLower();
}

}  // namespace

int SongListLines::CompareArtists(const QString& left, const QString& right) {
    static const QCollator collator = ArtistCollator();
    return collator.compare(left, right);
}

// Follows the same rule as the filter in Lines, but lowers the song's texts on each call. A change
// to the rule has to be made in both.
bool SongListLines::SongSearchMatches(const SongDto& songDto, const QString& searchText) {
    const QString search = searchText.toLower();
    return search.isEmpty() || LowerInvariant(songDto.Title).contains(search) ||
           LowerInvariant(songDto.Artist).contains(search);
}

void SongListLines::SetLoadedSongsDto(std::shared_ptr<const LoadedSongsDto> newLoadedSongsDto) {
    loadedSongsDto = std::move(newLoadedSongsDto);
    // Cleared before the null check, so that no songs of the former list remain when there is no
    // new one.
    songs.clear();
    if (!loadedSongsDto) {
        return;
    }
    const std::vector<SongDto>& songList = loadedSongsDto->SongList;
    const QCollator collator = ArtistCollator();
    // Each text is turned into a sort key once, which spares a full linguistic comparison of two
    // strings at every step of the sort.
    std::vector<QCollatorSortKey> artistKeys;
    std::vector<QCollatorSortKey> titleKeys;
    artistKeys.reserve(songList.size());
    titleKeys.reserve(songList.size());
    for (const SongDto& song : songList) {
        artistKeys.push_back(collator.sortKey(QString::fromStdString(song.Artist)));
        titleKeys.push_back(collator.sortKey(QString::fromStdString(song.Title)));
    }
    // Indices are sorted because the song list is const and both key vectors follow its order. The
    // songs B/x, A/z, A/y give the order 2, 1, 0; songs with equal keys stay in the order
    // received.
    std::vector<std::size_t> order(songList.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byArtist = artistKeys[a].compare(artistKeys[b]);
        return byArtist != 0 ? byArtist < 0 : titleKeys[a].compare(titleKeys[b]) < 0;
    });
    songs.reserve(songList.size());
    for (std::size_t index : order) {
        const SongDto& song = songList[index];
        songs.push_back(PreparedSong{QString::fromStdString(song.Artist + ArtistTitleSeparator + song.Title),
                                     LowerInvariant(song.Artist), LowerInvariant(song.Title)});
    }
}

QStringList SongListLines::Lines(const QString& searchText) const {
    // This line stands for a missing or empty list only. A search without a match returns no
    // lines, or just "..." during a scan.
    if (!loadedSongsDto || loadedSongsDto->SongList.empty()) {
        return {NoSongsFoundText};
    }
    const QString search = searchText.toLower();
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(songs.size()) + 1);
    for (const PreparedSong& song : songs) {
        // Title and artist are searched separately, so a text that spans the separator, such as
        // "abba - water", does not match through the displayed line.
        if (search.isEmpty() || song.lowerTitle.contains(search) || song.lowerArtist.contains(search)) {
            lines.append(song.line);
        }
    }
    if (!loadedSongsDto->IsSongScanFinished) {
        lines.append(ScanUnfinishedText);
    }
    return lines;
}

}  // namespace vocarix
