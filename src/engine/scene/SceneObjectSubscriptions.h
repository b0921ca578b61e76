#pragma once

#include <memory>
#include <utility>

#include "core/reactive/Subscription.h"
#include "engine/scene/SceneObject.h"

namespace vocarix {

// Event stream subscriptions tied to the lifetime of a scene object.
class SceneObjectSubscriptions {
public:
    // Ends a subscription early; unlike a Subscription, letting it go ends nothing.
    class Handle {
    public:
        void Dispose() const {
            if (auto subscription = weak.lock()) {
                subscription->Dispose();
            }
        }
        bool IsActive() const {
            auto subscription = weak.lock();
            return subscription && subscription->IsActive();
        }

    private:
        friend class SceneObjectSubscriptions;
        explicit Handle(std::weak_ptr<Subscription> weak) : weak(std::move(weak)) {}
        std::weak_ptr<Subscription> weak;
    };

    // Subscribes onNext to the source and ends the subscription when the scene object is destroyed.
    template <class Stream, class OnNext>
    static Handle SubscribeAndAddToSceneObject(Stream& source, OnNext&& onNext, SceneObject& sceneObject) {
        auto shared = std::make_shared<Subscription>(source.Subscribe(std::forward<OnNext>(onNext)));
        Handle handle(shared);
        sceneObject.AddSubscriptionEndingWithObject(Subscription([shared] { shared->Dispose(); }));
        return handle;
    }
};

}  // namespace vocarix
