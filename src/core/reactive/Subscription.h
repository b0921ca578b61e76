#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vocarix {

// Handle of a subscription to an event stream or observable value. Ending it (Dispose, or the
// destruction of the handle) stops further deliveries. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : dispose(std::exchange(other.dispose, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose = std::exchange(other.dispose, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto end = std::exchange(dispose, nullptr)) {
            end();
        }
    }
    bool IsActive() const { return static_cast<bool>(dispose); }

private:
    std::function<void()> dispose;
};

// Several subscriptions that end together (for example with the scene object that made them).
class CompositeSubscription {
public:
    void Add(Subscription subscription) { subscriptions.push_back(std::move(subscription)); }
    void Dispose() {
        std::vector<Subscription> ending = std::move(subscriptions);
        subscriptions.clear();
        for (Subscription& subscription : ending) {
            subscription.Dispose();
        }
    }
    std::size_t Count() const { return subscriptions.size(); }
    ~CompositeSubscription() { Dispose(); }

private:
    std::vector<Subscription> subscriptions;
};

}  // namespace vocarix
