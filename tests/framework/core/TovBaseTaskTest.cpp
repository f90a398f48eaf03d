/*
 * Drives timed coroutines through TovBaseTask one frame at a time and checks when they advance and
 * how they end. A test wraps a routine in a task, steps the world, then reads the shared trace:
 * the routine writes the step count, the Finished callback writes the list of endings. Work
 * happens only inside Step, so a call such as Stop shows its effect at the next frame. The last
 * two tests bypass the wrapper and await the task's state from another coroutine.
 */
#include "framework/core/TovBaseTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::TovBaseTask;
using Tov::Base::TovBaseTaskRoutine;

namespace {

struct Trace {
    int steps = 0;
    // One entry per Finished call: false when the routine ran to its end, true when Stop ended it.
    // An empty list means Finished has not been raised.
    std::vector<bool> finished;
};

// Counts before it yields, so step n shows after frame n. With 3 frames the routine must be
// resumed a fourth time to leave the loop and end.
TovBaseTaskRoutine Counting(Trace* trace, int frames) {
    for (int i = 0; i < frames; ++i) {
        trace->steps++;
        co_yield engine::NextFrame{};
    }
}

TovBaseTaskRoutine Empty() {
    co_return;
}

class TaskTest : public WorldTest {
protected:
    // The routine is moved in, so a task owns its coroutine. With autoStart false it stays idle
    // until Start is called.
    std::unique_ptr<TovBaseTask> Make(TovBaseTaskRoutine r, bool autoStart = true) {
        auto task = std::make_unique<TovBaseTask>(std::move(r), autoStart);
        task->Finished.Add(this, "trace", [this](bool manual) { trace.finished.push_back(manual); });
        return task;
    }
    Trace trace;
};

TEST_F(TaskTest, EmptyRoutineFinishesOneFrameAfterStart) {
    auto task = Make(Empty());
    EXPECT_TRUE(task->Running());
    EXPECT_TRUE(trace.finished.empty());
    Step();
    ASSERT_EQ(trace.finished, std::vector<bool>{false});
    EXPECT_FALSE(task->Running());
    Step(3);
    EXPECT_EQ(trace.finished.size(), 1u) << "Finished is raised once";
}

TEST_F(TaskTest, RoutineAdvancesOnceAFrameFromTheFrameAfterStart) {
    auto task = Make(Counting(&trace, 3));
    EXPECT_EQ(trace.steps, 0) << "never advances in the frame in which it was started";
    Step();
    EXPECT_EQ(trace.steps, 1);
    Step();
    EXPECT_EQ(trace.steps, 2);
    // Five frames are more than the routine has left, so a count still at 3 shows that nothing
    // advances after the end.
    Step(5);
    EXPECT_EQ(trace.steps, 3);
    EXPECT_EQ(trace.finished, std::vector<bool>{false});
}

TEST_F(TaskTest, PausedBeforeFirstFrameWaitsUntilResumed) {
    auto task = Make(Counting(&trace, 10));
    task->Pause();
    Step(5);
    EXPECT_EQ(trace.steps, 0);
    EXPECT_TRUE(task->Paused());
    task->Unpause();
    Step();
    EXPECT_EQ(trace.steps, 1);
}

TEST_F(TaskTest, StopWhilePausedEndsWithManualFinishAtNextFrame) {
    auto task = Make(Counting(&trace, 10));
    Step(2);
    task->Pause();
    Step(2);
    // Two frames ran before the pause, so this is 2. Comparing against it later shows that neither
    // the pause nor the stop let the routine take another step.
    int before = trace.steps;
    task->Stop();
    EXPECT_TRUE(trace.finished.empty());
    Step();
    EXPECT_EQ(trace.finished, std::vector<bool>{true});
    EXPECT_EQ(trace.steps, before);
}

TEST_F(TaskTest, StoppedBeforeFirstFrameNeverAdvances) {
    auto task = Make(Counting(&trace, 10));
    task->Stop();
    Step(3);
    EXPECT_EQ(trace.steps, 0);
    EXPECT_EQ(trace.finished, std::vector<bool>{true});
}

TEST_F(TaskTest, NotAutoStartedTaskWaitsForStartAndStartsOnlyOnce) {
    auto task = Make(Counting(&trace, 3), false);
    Step(3);
    EXPECT_EQ(trace.steps, 0);
    task->Start();
    task->Start();  // a second wrapper would advance the routine twice a frame
    Step();
    EXPECT_EQ(trace.steps, 1);
    Step(5);
    EXPECT_EQ(trace.finished, std::vector<bool>{false});
}

TEST_F(TaskTest, SecondsWaitIsHonoured) {
    // The trace comes in as a parameter because parameters are copied into the coroutine's own
    // frame, while captures would stay in the lambda object.
    auto routine = [](Trace* t) -> TovBaseTaskRoutine {
        co_yield engine::Seconds{1.0f};
        t->steps = 42;
    };
    auto task = Make(routine(&trace));
    Step(40);  // 0.8 s
    EXPECT_EQ(trace.steps, 0);
    // 55 frames of 0.02 s make 1.1 s, just past the one second wait.
    Step(15);
    EXPECT_EQ(trace.steps, 42);
}

TEST_F(TaskTest, DroppedTaskKeepsRunningWithoutCallingBack) {
    {
        // The block destroys the task before its first frame. The routine must still count to 3,
        // while the handler added below must stay silent.
        TovBaseTask task(Counting(&trace, 3), true);
        task.Finished.Add(this, "dead", [this](bool) { ADD_FAILURE() << "dropped task called back"; });
    }
    Step(6);
    EXPECT_EQ(trace.steps, 3);
}

TEST_F(TaskTest, ThrowingRoutineEndsWithoutFinished) {
    auto routine = []() -> TovBaseTaskRoutine {
        // Yielding first makes the exception surface while the frame loop resumes the routine, not
        // while the task is being made.
        co_yield engine::NextFrame{};
        throw std::runtime_error("broken routine");
    };
    auto task = Make(routine());
    Step(4);
    EXPECT_TRUE(trace.finished.empty());
    EXPECT_TRUE(engine::Debug::Contains("broken routine"));
}

class Starter : public engine::Behaviour {};

TEST_F(TaskTest, TaskSurvivesSceneChangeAndDeathOfItsStarter) {
    engine::SceneManager::AddToBuild("First",
                                     [] { engine::GameObject::Create("Starter")->AddComponent<Starter>(); });
    engine::SceneManager::AddToBuild("Second", [] { engine::GameObject::Create("Other"); });
    engine::SceneManager::LoadScene("First");
    Step();
    auto* starterObject = engine::GameObject::Find("Starter");
    ASSERT_NE(starterObject, nullptr);
    // The reference turns false once the object is destroyed; the raw pointer would dangle after
    // the scene change.
    engine::Ref<engine::GameObject> starter(starterObject);
    auto task = Make(Counting(&trace, 6));
    Step(2);
    engine::SceneManager::LoadScene("Second");
    Step(2);
    EXPECT_FALSE(starter) << "the scene change destroyed the starter";
    Step(6);
    EXPECT_EQ(trace.steps, 6);
    EXPECT_EQ(trace.finished, std::vector<bool>{false});
    EXPECT_NE(engine::GameObject::Find("TovBaseTaskManager"), nullptr);
}

TEST_F(TaskTest, StartAndWaitResumesCallerAfterTaskEnds) {
    auto state = Tov::Base::TovBaseTaskManager::CreateTask(Counting(&trace, 3));
    bool resumed = false;
    auto waiter = [](std::shared_ptr<Tov::Base::TovBaseTaskState> s, bool* flag) -> engine::Routine {
        // This call starts the task as well as waiting for it, since CreateTask alone leaves it
        // idle.
        co_await s->StartAndWait();
        *flag = true;
    };
    Tov::Base::TovBaseTaskManager::Instance()->StartCoroutine(waiter(state, &resumed));
    Step(3);
    EXPECT_EQ(trace.steps, 3);
    Step(3);
    EXPECT_TRUE(resumed);
}

TEST_F(TaskTest, StartAndWaitResumesCallerWhenTheTaskThrows) {
    auto routine = []() -> TovBaseTaskRoutine {
        co_yield engine::NextFrame{};
        throw std::runtime_error("broken routine");
    };
    auto state = Tov::Base::TovBaseTaskManager::CreateTask(routine());
    bool resumed = false;
    auto waiter = [](std::shared_ptr<Tov::Base::TovBaseTaskState> s, bool* flag) -> engine::Routine {
        co_await s->StartAndWait();
        *flag = true;
    };
    Tov::Base::TovBaseTaskManager::Instance()->StartCoroutine(waiter(state, &resumed));
    Step(6);
    EXPECT_TRUE(engine::Debug::Contains("broken routine"));
    // A throw must release the waiting caller too, or it would hang for good.
    EXPECT_TRUE(resumed);
    EXPECT_FALSE(state->Running());
}

}  // namespace
