/*
 * Hands values from one thread to another under a single mutex; an empty queue returns nothing at
 * once instead of blocking, so the consumer has to poll.
 */
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace vocarix {

// A first-in first-out queue that one thread fills and another empties.
template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T value) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(value));
    }

    std::optional<T> TryDequeue() {
        std::lock_guard lock(mutex);
        if (items.empty()) {
            return std::nullopt;
        }
        T value = std::move(items.front());
        items.pop_front();
        return value;
    }

    // Only a snapshot: the other thread may change the queue as soon as the lock is released.
    std::size_t Count() const {
        std::lock_guard lock(mutex);
        return items.size();
    }

private:
    mutable std::mutex mutex;
    std::deque<T> items;
};

}  // namespace vocarix
