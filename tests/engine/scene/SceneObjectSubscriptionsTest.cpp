/*
 * Ties subscriptions to the life of a scene object: they end when the object is destroyed, or
 * earlier through the returned handle.
 */
#include "engine/scene/SceneObjectSubscriptions.h"

#include "core/reactive/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vocarix;

TEST(SceneObjectSubscriptionsTest, SubscriptionsEndWithTheirSceneObject) {
    Subject<int> stream;
    std::vector<int> received;
    auto sceneObject = std::make_unique<SceneObject>("control");
    const SceneObjectSubscriptions::Handle handle = SceneObjectSubscriptions::SubscribeAndAddToSceneObject(
        stream, [&](const int& value) { received.push_back(value); }, *sceneObject);
    stream.OnNext(1);
    EXPECT_TRUE(handle.IsActive());
    // The handle and the stream both outlive the object here. The value 2 reaches nobody, the
    // handle reports the end, and the stream holds no leftover subscriber.
    sceneObject.reset();
    stream.OnNext(2);
    EXPECT_EQ(received, std::vector<int>{1});
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(stream.SubscriberCount(), 0u);
}

TEST(SceneObjectSubscriptionsTest, TheHandleEndsASubscriptionEarly) {
    Subject<int> stream;
    int received = 0;
    SceneObject sceneObject("control");
    const SceneObjectSubscriptions::Handle handle = SceneObjectSubscriptions::SubscribeAndAddToSceneObject(
        stream, [&](const int&) { ++received; }, sceneObject);
    // The scene object is still alive, so only the handle can have ended the subscription.
    handle.Dispose();
    stream.OnNext(1);
    EXPECT_EQ(received, 0);
}
