/*
 * Checks in what order one action calls its handlers and what they may do meanwhile. Higher
 * priorities run first, and handlers of equal priority run in the order they subscribed. A handler
 * may stop the lower priorities, add or end subscriptions, or throw, and the action must come
 * through the firing intact.
 */
#include "engine/input/InputAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vocarix;

TEST(InputActionTest, NotifiesByPriorityThenInSubscriptionOrder) {
    InputAction action("vocarix/back");
    std::vector<std::string> calls;
    Subscription low = action.SubscribePerformed(0, [&](const InputActionContext&) { calls.push_back("low"); });
    Subscription high = action.SubscribePerformed(10, [&](const InputActionContext&) { calls.push_back("high"); });
    Subscription lowSecond =
        action.SubscribePerformed(0, [&](const InputActionContext&) { calls.push_back("low second"); });
    Subscription middle = action.SubscribePerformed(
        5, [&](const InputActionContext& context) { calls.push_back("middle " + std::string(context.ActionName)); });

    InputActionContext pressed;
    pressed.Value = 1.0f;
    action.Perform(pressed);

    EXPECT_EQ(calls, (std::vector<std::string>{"high", "middle vocarix/back", "low", "low second"}));
    // The action counts as pressed because the value fired last was 1.
    EXPECT_TRUE(action.IsPressed());
}

TEST(InputActionTest, AHandlerCanKeepLowerPrioritiesFromOneFiring) {
    InputAction action("vocarix/back");
    bool dragging = true;
    int leftScreen = 0;
    int canceledDrags = 0;
    Subscription drag = action.SubscribePerformed(10, [&](const InputActionContext&) {
        if (dragging) {
            ++canceledDrags;
            dragging = false;
            // Stops the handler with priority 0 for this firing, so the screen is not left while a
            // drag is being canceled.
            action.CancelNotifyForThisFrame();
        }
    });
    Subscription leaveScreen = action.SubscribePerformed(0, [&](const InputActionContext&) { ++leftScreen; });

    action.Perform({});
    EXPECT_EQ(canceledDrags, 1);
    EXPECT_EQ(leftScreen, 0);

    action.Perform({});  // the next firing reaches everyone again
    EXPECT_EQ(leftScreen, 1);
    action.CancelNotifyForThisFrame();  // outside a notification: nothing
    action.Perform({});
    EXPECT_EQ(leftScreen, 2);
}

TEST(InputActionTest, HandlersMaySubscribeAndEndSubscriptionsWhileNotified) {
    InputAction action("ui/submit");
    std::vector<std::string> calls;
    // Both are declared before the first handler, because it captures them by reference and
    // changes them when it runs.
    Subscription late;
    Subscription second;
    Subscription first = action.SubscribePerformed(1, [&](const InputActionContext&) {
        calls.push_back("first");
        second.Dispose();
        late = action.SubscribePerformed(0, [&](const InputActionContext&) { calls.push_back("late"); });
    });
    second = action.SubscribePerformed(0, [&](const InputActionContext&) { calls.push_back("second"); });

    action.Perform({});
    // The second handler was ended before its turn and is skipped, and the one added during the
    // firing has to wait for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    first.Dispose();
    action.Perform({});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
    // The first and second subscriptions have ended, which leaves only the late one.
    EXPECT_EQ(action.GetSubscriberCount(), 1u);
}

TEST(InputActionTest, AFailingHandlerDoesNotKeepTheOthersFromTheFiring) {
    InputAction action("ui/click");
    int reached = 0;
    // Has the higher priority so that it throws before the other handler's turn. The exception
    // must not leave Perform either, or the test would end there.
    Subscription failing =
        action.SubscribePerformed(1, [](const InputActionContext&) { throw std::runtime_error("broken handler"); });
    Subscription other = action.SubscribePerformed(0, [&](const InputActionContext&) { ++reached; });
    action.Perform({});
    EXPECT_EQ(reached, 1);
}

TEST(InputActionTest, ASubscriptionMayOutliveItsAction) {
    Subscription subscription;
    {
        InputAction action("ui/point");
        subscription = action.SubscribePerformed(0, [](const InputActionContext&) {});
    }
    // The action is already destroyed, so ending the subscription must not reach into it.
    subscription.Dispose();
}
