/*
 * Covers two ways of bringing values to the main thread: a queue that other threads fill and Drain
 * empties, and observers that compare a value at each PollAll. Both keep static state shared by
 * the whole process, so nothing is delivered until the test itself drains or polls. Ending a
 * subscription also cuts off values that are already queued.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vocarix;

TEST(MainThreadDispatcherTest, ValuesFromAnotherThreadArriveOnTheMainThreadInOrderUnlessTheSubscriptionEnded) {
    MainThreadDispatcher::SetMainThread(std::this_thread::get_id());
    // Empties what earlier code may have left in the shared queue.
    MainThreadDispatcher::Drain();
    Subject<int> subject;
    std::vector<int> received;
    std::vector<bool> onMainThread;
    Subscription subscription = ObserveOnMainThread<int>(subject, [&](const int& value) {
        received.push_back(value);
        onMainThread.push_back(MainThreadDispatcher::IsMainThread());
    });

    std::thread publisher([&] {
        EXPECT_FALSE(MainThreadDispatcher::IsMainThread());
        for (int i = 1; i <= 3; ++i) {
            subject.OnNext(i);
        }
    });
    // Joining first makes it safe to read the vector without a lock.
    publisher.join();
    EXPECT_TRUE(received.empty());  // nothing runs before the main thread drains the queue
    MainThreadDispatcher::Drain();
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true, true}));

    // A value posted before the subscription ended is not delivered after it.
    subject.OnNext(4);
    subscription.Dispose();
    MainThreadDispatcher::Drain();
    EXPECT_EQ(received.size(), 3u);
}

TEST(MainThreadDispatcherTest, EveryValueChangedReportsTheFirstValueThenOnlyChangesOncePerFrame) {
    int value = 1;
    std::vector<int> seen;
    Subscription subscription =
        ObserveEveryValueChanged([&] { return value; }, [&](int current) { seen.push_back(current); });
    // The first poll reports 1, the second finds it unchanged and reports nothing.
    FrameValueObservers::PollAll();
    FrameValueObservers::PollAll();
    value = 2;
    value = 3;  // two changes within one frame are seen as one
    FrameValueObservers::PollAll();
    subscription.Dispose();
    value = 4;
    FrameValueObservers::PollAll();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}
