#pragma once

#include <string>

namespace vocarix {

// The end of one HTTP request: either a response arrived completely (whatever its status), or the
// transfer failed and ErrorMessage says why (no server, time-out, a body over the size limit).
struct HttpResponse {
    // The HTTP status of the response; 0 when no response arrived.
    int StatusCode = 0;
    // The response body as received; empty when the transfer failed.
    std::string Body;
    // Empty when the transfer succeeded.
    std::string ErrorMessage;

    bool IsTransferSuccessful() const { return ErrorMessage.empty(); }
};

}  // namespace vocarix
