/*
 * Runs GET requests on one QNetworkAccessManager and turns the end of each into a single
 * HttpResponse. A request's state is shared by the handlers connected to its reply: they check the
 * announced length, collect the body in chunks, and build the result on the finished signal. The
 * size limit applies at each of these stages, and an abort from any of them also ends in the
 * finished handler. The replies are children of the manager, which is how the destructor and the
 * pending count find them.
 */
#include "engine/network/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace vocarix {

namespace {

// What one running request collects until it ends.
struct PendingRequest {
    QByteArray body;
    // Set when this client ended the transfer itself (a body over the limit).
    QString abortReason;
};

}  // namespace

QtHttpClient::QtHttpClient(int timeoutInMillis, std::int64_t maxBodySizeInBytes)
    : networkAccessManager(std::make_unique<QNetworkAccessManager>()),
      timeoutInMillis(timeoutInMillis),
      maxBodySizeInBytes(maxBodySizeInBytes) {
    // Requests go straight to the server, even if an application-wide proxy is set.
    networkAccessManager->setProxy(QNetworkProxy::NoProxy);
}

QtHttpClient::~QtHttpClient() {
    for (QNetworkReply* reply : networkAccessManager->findChildren<QNetworkReply*>()) {
        // Must come before abort(), which emits finished at once and would otherwise run the
        // completion handler during destruction.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
}

int QtHttpClient::GetPendingRequestCount() const {
    int count = 0;
    for (const QNetworkReply* reply : networkAccessManager->findChildren<QNetworkReply*>()) {
        // A finished reply stays a child of the manager until its deferred deletion, so it has to
        // be left out here.
        if (!reply->isFinished()) {
            ++count;
        }
    }
    return count;
}

void QtHttpClient::Get(const std::string& url, CompletionHandler onCompleted) {
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    request.setTransferTimeout(timeoutInMillis);
    QNetworkReply* reply = networkAccessManager->get(request);
    auto pending = std::make_shared<PendingRequest>();
    // The limits are copied so that the handlers below need no pointer to the client.
    const std::int64_t maxBodySize = maxBodySizeInBytes;
    const int timeout = timeoutInMillis;

    auto abortWith = [reply, pending](const QString& reason) {
        if (pending->abortReason.isEmpty()) {
            // The reason must be stored before abort(), because the finished handler runs inside
            // that call and would otherwise report a time-out. The check above keeps the first
            // reason and prevents a second abort.
            pending->abortReason = reason;
            pending->body.clear();
            reply->abort();
        }
    };
    const QString tooLarge = QString("The response body is larger than %1 bytes").arg(maxBodySize);

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBodySize, tooLarge, abortWith] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Ends an oversized transfer before its body is collected. A response without a
        // Content-Length passes here and is measured as its chunks arrive.
        if (length.isValid() && length.toLongLong() > maxBodySize) {
            abortWith(tooLarge);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, pending, maxBodySize, tooLarge, abortWith] {
        if (!pending->abortReason.isEmpty()) {
            return;
        }
        const QByteArray chunk = reply->readAll();
        // Checked before appending, so the collected body never exceeds the limit. With a limit of
        // 1000, 900 bytes plus a chunk of 200 is refused, while a total of exactly 1000 is
        // accepted.
        if (pending->body.size() + chunk.size() > maxBodySize) {
            abortWith(tooLarge);
            return;
        }
        pending->body.append(chunk);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, pending, maxBodySize, tooLarge, timeout, onCompleted = std::move(onCompleted)] {
                         // Picks up bytes that no readyRead has delivered yet. An aborted reply is
                         // closed and must not be read.
                         if (pending->abortReason.isEmpty() && reply->isOpen()) {
                             const QByteArray rest = reply->readAll();
                             if (pending->body.size() + rest.size() > maxBodySize) {
                                 pending->abortReason = tooLarge;
                                 pending->body.clear();
                             } else {
                                 pending->body.append(rest);
                             }
                         }
                         HttpResponse response;
                         // Gives 0 when the attribute is missing. A response refused for its size
                         // keeps its status, so a 200 can come with an ErrorMessage; callers
                         // should ask IsTransferSuccessful.
                         response.StatusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                         if (!pending->abortReason.isEmpty()) {
                             response.ErrorMessage = pending->abortReason.toStdString();
                         } else if (reply->error() == QNetworkReply::OperationCanceledError) {
                             // Only the transfer time-out cancels a request that this client did not end itself.
                             response.ErrorMessage =
                                 QString("No data from the server for %1 ms").arg(timeout).toStdString();
                         } else if (reply->error() != QNetworkReply::NoError && response.StatusCode == 0) {
                             // Reached when no HTTP status came at all, for example on a refused
                             // connection or an unknown host.
                             response.ErrorMessage = reply->errorString().toStdString();
                         } else {
                             // A response with an error status is still a response: its body is the server's answer.
                             response.Body = pending->body.toStdString();
                         }
                         // The reply is still emitting the signal that runs this code, so deleting
                         // it directly would destroy it in use.
                         reply->deleteLater();
                         // Called without a check, so Get needs a non-empty handler.
                         onCompleted(response);
                     });
}

}  // namespace vocarix
