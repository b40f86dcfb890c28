#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

using Journal = std::vector<std::string>;

struct Host : Behaviour {};

Routine WaitFrames(Journal& journal, int frames) {
    journal.push_back("begin");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        journal.push_back("frame " + std::to_string(World::Current().frameCount()));
    }
    journal.push_back("end");
}

Routine WaitSeconds(double seconds, std::uint64_t& resumedAt) {
    co_await Seconds(seconds);
    resumedAt = World::Current().frameCount();
}

class RoutineTest : public ::testing::Test {
protected:
    Journal journal;
    World world;
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    host->StartCoroutine(WaitFrames(journal, 2));
    EXPECT_EQ(journal, (Journal{"begin"}));
    world.Step();
    world.Step();
    world.Step();
    EXPECT_EQ(journal, (Journal{"begin", "frame 1", "frame 2", "end"}));
}

struct SecondsCase {
    double step;
    double wait;
    std::uint64_t expectedFrame;
};

class SecondsTest : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsTest, ResumesInTheFirstFrameWhoseClockReachedTheTarget) {
    World world(WorldOptions{GetParam().step});
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
    std::uint64_t resumedAt = 0;
    host->StartCoroutine(WaitSeconds(GetParam().wait, resumedAt));
    world.StepFrames(200);
    EXPECT_EQ(resumedAt, GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Clock, SecondsTest,
                         ::testing::Values(SecondsCase{1.0 / 60.0, 0.5, 30},    // sums of 1/60 are inexact
                                           SecondsCase{1.0 / 60.0, 3.25, 195},
                                           SecondsCase{0.1, 0.25, 3},          // 0.3 is the first past 0.25
                                           SecondsCase{1.0 / 60.0, 0.0, 1},    // never the same frame
                                           SecondsCase{0.02, 1.0, 50}));

Routine Child(Journal& journal) {
    journal.push_back("child begin");
    co_await NextFrame();
    journal.push_back("child end");
}

Routine Parent(Journal& journal) {
    journal.push_back("parent begin");
    co_await Child(journal);
    journal.push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingAChildResumesTheParentWhenTheChildEnds) {
    host->StartCoroutine(Parent(journal));
    EXPECT_EQ(journal, (Journal{"parent begin", "child begin"}));
    world.Step();
    EXPECT_EQ(journal, (Journal{"parent begin", "child begin", "child end", "parent after child"}));
}

Routine WaitUntilFlag(const bool& flag, Journal& journal, bool useWhile) {
    if (useWhile) {
        co_await While([&] { return !flag; });
    } else {
        co_await Until([&] { return flag; });
    }
    journal.push_back("released at " + std::to_string(World::Current().frameCount()));
}

TEST_F(RoutineTest, UntilAndWhileWaitForTheirCondition) {
    for (bool useWhile : {false, true}) {
        journal.clear();
        bool flag = false;
        const auto start = world.frameCount();
        host->StartCoroutine(WaitUntilFlag(flag, journal, useWhile));
        world.StepFrames(3);
        EXPECT_TRUE(journal.empty());
        flag = true;
        world.Step();
        EXPECT_EQ(journal, (Journal{"released at " + std::to_string(start + 4)}));
    }
}

Routine AtEndOfFrame(Journal& journal) {
    co_await EndOfFrame();
    journal.push_back("end of frame " + std::to_string(World::Current().frameCount()));
    co_await EndOfFrame();
    journal.push_back("end of frame " + std::to_string(World::Current().frameCount()));
}

struct LateNoter : Behaviour {
    Journal* journal = nullptr;
    void LateUpdate() override { journal->push_back("late " + std::to_string(World::Current().frameCount())); }
};

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    host->gameObject().AddComponent<LateNoter>()->journal = &journal;
    host->StartCoroutine(AtEndOfFrame(journal));
    world.Step();
    world.Step();
    EXPECT_EQ(journal, (Journal{"late 1", "end of frame 1", "late 2", "end of frame 2"}));
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyedOrDeactivated) {
    for (bool destroy : {true, false}) {
        journal.clear();
        GameObject* object = world.CreateGameObject("owner");
        Host* owner = object->AddComponent<Host>();
        owner->StartCoroutine(WaitFrames(journal, 3));
        world.Step();
        if (destroy) {
            world.DestroyImmediate(object);
        } else {
            object->SetActive(false);
        }
        world.StepFrames(5);
        if (!destroy) object->SetActive(true);
        world.StepFrames(5);
        EXPECT_EQ(journal, (Journal{"begin", "frame " + std::to_string(world.frameCount() - 10)}));
    }
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
    Journal other;
    const RoutineHandle stopped = host->StartCoroutine(WaitFrames(journal, 3));
    host->StartCoroutine(WaitFrames(other, 1));
    host->StopCoroutine(stopped);
    world.StepFrames(3);
    EXPECT_EQ(journal, (Journal{"begin"}));
    EXPECT_EQ(other, (Journal{"begin", "frame 1", "end"}));
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

Routine StopsItself(Host& host, Journal& journal) {
    co_await NextFrame();
    host.StopAllCoroutines();
    journal.push_back("still runs to the next wait");
    co_await NextFrame();
    journal.push_back("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    host->StartCoroutine(StopsItself(*host, journal));
    world.StepFrames(3);
    EXPECT_EQ(journal, (Journal{"still runs to the next wait"}));
}

TEST(RoutineScenes, ARoutineOnAKeptObjectSurvivesASceneChange) {
    Journal kept;
    Journal local;
    World world;
    world.scenes().Register("Next", [](Scene& scene) { scene.CreateGameObject("fresh"); });
    GameObject* keeper = world.CreateGameObject("keeper");
    world.DontDestroyOnLoad(keeper);
    keeper->AddComponent<Host>()->StartCoroutine(WaitFrames(kept, 10));
    world.CreateGameObject("local")->AddComponent<Host>()->StartCoroutine(WaitFrames(local, 10));

    world.scenes().LoadScene("Next");
    world.StepFrames(10);
    EXPECT_EQ(kept.back(), "end");
    EXPECT_EQ(local, (Journal{"begin"}));
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    LogCapture log;
    host->StartCoroutine(Throws());
    world.StepFrames(2);
    EXPECT_TRUE(log.Contains("A routine ended with an exception: boom"));
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

}  // namespace
}  // namespace kivo
