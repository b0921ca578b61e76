/*
 * Turns one HTTP GET into exactly one published event per handled response: a song list, or an
 * error text translated at that moment. A request first checks the end point and port kept by the
 * base class, then the response handler parses the body, stores the list and decides what to
 * publish. Transfer and parse failures share one path that leaves the stored list alone.
 */
#include "app/network/SongListRequestor.h"

#include "app/R/Messages.h"
#include "core/json/JsonException.h"
#include "core/logging/Console.h"
#include "core/network/SongListResponseReader.h"
#include "engine/i18n/TranslationManager.h"
#include "engine/inject/Injector.h"
#include "engine/network/QtHttpClient.h"

namespace vocarix {

SongListRequestor::SongListRequestor() : SongListRequestor(std::make_unique<QtHttpClient>()) {}

SongListRequestor::SongListRequestor(std::unique_ptr<IHttpClient> httpClient) : httpClient(std::move(httpClient)) {}

SongListRequestor::~SongListRequestor() = default;

void SongListRequestor::RequestSongList() {
    // Both parts are needed to build the URI; a port of 0 counts as not connected.
    if (!serverIPEndPoint.has_value() || httpServerPort == 0) {
        FireErrorMessageEvent(R::Messages::companionApp_songList_error_notConnected);
        return;
    }
    const std::string uri = ServerUri(SongListPath);
    Console::Log("GET song list from URI: " + uri);
    httpClient->Get(uri, [this](const HttpResponse& response) { HandleSongListResponse(response); });
}

void SongListRequestor::HandleSongListResponse(const HttpResponse& response) {
    std::shared_ptr<const LoadedSongsDto> result;
    try {
        if (!response.IsTransferSuccessful()) {
            // Thrown to reach the catch below, where a body the reader rejects ends up too.
            throw std::runtime_error("The song list request failed: " + response.ErrorMessage);
        }
        result = std::make_shared<const LoadedSongsDto>(SongListResponseReader::Read(response.Body));
    } catch (const std::exception& exception) {
        Console::LogException(exception);
        successfullyLoadedAllSongs = false;
        FireErrorMessageEvent(R::Messages::companionApp_songList_error_general);
        return;
    }
    // Stored before publishing, so a subscriber that asks for the list during the event gets this
    // one.
    loadedSongsDto = result;
    // A finished scan is published as a list even with 0 songs. An unfinished scan with 0 songs
    // becomes the no-songs error, while one with 12 songs is published as a partial list and
    // leaves the completeness flag as it was.
    if (result->IsSongScanFinished) {
        successfullyLoadedAllSongs = true;
        songListEventStream.OnNext(SongListEvent{{}, result});
    } else if (result->SongCount == 0) {
        successfullyLoadedAllSongs = false;
        FireErrorMessageEvent(R::Messages::companionApp_songList_error_noSongsFound);
    } else {
        songListEventStream.OnNext(SongListEvent{{}, result});
    }
}

void SongListRequestor::FireErrorMessageEvent(std::string_view translationKey) {
    const std::string errorMessage = TranslationManager::GetTranslation(translationKey);
    Console::LogError(errorMessage);
    songListEventStream.OnNext(SongListEvent{errorMessage, nullptr});
}

}  // namespace vocarix
