#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/network/IHttpClient.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace vocarix {

// IHttpClient on QNetworkAccessManager. Every request goes straight to its address (no proxy: the
// peers are in the local network), gives up when no byte has moved for TimeoutInMillis, and is
// aborted as soon as its body grows beyond MaxBodySizeInBytes, so a broken or hostile server can
// neither hang a request forever nor fill the memory.
class QtHttpClient final : public IHttpClient {
public:
    static constexpr int DefaultTimeoutInMillis = 15000;
    static constexpr std::int64_t DefaultMaxBodySizeInBytes = 64LL * 1024 * 1024;

    explicit QtHttpClient(int timeoutInMillis = DefaultTimeoutInMillis,
                          std::int64_t maxBodySizeInBytes = DefaultMaxBodySizeInBytes);
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    void Get(const std::string& url, CompletionHandler onCompleted) override;

    int GetTimeoutInMillis() const { return timeoutInMillis; }
    std::int64_t GetMaxBodySizeInBytes() const { return maxBodySizeInBytes; }
    // Requests started and not yet completed.
    int GetPendingRequestCount() const;

private:
    std::unique_ptr<QNetworkAccessManager> networkAccessManager;
    int timeoutInMillis;
    std::int64_t maxBodySizeInBytes;
};

}  // namespace vocarix
