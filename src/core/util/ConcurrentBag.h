#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace vocarix {

// A thread-safe unordered collection: items can be added from any thread and taken out as a whole.
template <class T>
class ConcurrentBag {
public:
    void Add(T item) {
        std::lock_guard lock(mutex);
        items.push_back(std::move(item));
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex);
        return items.size();
    }
    // A copy of the items at this moment (in no promised order).
    std::vector<T> ToVector() const {
        std::lock_guard lock(mutex);
        return items;
    }

private:
    mutable std::mutex mutex;
    std::vector<T> items;
};

}  // namespace vocarix
