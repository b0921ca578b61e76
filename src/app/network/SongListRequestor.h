#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/network/AbstractHttpRequestor.h"
#include "app/network/SongListEvent.h"
#include "core/network/dto/LoadedSongsDto.h"
#include "core/reactive/Subject.h"

namespace vocarix {

class IHttpClient;
struct HttpResponse;

// Fetches the game's song library from its HTTP server ("/api/rest/songs") when the song view asks,
// keeps the last list it could read and whether that list was complete, and publishes every outcome,
// a list or a translated error text, on its event stream. Main thread only.
class SongListRequestor : public AbstractHttpRequestor {
public:
    static constexpr const char* SongListPath = "/api/rest/songs";

    // Requests go through a QtHttpClient unless another client is given.
    SongListRequestor();
    explicit SongListRequestor(std::unique_ptr<IHttpClient> httpClient);
    ~SongListRequestor() override;

    // Starts one request. Without a successful connection so far it publishes the not-connected
    // error at once and sends nothing. Error texts are translated into the current language.
    void RequestSongList();

    Subject<SongListEvent>& SongListEventStream() { return songListEventStream; }
    // True once a response reported a finished song scan; false after a failed or empty response.
    bool SuccessfullyLoadedAllSongs() const { return successfullyLoadedAllSongs; }
    // The last response that could be read; kept when a later request fails. Null before.
    const std::shared_ptr<const LoadedSongsDto>& GetLoadedSongsDto() const { return loadedSongsDto; }

private:
    void HandleSongListResponse(const HttpResponse& response);
    void FireErrorMessageEvent(std::string_view translationKey);

    std::unique_ptr<IHttpClient> httpClient;
    Subject<SongListEvent> songListEventStream;
    bool successfullyLoadedAllSongs = false;
    std::shared_ptr<const LoadedSongsDto> loadedSongsDto;
};

}  // namespace vocarix
