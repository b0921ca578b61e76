/*
 * Loads textures through a fake HTTP client and checks which callback hears of the outcome. The
 * tests stand in for the frame loop: the first Advance sends the request, the test then answers it
 * through the stored completion handler, and the next Advance reports the result. Each load has
 * its own action, and the client must outlive the answer that is given through it.
 */
#include "engine/network/WebTextureRequests.h"

#include "engine/network/IHttpClient.h"
#include "support/ConsoleLogRecorder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using namespace vocarix;

namespace {

// Keeps the requests until the test answers them.
class FakeHttpClient : public IHttpClient {
public:
    void Get(const std::string& url, CompletionHandler onCompleted) override {
        requests.push_back({url, std::move(onCompleted)});
    }
    struct Request {
        std::string url;
        CompletionHandler onCompleted;
    };
    std::vector<Request> requests;
};

// Encodes a filled image in memory. The fill matters because a new QImage has undefined pixels,
// and the buffer must be open for writing before save can use it.
std::string PngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

TEST(WebTextureRequestsTest, TheTextureArrivesFramesAfterTheStart) {
    FakeHttpClient client;
    std::vector<QSize> textures;
    ScheduledAction action = WebTextureRequests::LoadTextureFromUri(
        client, "http://127.0.0.1/cover.png", [&](const QImage& texture) { textures.push_back(texture.size()); });
    EXPECT_EQ(action.Advance().GetKind(), ScheduledActionWait::EKind::NextFrame);
    ASSERT_EQ(client.requests.size(), 1u);
    EXPECT_EQ(client.requests[0].url, "http://127.0.0.1/cover.png");
    // With no answer yet the action keeps waiting and sends nothing more, which the request count
    // of 1 at the end confirms.
    EXPECT_EQ(action.Advance().GetKind(), ScheduledActionWait::EKind::NextFrame);
    client.requests[0].onCompleted({200, PngBytes(3, 2), ""});
    EXPECT_EQ(action.Advance().GetKind(), ScheduledActionWait::EKind::Finished);
    EXPECT_EQ(textures, std::vector<QSize>{QSize(3, 2)});
    EXPECT_EQ(client.requests.size(), 1u);
}

TEST(WebTextureRequestsTest, FailuresGoToTheFailureHandlerOrTheLog) {
    struct Row {
        const char* name;
        HttpResponse response;
        std::string errorText;
    };
    // One row for each way to fail: no HTTP status at all, an error status, whose number and not
    // the body makes up the text, and a success status whose body cannot be decoded.
    const Row rows[] = {
        {"no connection", {0, "", "Connection refused"}, "Connection refused"},
        {"an HTTP error", {404, "not found", ""}, "HTTP status 404"},
        {"no image", {200, "<html>", ""}, "The answer is no image that can be read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeHttpClient client;
        std::vector<std::string> failures;
        int successes = 0;
        ScheduledAction action = WebTextureRequests::LoadTextureFromUri(
            client, "http://host/x.jpg", [&](const QImage&) { ++successes; },
            [&](const TextureRequest& request) { failures.push_back(request.Uri + ": " + request.ErrorText); });
        action.Advance();
        client.requests[0].onCompleted(row.response);
        action.Advance();
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, std::vector<std::string>{"http://host/x.jpg: " + row.errorText});

        test::ConsoleLogRecorder log;
        FakeHttpClient otherClient;
        // Without a failure handler the error goes to the log as two entries, first the address
        // and then the reason.
        ScheduledAction logged = WebTextureRequests::LoadTextureFromUri(otherClient, "http://host/y.jpg", nullptr);
        logged.Advance();
        otherClient.requests[0].onCompleted(row.response);
        logged.Advance();
        EXPECT_EQ(log.Entries(), (std::vector<test::ConsoleLogRecorder::Entry>{
                                     {EConsoleLogType::Error, "Error loading texture from http://host/y.jpg"},
                                     {EConsoleLogType::Error, row.errorText}}));
    }
}

TEST(WebTextureRequestsTest, AStoppedActionDropsItsRequest) {
    FakeHttpClient client;
    int calls = 0;
    {
        // The inner scope destroys the action while its request is still open. The late answer
        // holds a valid image, so a load that was still alive would have raised calls to 1.
        ScheduledAction action = WebTextureRequests::LoadTextureFromUri(
            client, "http://host/z.png", [&](const QImage&) { ++calls; }, [&](const TextureRequest&) { ++calls; });
        action.Advance();
    }
    client.requests[0].onCompleted({200, PngBytes(1, 1), ""});
    EXPECT_EQ(calls, 0);
}
