#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "core/util/ScheduledAction.h"
#include "engine/network/HttpResponse.h"

namespace vocarix {

class IHttpClient;

// A request for an image at an address, as its failure handler sees it.
struct TextureRequest {
    std::string Uri;
    HttpResponse Response;
    // Why it failed: the transfer's error, the HTTP status, or an image that cannot be read.
    std::string ErrorText;
};

// Images from addresses (song covers and backgrounds) as textures.
class WebTextureRequests {
public:
    using SuccessHandler = std::function<void(const QImage& texture)>;
    using FailureHandler = std::function<void(const TextureRequest& request)>;

    // A scheduled action that asks the client for the image at the address, waits one frame at a
    // time until the request is done, then gives the texture to onSuccess; a request that ends
    // with a connection error, an HTTP error status or a body that is no image goes to onFailure,
    // or, without one, is logged ("Error loading texture from …" and the request's error text).
    // Stopping the action early drops the request: its answer is thrown away when it comes.
    static ScheduledAction LoadTextureFromUri(IHttpClient& httpClient, const std::string& uri, SuccessHandler onSuccess,
                                              FailureHandler onFailure = nullptr);
};

}  // namespace vocarix
