#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/reactive/Subscription.h"

namespace vocarix {

// An event stream: every subscriber receives each published value in order, on the publishing
// thread. Subscribing, ending a subscription and publishing are safe from any thread; a subscriber
// whose subscription ended is not called again (a delivery already running on another thread may
// still finish).
template <class T>
class Subject {
public:
    using Observer = std::function<void(const T&)>;

    Subject() : state(std::make_shared<State>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    [[nodiscard]] Subscription Subscribe(Observer observer) {
        auto entry = std::make_shared<Entry>();
        entry->observer = std::move(observer);
        {
            std::lock_guard lock(state->mutex);
            state->entries.push_back(entry);
        }
        std::weak_ptr<State> weakState = state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto entryToEnd = weakEntry.lock();
            if (!entryToEnd) {
                return;
            }
            entryToEnd->active = false;
            if (auto owner = weakState.lock()) {
                std::lock_guard lock(owner->mutex);
                std::erase(owner->entries, entryToEnd);
            }
        });
    }

    void OnNext(const T& value) {
        std::vector<std::shared_ptr<Entry>> receivers;
        {
            std::lock_guard lock(state->mutex);
            receivers = state->entries;
        }
        for (const auto& entry : receivers) {
            if (entry->active) {
                entry->observer(value);
            }
        }
    }

    std::size_t SubscriberCount() const {
        std::lock_guard lock(state->mutex);
        return state->entries.size();
    }

private:
    struct Entry {
        Observer observer;
        std::atomic<bool> active{true};
    };
    struct State {
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state;
};

// An observable value: a new subscriber receives the current value at once, then every change.
// Setting a value equal to the current one publishes nothing. Main-thread use.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initialValue) : value(std::move(initialValue)) {}

    const T& Value() const { return value; }
    void SetValue(T newValue) {
        if (newValue == value) {
            return;
        }
        value = std::move(newValue);
        changes.OnNext(value);
    }

    [[nodiscard]] Subscription Subscribe(typename Subject<T>::Observer observer) {
        observer(value);
        return changes.Subscribe(std::move(observer));
    }

private:
    T value{};
    Subject<T> changes;
};

}  // namespace vocarix
