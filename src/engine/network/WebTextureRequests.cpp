/*
 * Fetches an image over HTTP through a polled action and passes the outcome to one of two
 * handlers. The action's first run sends the request; each later run checks whether the response
 * has been stored, and the run that finds it sorts it into texture or failure. The HTTP callback
 * and the action meet only in a shared record, so the handlers are called from the action's run
 * and not from inside the client's callback.
 */
#include "engine/network/WebTextureRequests.h"

#include "core/logging/Console.h"
#include "engine/network/IHttpClient.h"

#include <optional>

namespace vocarix {

namespace {

struct PendingTextureRequest {
    std::string uri;
    bool isStarted = false;
    // Empty until the client has answered; the action takes an empty value as the sign to wait
    // another frame.
    std::optional<HttpResponse> response;
};

// Needs request.response to be set, as it is read without a check. The tests run from transfer to
// status to decoding, so an error page with status 404 is reported as "HTTP status 404" and never
// reaches the image decoder.
void Complete(const PendingTextureRequest& request, const WebTextureRequests::SuccessHandler& onSuccess,
              const WebTextureRequests::FailureHandler& onFailure) {
    TextureRequest failed{request.uri, *request.response, ""};
    QImage texture;
    if (!request.response->IsTransferSuccessful()) {
        failed.ErrorText = request.response->ErrorMessage;
    } else if (request.response->StatusCode >= 400) {
        failed.ErrorText = "HTTP status " + std::to_string(request.response->StatusCode);
    } else if (!texture.loadFromData(reinterpret_cast<const uchar*>(request.response->Body.data()),
                                     static_cast<int>(request.response->Body.size()))) {
        failed.ErrorText = "The answer is no image that can be read";
    } else {
        if (onSuccess) {
            onSuccess(texture);
        }
        return;
    }
    if (onFailure) {
        onFailure(failed);
        return;
    }
    Console::LogError("Error loading texture from " + request.uri);
    Console::LogError(failed.ErrorText);
}

}  // namespace

ScheduledAction WebTextureRequests::LoadTextureFromUri(IHttpClient& httpClient, const std::string& uri,
                                                       SuccessHandler onSuccess, FailureHandler onFailure) {
    auto request = std::make_shared<PendingTextureRequest>();
    request->uri = uri;
    // The client is held by reference and must still exist when the action first runs.
    return ScheduledAction([&httpClient, request, onSuccess = std::move(onSuccess),
                            onFailure = std::move(onFailure)]() -> ScheduledActionWait {
        if (!request->isStarted) {
            request->isStarted = true;
            // The answer is kept only while the action (which owns the request) lives.
            std::weak_ptr<PendingTextureRequest> weakRequest = request;
            httpClient.Get(request->uri, [weakRequest](const HttpResponse& response) {
                if (auto pending = weakRequest.lock()) {
                    pending->response = response;
                }
            });
        }
        // This check follows Get in the same run, so a client that answers inside Get finishes the
        // action without waiting a frame.
        if (!request->response) {
            return ScheduledActionWait::NextFrame();
        }
        Complete(*request, onSuccess, onFailure);
        request->response.reset();
        return ScheduledActionWait::Finished();
    });
}

}  // namespace vocarix
