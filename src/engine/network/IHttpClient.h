#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/network/HttpResponse.h"

namespace vocarix {

// HTTP requests with their completion on the main thread. Main thread only. Destroying the client
// cancels its pending requests without calling their completion handlers.
class IHttpClient {
public:
    using CompletionHandler = std::function<void(const HttpResponse&)>;

    virtual ~IHttpClient() = default;

    // Starts a GET request without a body and without extra headers; onCompleted runs exactly once,
    // on the main thread, in a later turn of the event loop (never from within Get).
    virtual void Get(const std::string& url, CompletionHandler onCompleted) = 0;
};

}  // namespace vocarix
