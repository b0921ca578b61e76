/*
 * Queues work for the main thread and polls observed values once per frame. Post may come from any
 * thread and takes the queue's lock; Drain takes the whole queue out and runs it. The pollers have
 * no lock, so adding, ending and polling them belong on the main thread.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <deque>
#include <map>
#include <mutex>

#include "core/logging/Console.h"

namespace vocarix {

namespace {

std::mutex queueMutex;
std::deque<std::function<void()>> queue;
// Starts as the thread that initializes this file's variables, so IsMainThread has an answer
// before SetMainThread is called.
std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};

struct PollerRegistry {
    std::map<int, FrameValueObservers::Poller> pollers;
    // Ids only grow and the map is sorted by them, so pollers run in the order they were added.
    int nextId = 1;
};

PollerRegistry& Pollers() {
    static PollerRegistry registry;
    return registry;
}

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> action) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
    std::deque<std::function<void()>> running;
    {
        std::lock_guard lock(queueMutex);
        // The actions run without the lock, so an action may post another without a deadlock. If A
        // posts B, this call runs A and returns 1, and B waits for the next Drain.
        running.swap(queue);
    }
    int count = 0;
    for (auto& action : running) {
        try {
            action();
        } catch (const std::exception& exception) {
            Console::LogException(exception);
        }
        // An action that threw is counted too.
        ++count;
    }
    return count;
}

void MainThreadDispatcher::SetMainThread(std::thread::id id) {
    mainThreadId = id;
}

bool MainThreadDispatcher::IsMainThread() {
    return std::this_thread::get_id() == mainThreadId.load();
}

std::size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard lock(queueMutex);
    return queue.size();
}

Subscription FrameValueObservers::Add(Poller poller) {
    PollerRegistry& registry = Pollers();
    const int id = registry.nextId++;
    registry.pollers.emplace(id, std::move(poller));
    return Subscription([id] { Pollers().pollers.erase(id); });
}

void FrameValueObservers::PollAll() {
    // A poller may end its own or another subscription while running: iterate over a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, poller] : Pollers().pollers) {
        ids.push_back(id);
    }
    for (int id : ids) {
        auto it = Pollers().pollers.find(id);
        if (it == Pollers().pollers.end()) {
            continue;
        }
        // The copy keeps the function alive if the poller ends its own subscription while it runs.
        // Changes to state held by value are lost with the copy, so a poller must keep its state
        // behind a shared pointer, as ObserveEveryValueChanged does.
        Poller poller = it->second;
        try {
            poller();
        } catch (const std::exception& exception) {
            Console::LogException(exception);
        }
    }
}

}  // namespace vocarix
