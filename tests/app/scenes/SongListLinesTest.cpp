/*
 * Checks how a loaded song list becomes the text lines of the song view: their order, the search
 * filter, and the lines for an empty list or a running scan. Songs builds the data a server would
 * send, and LinesOf passes it through a fresh SongListLines, so no state carries over between
 * checks. No screen, network or frame is involved.
 */
#include "app/scenes/main/SongListLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vocarix;

namespace {

// The count is derived from the list, so the two always agree. The scan counts as finished unless
// a test says otherwise.
std::shared_ptr<const LoadedSongsDto> Songs(std::vector<std::pair<std::string, std::string>> artistsAndTitles,
                                            bool isSongScanFinished = true) {
    auto dto = std::make_shared<LoadedSongsDto>();
    dto->IsSongScanFinished = isSongScanFinished;
    for (auto& [artist, title] : artistsAndTitles) {
        SongDto song;
        song.Artist = artist;
        song.Title = title;
        dto->SongList.push_back(song);
    }
    dto->SongCount = static_cast<int>(dto->SongList.size());
    return dto;
}

QStringList LinesOf(std::shared_ptr<const LoadedSongsDto> dto, const QString& search = {}) {
    SongListLines lines;
    lines.SetLoadedSongsDto(std::move(dto));
    return lines.Lines(search);
}

}  // namespace

TEST(SongListLinesTest, SortsByArtistThenTitleLinguisticallyNotByCharacterCode) {
    // By character code "Dancing Queen" would come before "chiquitita", and Ärzte and Émile would
    // come after Zed. Here case does not separate names, Ä sorts among the A names, and Émile
    // directly follows Emil. An empty artist comes first and keeps the separator in its line.
    const QStringList lines = LinesOf(Songs({{"Zed", "Last"},
                                             {"abba", "First"},
                                             {"Émile", "Accent"},
                                             {"", "No artist"},
                                             {"eagle", "Lower"},
                                             {"Emil", "Plain"},
                                             {"Ärzte", "Umlaut"},
                                             {"abba", "Waterloo"},
                                             {"abba", "Dancing Queen"},
                                             {"abba", "chiquitita"}}));
    EXPECT_EQ(lines, (QStringList{" - No artist", "abba - chiquitita", "abba - Dancing Queen", "abba - First",
                                  "abba - Waterloo", "Ärzte - Umlaut", "eagle - Lower", "Emil - Plain",
                                  "Émile - Accent", "Zed - Last"}));
    EXPECT_LT(SongListLines::CompareArtists("abba", "Zed"), 0);
}

TEST(SongListLinesTest, TheSearchMatchesTitleOrArtistIgnoringCase) {
    const auto dto = Songs(
        {{"Queen", "Bohemian Rhapsody"}, {"Rhapsody Band", "Other"}, {"Abba", "Waterloo"}, {"ÄRZTE", "Männer"}}, true);
    struct Row {
        QString search;
        QStringList expected;
    };
    // Title and artist are searched separately, not the finished line: " - " occurs in every line
    // but finds nothing. Upper and lower case are also equal beyond ASCII, so "MÄNN" finds
    // "Männer".
    const std::vector<Row> rows = {
        {"", {"Abba - Waterloo", "ÄRZTE - Männer", "Queen - Bohemian Rhapsody", "Rhapsody Band - Other"}},
        {"rhapsody", {"Queen - Bohemian Rhapsody", "Rhapsody Band - Other"}},
        {"RHAP", {"Queen - Bohemian Rhapsody", "Rhapsody Band - Other"}},
        {"ärz", {"ÄRZTE - Männer"}},
        {"MÄNN", {"ÄRZTE - Männer"}},
        {"loo", {"Abba - Waterloo"}},
        {" - ", {}},
        {"nothing like it", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LinesOf(dto, row.search), row.expected) << row.search.toStdString();
    }
    // The artist is left empty, so the match has to come from the title. An empty search matches
    // any song.
    SongDto song;
    song.Title = "Up";
    EXPECT_TRUE(SongListLines::SongSearchMatches(song, "UP"));
    EXPECT_FALSE(SongListLines::SongSearchMatches(song, "down"));
    EXPECT_TRUE(SongListLines::SongSearchMatches(song, ""));
}

TEST(SongListLinesTest, NoSongsAndAnUnfinishedScanHaveTheirOwnLines) {
    // No data at all and an empty list read the same, and an unfinished scan without songs adds no
    // "..." line.
    EXPECT_EQ(LinesOf(nullptr), QStringList{"No songs found"});
    EXPECT_EQ(LinesOf(Songs({}, true)), QStringList{"No songs found"});
    EXPECT_EQ(LinesOf(Songs({}, false)), QStringList{"No songs found"});
    EXPECT_EQ(LinesOf(Songs({{"B", "2"}, {"A", "1"}}, false)), (QStringList{"A - 1", "B - 2", "..."}));
    // A search that matches nothing leaves only the line of the running scan.
    EXPECT_EQ(LinesOf(Songs({{"B", "2"}}, false), "zzz"), QStringList{"..."});
    // "No songs found" is for an empty library. When songs exist but the search excludes them all,
    // a finished list gives no lines.
    EXPECT_EQ(LinesOf(Songs({{"B", "2"}}, true), "zzz"), QStringList{});
}
