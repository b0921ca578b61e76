/*
 * Reads the songs of a folder on a thread of its own and hands the growing list to an observer as
 * JSON text. Start launches the thread, which runs Scan from the search for files to the final
 * list; Stop raises a flag that Scan checks before each file, then joins. The observer is called
 * on the scan thread, so whatever it touches must allow that. The song vector stays local to Scan,
 * and the atomic flag is what the two threads share.
 */
#include "SongFolderScan.h"

#include <exception>
#include <vector>

#include "SimEventPrinter.h"
#include "core/json/JsonConverter.h"
#include "core/network/dto/LoadedSongsDto.h"
#include "core/platform/FolderScanner.h"
#include "core/song/SongMeta.h"
#include "core/song/SongMetaBuilder.h"

namespace vocarix::gamesim {

namespace {

// How often the list handed out grows while scanning.
constexpr auto PublishInterval = std::chrono::milliseconds(200);

std::string ToJson(const std::vector<SongDto>& songs, bool isSongScanFinished) {
    LoadedSongsDto loadedSongsDto;
    loadedSongsDto.IsSongScanFinished = isSongScanFinished;
    loadedSongsDto.SongCount = static_cast<int>(songs.size());
    loadedSongsDto.SongList = songs;
    return JsonConverter::ToJson(loadedSongsDto);
}

// Joins the messages of nested exceptions from the outermost inwards: an "outer" that wraps an
// "inner" gives "outer: inner". An exception without a nested one adds nothing, and a nested one
// that is not a std::exception ends the chain.
std::string DescribeException(const std::exception& exception) {
    std::string text = exception.what();
    try {
        std::rethrow_if_nested(exception);
    } catch (const std::exception& cause) {
        text += ": " + DescribeException(cause);
    } catch (...) {
    }
    return text;
}

}  // namespace

SongFolderScan::SongFolderScan(std::string folder, SongListObserver observer, std::chrono::milliseconds pausePerSong)
    : folder(std::move(folder)), observer(std::move(observer)), pausePerSong(pausePerSong) {}

SongFolderScan::~SongFolderScan() {
    Stop();
}

std::string SongFolderScan::EmptyUnfinishedSongListJson() {
    return ToJson({}, false);
}

// Call it once per object: assigning to a thread that is still joinable ends the program, and the
// stop flag is never lowered again.
void SongFolderScan::Start() {
    scanThread = std::thread([this] { Scan(); });
}

// Can be called repeatedly and without a Start, since only a joinable thread is joined. The wait
// can last as long as the file in progress and its pause.
void SongFolderScan::Stop() {
    stopping = true;
    if (scanThread.joinable()) {
        scanThread.join();
    }
}

void SongFolderScan::Scan() {
    const auto startTime = std::chrono::steady_clock::now();
    SimEventPrinter::Print("songScanStarted", {{"folder", folder}});
    std::vector<std::string> files;
    try {
        files = FolderScanner("*.txt").GetFiles(folder);
    } catch (const std::exception& error) {
        SimEventPrinter::Print("songScanFailed", {{"folder", folder}, {"error", DescribeException(error)}});
    }
    std::vector<SongDto> songs;
    int skippedFileCount = 0;
    auto lastPublishTime = std::chrono::steady_clock::now();
    for (const std::string& file : files) {
        if (stopping) {
            return;
        }
        try {
            std::vector<SongIssue> issues;
            // Issues the parser reports without throwing do not keep a song out of the list; only
            // an exception does.
            const auto song = SongMetaBuilder::ParseFile(file, issues, std::nullopt, true);
            SongDto dto;
            dto.Artist = song->Artist();
            dto.Title = song->Title();
            dto.Hash = song->SongHash();
            songs.push_back(std::move(dto));
        } catch (const std::exception& error) {
            ++skippedFileCount;
            SimEventPrinter::Print("songFileSkipped", {{"path", file}, {"error", error.what()}});
        }
        if (pausePerSong.count() > 0) {
            std::this_thread::sleep_for(pausePerSong);
        }
        // Each publication serializes the whole list so far, so it is limited by time and not done
        // per song. With a pause of 50 ms, a list goes out after about every fourth song.
        if (std::chrono::steady_clock::now() - lastPublishTime >= PublishInterval) {
            observer(ToJson(songs, false));
            lastPublishTime = std::chrono::steady_clock::now();
        }
    }
    // Reached unless Stop cut the scan short. A failed folder search also ends here, with an empty
    // list marked as finished.
    observer(ToJson(songs, true));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime);
    SimEventPrinter::Print("songScanFinished", {{"folder", folder},
                                                {"songCount", static_cast<int>(songs.size())},
                                                {"skippedFileCount", skippedFileCount},
                                                {"millis", static_cast<long long>(elapsed.count())}});
}

}  // namespace vocarix::gamesim
