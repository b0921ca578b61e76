#pragma once

#include "core/util/ConcurrentBag.h"

namespace vocarix {

class ConcurrentBagExtensions {
public:
    // Adds every item, one by one: other threads may add theirs in between.
    template <class T, class Range>
    static void AddRange(ConcurrentBag<T>& concurrentBag, const Range& items) {
        for (const auto& item : items) {
            concurrentBag.Add(item);
        }
    }
};

}  // namespace vocarix
