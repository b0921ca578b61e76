/*
 * Runs scheduled actions on a host component inside a real scene, with a frame clock that the
 * tests set by hand. Starting an action runs its first step at once; after that each Frame moves
 * the clock and updates the scene manager, which updates the host. Most tests record the frame
 * time of each run and compare it with the expected moment. Clock and scene manager are global, so
 * the fixture resets both before and after each test.
 */
#include "engine/scene/ScheduledActionHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/FrameClock.h"
#include "core/util/ScheduledActionUtils.h"
#include "engine/scene/SceneManager.h"
#include "support/ConsoleLogRecorder.h"

using namespace vocarix;

namespace {

// A screen with one object carrying a host, driven frame by frame on a fake frame clock.
class ScheduledActionHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().ResetForTests();
        FrameClock::Reset();
        // The clock starts at 0 before the screen is loaded, so the first Frame has a defined time
        // to measure its step from.
        FrameClock::BeginFrame(0.0, 0.0);
        auto object = std::make_unique<SceneObject>("layout");
        hostObject = object.get();
        // The component belongs to the object on the heap, so this pointer stays valid after the
        // object moves into the roots, until the object is destroyed.
        host = &object->AddComponent<ScheduledActionHost>();
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(object));
        SceneManager::Instance().LoadScreen(std::move(roots));
    }
    void TearDown() override {
        SceneManager::Instance().ResetForTests();
        FrameClock::Reset();
    }

    // One frame update at the given frame time.
    void Frame(double frameTimeInSeconds) {
        // The second argument is worked out before the call, so it is the step from the previous
        // frame: going from 1.0 to 1.02 passes 0.02.
        FrameClock::BeginFrame(frameTimeInSeconds, frameTimeInSeconds - FrameClock::GetFrameTimeInSeconds());
        SceneManager::Instance().Update();
    }
    // Frame updates, each stepInSeconds after the previous one (frame times add up as in a real run).
    void Frames(int count, double stepInSeconds) {
        for (int i = 0; i < count; ++i) {
            Frame(FrameClock::GetFrameTimeInSeconds() + stepInSeconds);
        }
    }
    // An action that records the frame time of each of its runs.
    std::function<void()> RecordRun() {
        return [this] { runTimes.push_back(FrameClock::GetFrameTimeInSeconds()); };
    }

    SceneObject* hostObject = nullptr;
    ScheduledActionHost* host = nullptr;
    std::vector<double> runTimes;
};

}  // namespace

TEST_F(ScheduledActionHostTest, AfterFramesRunsThatManyFrameUpdatesLater) {
    for (int delayInFrames : {-1, 0, 1, 3}) {
        const std::int64_t startFrame = FrameClock::GetFrameCount();
        std::int64_t ranInFrame = -1;
        host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(
            delayInFrames, [&] { ranInFrame = FrameClock::GetFrameCount(); }));
        Frames(5, 0.02);
        // Delays of -1 and 0 both run in the starting frame, as max(0, -1) is 0. Five frames are
        // enough for the longest delay of 3.
        EXPECT_EQ(ranInFrame - startFrame, std::max(0, delayInFrames)) << delayInFrames;
        EXPECT_EQ(host->GetRunningCount(), 0u);
    }
}

TEST_F(ScheduledActionHostTest, AfterSecondsRunsInTheFirstFrameAtLeastThatLateOnce) {
    Frame(0.1);
    // Started at 0.1, the action is due at 0.4. The frames go on to 1.0 to show that it runs only
    // once.
    host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInSeconds(0.3, RecordRun()));
    Frames(9, 0.1);  // up to 1.0
    ASSERT_EQ(runTimes.size(), 1u);
    // Adding 0.1 again and again builds up rounding errors, so the times are compared with a
    // tolerance.
    EXPECT_NEAR(runTimes[0], 0.4, 1e-9);

    runTimes.clear();
    host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInSeconds(0.25, RecordRun()));
    Frames(10, 0.1);
    ASSERT_EQ(runTimes.size(), 1u);
    EXPECT_NEAR(runTimes[0], 1.3, 1e-9);  // 1.2 is not yet 0.25 s after 1.0
}

TEST_F(ScheduledActionHostTest, NoWaitEndsInTheFrameItBeganIn) {
    // Started from another component's frame update, before the host's own update of that frame.
    Frame(1.0);
    // A delay of 0 seconds still waits for the next frame, unlike a delay of 0 frames, which runs
    // at once.
    host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInSeconds(0.0, RecordRun()));
    host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(1, RecordRun()));
    // The clock has not moved since the start, so the host must not take this update for a new
    // frame; both actions wait for 1.02.
    host->Update();  // the host's update later in the same frame
    EXPECT_TRUE(runTimes.empty());
    Frame(1.02);
    EXPECT_EQ(runTimes, (std::vector<double>{1.02, 1.02}));
}

TEST_F(ScheduledActionHostTest, ConditionIsAskedAtTheStartThenOncePerFrameUntilTrue) {
    int questions = 0;
    int runs = 0;
    host->StartScheduledAction(ScheduledActionUtils::ExecuteWhenConditionIsTrue(
        [&] {
            ++questions;
            return true;
        },
        [&] { ++runs; }));
    // A condition that already holds is asked once and its action runs inside the start call,
    // before any frame.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(runs, 1);
    Frames(5, 0.1);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(runs, 1);

    bool ready = false;
    questions = 0;
    host->StartScheduledAction(ScheduledActionUtils::ExecuteWhenConditionIsTrue(
        [&] {
            ++questions;
            return ready;
        },
        [&] { ++runs; }));
    Frames(5, 0.1);
    // One question at the start and one in each of the 5 frames make 6.
    EXPECT_EQ(questions, 6);
    EXPECT_EQ(runs, 1);
    ready = true;
    Frames(10, 0.1);
    // The seventh question gets a yes in the first of these frames, and the other nine ask
    // nothing.
    EXPECT_EQ(questions, 7);
    EXPECT_EQ(runs, 2);
}

TEST_F(ScheduledActionHostTest, RepeatedlyRunsAtOnceThenEveryDelayUntilStopped) {
    const ScheduledActionHandle handle =
        host->StartScheduledAction(ScheduledActionUtils::ExecuteRepeatedlyInSeconds(1.0, RecordRun()));
    Frames(14, 0.25);  // up to 3.5
    // Run times are compared exactly, which works because multiples of 0.25 have no rounding error
    // in binary. The first run belongs to the start itself.
    EXPECT_EQ(runTimes, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
    EXPECT_TRUE(host->IsRunning(handle));

    host->StopScheduledAction(handle);
    Frames(10, 0.25);
    // Stopping keeps the four earlier runs and adds none in the 2.5 seconds that follow.
    EXPECT_EQ(runTimes.size(), 4u);
    EXPECT_FALSE(host->IsRunning(handle));
    host->StopScheduledAction(handle);  // stopping twice does nothing
}

TEST_F(ScheduledActionHostTest, AStoppedOrDestroyedHostsActionNeverRuns) {
    const ScheduledActionHandle stopped =
        host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInSeconds(1.0, RecordRun()));
    host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(10, RecordRun()));
    Frames(5, 0.1);
    host->StopScheduledAction(stopped);
    EXPECT_EQ(host->GetRunningCount(), 1u);

    SceneManager::Instance().Destroy(*hostObject);
    // In total 30 frames and 3 seconds pass, well beyond both delays, so an action that was still
    // alive would have run.
    Frames(25, 0.1);
    EXPECT_TRUE(runTimes.empty());
    EXPECT_FALSE(SceneManager::Instance().Exists(hostObject));
}

TEST_F(ScheduledActionHostTest, StepsMayStartAndStopActionsOfTheirHost) {
    ScheduledActionHandle repeating;
    int repeats = 0;
    // The first run happens during this call, before the handle is assigned. Stopping is left to
    // the third run, when the handle is valid.
    repeating = host->StartScheduledAction(ScheduledActionUtils::ExecuteRepeatedlyInSeconds(0.1, [&] {
        if (++repeats == 3) {
            host->StopScheduledAction(repeating);  // stops itself from inside its step
            host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(1, RecordRun()));
        }
    }));
    Frames(10, 0.1);
    EXPECT_EQ(repeats, 3);
    ASSERT_EQ(runTimes.size(), 1u);
    // The repeats run at 0.0, 0.1 and 0.2, and the action started by the third one follows a frame
    // later, at 0.3.
    EXPECT_NEAR(runTimes[0], 0.3, 1e-9);
    EXPECT_EQ(host->GetRunningCount(), 0u);
}

TEST_F(ScheduledActionHostTest, AFailingStepIsLoggedAndDroppedWhileOthersGoOn) {
    test::ConsoleLogRecorder console;
    // The exception is thrown in the first frame and must not leave the host's update, or the
    // second action would not get its run in the frame after.
    host->StartScheduledAction(
        ScheduledActionUtils::ExecuteAfterDelayInFrames(1, [] { throw std::runtime_error("broken"); }));
    host->StartScheduledAction(ScheduledActionUtils::ExecuteAfterDelayInFrames(2, RecordRun()));
    Frames(5, 0.1);
    EXPECT_EQ(runTimes.size(), 1u);
    EXPECT_TRUE(console.Contains(EConsoleLogType::Error, "A scheduled action failed and was stopped"));
    EXPECT_EQ(host->GetRunningCount(), 0u);
}
