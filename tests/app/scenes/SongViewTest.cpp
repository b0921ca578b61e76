// The song view of the main screen against a real local HTTP server standing in for the game's.
#include <QLineEdit>
#include <QListView>
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "app/R/Messages.h"
#include "app/scenes/main/SongListControl.h"

using namespace vocarix;
using vocarix::test::MainScreenFixture;

namespace {

// Serves a replaceable body under the song list path and reads back the lines of the view. The
// request is answered outside the main thread, so a test has to run frames until the lines arrive.
class SongViewTest : public MainScreenFixture {
protected:
    // Takes effect from the next request on, since the handler reads the body when it answers. The
    // lock is needed because the server calls the handler on a thread of its own.
    void Serve(const std::string& body) {
        std::lock_guard lock(bodyMutex);
        this->body = body;
    }
    void SetUp() override {
        MainScreenFixture::SetUp();
        httpServer.Get(SongListPath, [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(bodyMutex);
            response.set_content(body, "application/json");
        });
    }

    QStringList Lines() const { return control->GetSongListControl().GetLines(); }
    // Compares the complete list after each frame, so passing states such as the loading line are
    // skipped.
    bool LinesAre(const QStringList& expected) {
        return FramesUntil([&] { return Lines() == expected; });
    }
    // Counts every request since the test began, so comparing it later also proves that a step
    // sent none.
    std::size_t RequestCount() const { return httpServer.RequestedPaths().size(); }

    std::mutex bodyMutex;
    std::string body;
};

// The songs are deliberately out of order and one title contains markup, so sorting and plain-text
// display can both be seen in the lines.
constexpr const char* ThreeSongs =
    R"({"IsSongScanFinished":true,"SongCount":3,"SongList":[)"
    R"({"Artist":"Zed","Title":"Last"},{"Artist":"abba","Title":"Waterloo"},{"Artist":"Ärzte","Title":"Männer <i>live</i>"}]})";

}  // namespace

TEST_F(SongViewTest, OpeningTheViewLoadsTheSongsSortedByArtistOnceTheListIsComplete) {
    Serve(ThreeSongs);
    LoadScreen();
    EXPECT_TRUE(Lines().isEmpty()) << "nothing before the view was opened";
    Publish(Connected());

    Click("showSongViewButton");
    // No frame has run since the click, so the loading line must be set by the click itself.
    EXPECT_EQ(Lines(), QStringList{"Loading song list..."});
    ASSERT_TRUE(LinesAre({"abba - Waterloo", "Ärzte - Männer <i>live</i>", "Zed - Last"}));
    EXPECT_EQ(httpServer.RequestedPaths(), std::vector<std::string>{"/api/rest/songs"});

    // Opened again after a complete list: no request, the full list again with an empty search.
    auto& search = Element<QLineEdit>("songSearchTextField");
    QTest::keyClicks(&search, "zed");
    // Leaves a filter behind, so that the reopened view has something to clear.
    ASSERT_EQ(Lines(), QStringList{"Zed - Last"});
    Click("showMicViewButton");
    Click("showSongViewButton");
    EXPECT_EQ(search.text(), "");
    EXPECT_EQ(Lines().size(), 3);
    Frame();
    EXPECT_EQ(RequestCount(), 1u);
}

TEST_F(SongViewTest, TheSearchFiltersWhileTypingAndTheHintShowsOnlyForAnEmptyField) {
    Serve(ThreeSongs);
    LoadScreen();
    Publish(Connected());
    Click("showSongViewButton");
    ASSERT_TRUE(FramesUntil([&] { return Lines().size() == 3; }));
    auto& search = Element<QLineEdit>("songSearchTextField");
    EXPECT_TRUE(Seen("songSearchHint"));
    EXPECT_EQ(Text("songSearchHint"),
              TranslationManager::GetTranslation(R::Messages::songSelectScene_searchTextFieldHint, "properties",
                                                 "Artist, Title"));

    // "W" occurs in Waterloo alone, in neither the other titles nor the artists.
    QTest::keyClicks(&search, "W");
    EXPECT_FALSE(Seen("songSearchHint"));
    EXPECT_EQ(Lines(), QStringList{"abba - Waterloo"});
    QTest::keyClicks(&search, "a");
    EXPECT_EQ(Lines(), QStringList{"abba - Waterloo"});
    search.clear();
    search.insert("ärz");  // QTest types ASCII only
    EXPECT_EQ(Lines(), QStringList{"Ärzte - Männer <i>live</i>"}) << "by artist, ignoring case";
    // The field now reads "ärztex", which goes past the end of "Ärzte" and matches no song.
    QTest::keyClicks(&search, "tex");
    EXPECT_TRUE(Lines().isEmpty()) << "a search that matches nothing shows nothing";
    search.clear();
    EXPECT_TRUE(Seen("songSearchHint"));
    EXPECT_EQ(Lines().size(), 3);
    EXPECT_EQ(RequestCount(), 1u) << "typing asks the game for nothing";
}

TEST_F(SongViewTest, ErrorsAnUnfinishedScanAndAnEmptyLibraryHaveTheirLines) {
    LoadScreen();
    // Not connected yet: the requestor says so at once.
    Click("showSongViewButton");
    // Checked without running a frame. This opening sends no request, as the count at the end of
    // the test shows.
    EXPECT_EQ(Lines(),
              QStringList{QString::fromStdString(Translation(R::Messages::companionApp_songList_error_notConnected))});

    Serve(
        R"({"IsSongScanFinished":false,"SongCount":2,"SongList":[{"Artist":"B","Title":"2"},{"Artist":"A","Title":"1"}]})");
    Publish(Connected());
    Click("showSongViewButton");
    ASSERT_TRUE(LinesAre({"A - 1", "B - 2", "..."}));

    // Still incomplete: the next opening asks again.
    Serve("this is no song list");
    // The view is already open, and clicking its button again counts as a new opening. The body is
    // not JSON, which gives the general error instead of the old lines.
    Click("showSongViewButton");
    ASSERT_TRUE(LinesAre({QString::fromStdString(Translation(R::Messages::companionApp_songList_error_general))}));
    // The last list is kept: a search shows it.
    QTest::keyClicks(&Element<QLineEdit>("songSearchTextField"), "a");
    // Only "A - 1" matches. The "..." stays because the kept list came from an unfinished scan.
    EXPECT_EQ(Lines(), (QStringList{"A - 1", "..."}));

    Serve(R"({"IsSongScanFinished":true,"SongCount":0,"SongList":[]})");
    Click("showSongViewButton");
    ASSERT_TRUE(LinesAre({"No songs found"}));
    // One request each for the unfinished list, the unreadable answer and the empty library.
    EXPECT_EQ(RequestCount(), 3u);
}

// Markup in a title has to reach the screen as typed characters, not as formatting.
TEST_F(SongViewTest, SongTextsAreShownAsPlainText) {
    Serve(ThreeSongs);
    LoadScreen();
    Publish(Connected());
    Click("showSongViewButton");
    ASSERT_TRUE(FramesUntil([&] { return Lines().size() == 3; }));
    auto& view = Element<QListView>("songListView");
    // The rows hold the song's own text, which a list view draws as it is.
    EXPECT_EQ(view.model()->data(view.model()->index(1, 0)).toString(), "Ärzte - Männer <i>live</i>");
    // Qt returns -1 here when the view has no model, so a positive height shows that the row can
    // be laid out.
    EXPECT_GT(view.sizeHintForRow(0), 0);
}
