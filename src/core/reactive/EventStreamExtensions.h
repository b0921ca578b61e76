#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/reactive/Subject.h"
#include "core/reactive/Subscription.h"

namespace vocarix {

// A stream derived from another one: subscribing to it subscribes to its source through a filter.
// The source must outlive every subscription.
template <class T>
class DerivedEventStream {
public:
    using Observer = std::function<void(const T&)>;
    explicit DerivedEventStream(std::function<Subscription(Observer)> subscribe) : subscribe(std::move(subscribe)) {}

    [[nodiscard]] Subscription Subscribe(Observer observer) const { return subscribe(std::move(observer)); }

private:
    std::function<Subscription(Observer)> subscribe;
};

class EventStreamExtensions {
public:
    // Passes on only the present values of a stream of pointers or optionals.
    template <class T>
    static DerivedEventStream<T> WhereNotNull(Subject<T>& source) {
        return DerivedEventStream<T>([&source](typename DerivedEventStream<T>::Observer observer) {
            return source.Subscribe([observer = std::move(observer)](const T& value) {
                if (value) {
                    observer(value);
                }
            });
        });
    }
};

}  // namespace vocarix
