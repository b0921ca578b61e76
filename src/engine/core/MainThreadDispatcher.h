#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "core/reactive/Subject.h"

namespace vocarix {

// Hands work from any thread to the main thread: posted actions run in the order they were posted,
// at the start of the next frame (Drain). The thread that first touches the dispatcher through
// SetMainThread (the engine, at start-up) is the main thread.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> action);
    // Runs every action posted so far; returns how many ran. Main thread only.
    static int Drain();
    static void SetMainThread(std::thread::id id);
    static bool IsMainThread();
    static std::size_t PendingCount();
};

// Delivers the values of an event stream on the main thread: each value is posted to the main
// thread and delivered there unless the subscription ended in between.
template <class T>
[[nodiscard]] Subscription ObserveOnMainThread(Subject<T>& subject, std::function<void(const T&)> observer) {
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto sharedObserver = std::make_shared<std::function<void(const T&)>>(std::move(observer));
    auto inner = std::make_shared<Subscription>(subject.Subscribe([alive, sharedObserver](const T& value) {
        MainThreadDispatcher::Post([alive, sharedObserver, value] {
            if (*alive) {
                (*sharedObserver)(value);
            }
        });
    }));
    return Subscription([alive, inner] {
        *alive = false;
        inner->Dispose();
    });
}

// Per-frame observation of a value: once per frame the getter is read on the main thread and the
// observer is called with the first value and then with every value that differs from the last one.
class FrameValueObservers {
public:
    using Poller = std::function<void()>;
    [[nodiscard]] static Subscription Add(Poller poller);
    // Called by the frame loop once per frame.
    static void PollAll();
};

template <class Getter, class Observer>
[[nodiscard]] Subscription ObserveEveryValueChanged(Getter getter, Observer observer) {
    using Value = std::decay_t<decltype(getter())>;
    auto last = std::make_shared<std::optional<Value>>();
    return FrameValueObservers::Add([getter = std::move(getter), observer = std::move(observer), last]() mutable {
        Value current = getter();
        if (!last->has_value() || !(**last == current)) {
            *last = current;
            observer(current);
        }
    });
}

}  // namespace vocarix
