/*
 * Checks how a song's metadata object looks after its voices. A voice can be added by hand or come
 * from a loader callback, which runs when the voices or their names are first asked for. The voice
 * list and the table of voice names have to stay in step, and unknown header entries have to keep
 * their place in the list.
 */
#include "core/song/SongMeta.h"

#include "core/song/ArgumentMissingException.h"
#include "core/song/Voice.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vocarix;

TEST(SongMetaTest, DefaultsAndFullConstructor) {
    const SongMeta empty;
    EXPECT_EQ(empty.Bpm(), 0);
    EXPECT_EQ(empty.Year(), 0u);
    EXPECT_FALSE(empty.Encoding().has_value());
    EXPECT_FALSE(empty.FailedToLoadVoices());

    const SongMeta song("dir", "song.txt", "hash", "artist", 120, "song.mp3", "title", {{"P1", "Alice"}}, "UTF-8");
    EXPECT_EQ(song.Directory(), "dir");
    EXPECT_EQ(song.Filename(), "song.txt");
    EXPECT_EQ(song.SongHash(), "hash");
    EXPECT_EQ(song.Artist(), "artist");
    EXPECT_EQ(song.Bpm(), 120);
    EXPECT_EQ(song.Mp3(), "song.mp3");
    EXPECT_EQ(song.Title(), "title");
    EXPECT_EQ(song.Encoding(), "UTF-8");
    EXPECT_EQ(song.Gap(), 0);
    EXPECT_EQ(song.Start(), 0);
    EXPECT_FALSE(song.Relative());

    // A try block is used here because the test also reads which argument the exception blames.
    // Without an encoding the full constructor must throw, and reaching ADD_FAILURE means it did
    // not.
    try {
        SongMeta missing("dir", "song.txt", "hash", "artist", 120, "song.mp3", "title", {}, std::nullopt);
        ADD_FAILURE();
    } catch (const ArgumentMissingException& error) {
        EXPECT_EQ(error.ParameterName(), "encoding");
    }
}

TEST(SongMetaTest, AddAndRemoveVoicesKeepTheVoiceNameTable) {
    SongMeta song;
    auto solo = std::make_shared<Voice>();
    auto p2 = std::make_shared<Voice>("P2");
    song.AddVoice(solo);
    song.AddVoice(p2);
    // Adding the same object twice changes nothing and does not throw, so the size stays 2. A
    // different object named "P2" is refused further down.
    song.AddVoice(p2);
    EXPECT_EQ(song.GetVoices().size(), 2u);
    EXPECT_EQ(song.VoiceNames(), (SongMeta::VoiceNameTable{{"", ""}, {"P2", "P2"}}));
    // The solo voice is stored under "" but is also found as "P1", while an unknown name gives a
    // null pointer.
    EXPECT_EQ(song.GetVoice("P1"), solo);
    EXPECT_EQ(song.GetVoice("P2"), p2);
    EXPECT_EQ(song.GetVoice("P3"), nullptr);

    // A second voice of the same name is appended, then the table refuses it.
    auto secondP2 = std::make_shared<Voice>("P2");
    EXPECT_THROW(song.AddVoice(secondP2), std::invalid_argument);
    EXPECT_EQ(song.GetVoices().size(), 3u);

    song.RemoveVoice(p2);
    EXPECT_EQ(song.VoiceNames(), (SongMeta::VoiceNameTable{{"", ""}}));
}

TEST(SongMetaTest, VoiceNamesAreFilledFromTheVoicesWhenEmpty) {
    SongMeta song;
    song.SetVoicesLoader(
        [](const SongMeta&) { return std::vector<std::shared_ptr<Voice>>{std::make_shared<Voice>("P1")}; });
    // No voice was added by hand, so asking for the names has to run the loader.
    EXPECT_EQ(song.VoiceNames(), (SongMeta::VoiceNameTable{{"P1", "P1"}}));
}

TEST(SongMetaTest, VoicesAreLoadedOnFirstUseAndAFailedLoadIsNotRetried) {
    SongMeta song;
    // Both songs below share this counter: the failed load makes it 1, the successful one 2.
    int loads = 0;
    song.SetVoicesLoader([&](const SongMeta&) -> std::vector<std::shared_ptr<Voice>> {
        ++loads;
        throw std::runtime_error("unreadable");
    });
    EXPECT_THROW(song.GetVoices(), std::runtime_error);
    EXPECT_TRUE(song.FailedToLoadVoices());
    // After a failure the next call returns an empty list and leaves the loader alone.
    EXPECT_TRUE(song.GetVoices().empty());
    EXPECT_EQ(loads, 1);

    SongMeta loaded;
    loaded.SetVoicesLoader([&](const SongMeta&) {
        ++loads;
        return std::vector<std::shared_ptr<Voice>>{std::make_shared<Voice>("P1")};
    });
    EXPECT_EQ(loaded.GetVoices().size(), 1u);
    EXPECT_EQ(loaded.GetVoices().size(), 1u);
    EXPECT_FALSE(loaded.FailedToLoadVoices());
    EXPECT_EQ(loads, 2);
}

TEST(SongMetaTest, UnknownHeaderEntriesKeepTheirOrder) {
    SongMeta song;
    song.SetUnknownHeaderEntry("creator", "me");
    song.SetUnknownHeaderEntry("resolution", "4");
    // Setting a known key replaces its value where it stands, so "creator" stays ahead of
    // "resolution".
    song.SetUnknownHeaderEntry("creator", "you");
    EXPECT_EQ(song.UnknownHeaderEntries(), (SongMeta::HeaderEntries{{"creator", "you"}, {"resolution", "4"}}));
}
