#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace vocarix::gamesim {

// Scans a song folder in the background as the game does at start-up: every "*.txt" file below it
// is read with the song text reader (character-set detector on), and each song that reads joins the
// song list with its artist, title and song hash. While the scan runs, the list handed out says
// that the scan has not finished and holds the songs found so far.
class SongFolderScan {
public:
    // Receives the song list (a LoadedSongsDto text) now and then while scanning and once at the end.
    using SongListObserver = std::function<void(const std::string& songListJson)>;

    SongFolderScan(std::string folder, SongListObserver observer,
                   std::chrono::milliseconds pausePerSong = std::chrono::milliseconds(0));
    ~SongFolderScan();
    SongFolderScan(const SongFolderScan&) = delete;
    SongFolderScan& operator=(const SongFolderScan&) = delete;

    // The list before the scan: empty and unfinished.
    static std::string EmptyUnfinishedSongListJson();

    void Start();
    // Ends the scan early; waits for its thread.
    void Stop();

private:
    void Scan();

    std::string folder;
    SongListObserver observer;
    std::chrono::milliseconds pausePerSong;
    std::atomic<bool> stopping{false};
    std::thread scanThread;
};

}  // namespace vocarix::gamesim
