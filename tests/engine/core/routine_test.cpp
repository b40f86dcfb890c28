/*
 * Checks coroutine routines from their first wait to the destruction of their frames. A routine
 * runs at once up to its first co_await and is then resumed by world steps; tests write to a
 * journal and compare it with the expected order. The later tests concern teardown: routines are
 * stopped, started or destroyed from hooks and destructors while the scheduler is busy, and
 * witnesses in the coroutine frames show that a frame goes exactly once. Journals are declared
 * before the world, because destroying the world can still write to them.
 */
#include "engine/core/routine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

using Journal = std::vector<std::string>;

struct Host : Behaviour {};

// The journal is held by reference across waits and must outlive the routine. "end" is written in
// the same step as the last frame entry, as no wait lies between them.
Routine WaitFrames(Journal& journal, int frames) {
    journal.push_back("begin");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        journal.push_back("frame " + std::to_string(World::Current().frameCount()));
    }
    journal.push_back("end");
}

// A resumedAt that stays 0 means the wait never ended, since the first step is frame 1.
Routine WaitSeconds(double seconds, std::uint64_t& resumedAt) {
    co_await Seconds(seconds);
    resumedAt = World::Current().frameCount();
}

class RoutineTest : public ::testing::Test {
protected:
    // The declaration order matters: host needs world, and journal must still exist while world is
    // destroyed.
    Journal journal;
    World world;
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
    host->StartCoroutine(WaitFrames(journal, 2));
    EXPECT_EQ(journal, (Journal{"begin"}));
    world.Step();
    world.Step();
    // One step more than the routine needs, to show that a finished routine is not resumed.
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
    // Enough for the longest case, which resumes at frame 195.
    world.StepFrames(200);
    EXPECT_EQ(resumedAt, GetParam().expectedFrame);
}

// The expected frame is the wait divided by the step, rounded up, and at least 1: 3.25 s at 1/60
// is 195 frames. The first case fails if the clock is compared without allowance for rounding,
// should the summed time fall just short of 0.5.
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
    // The child runs at once up to its own wait, inside the parent's first run. When it ends, the
    // parent goes on in the same step, without losing a frame.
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
        // The condition is the opposite of the one for Until, so both forms release at the same
        // moment and share one expected journal.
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
        // Three steps see the flag unset; the fourth is the first to see it set. The routine must
        // finish within the loop pass, because its condition refers to the local flag.
        EXPECT_EQ(journal, (Journal{"released at " + std::to_string(start + 4)}));
    }
}

Routine AtEndOfFrame(Journal& journal) {
    co_await EndOfFrame();
    journal.push_back("end of frame " + std::to_string(World::Current().frameCount()));
    // Asked for at the end of a frame, this waits for the end of the next one, so the second entry
    // belongs to frame 2.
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
        // Only the deactivated object still exists here. Activating it again must not revive the
        // routine.
        if (!destroy) object->SetActive(true);
        world.StepFrames(5);
        // The single step before the teardown is the only one that counts, and 10 more follow it.
        // In the second pass that step is frame 12 and the count ends at 22, so "frame 12" is
        // expected.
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
    // One routine was stopped and the other ran out; neither may stay in the scheduler's count.
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

Routine StopsItself(Host& host, Journal& journal) {
    co_await NextFrame();
    // Stopping all routines includes the one that is running. It cannot be cut off in the middle
    // of its code, so it goes on to its next co_await and is not resumed from there.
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
    // Keeps this object through the scene change. The other one goes with its scene before the
    // first step, which leaves only the "begin" it wrote when started.
    world.DontDestroyOnLoad(keeper);
    keeper->AddComponent<Host>()->StartCoroutine(WaitFrames(kept, 10));
    world.CreateGameObject("local")->AddComponent<Host>()->StartCoroutine(WaitFrames(local, 10));

    world.scenes().LoadScene("Next");
    world.StepFrames(10);
    EXPECT_EQ(kept.back(), "end");
    EXPECT_EQ(local, (Journal{"begin"}));
}

// Notes in the journal when its routine's frame goes, however the routine ends.
class FrameWitness {
public:
    FrameWitness(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    ~FrameWitness() { journal_.push_back(label_ + " gone"); }
    // A copy would write a second entry and spoil the count of one per frame.
    FrameWitness(const FrameWitness&) = delete;
    FrameWitness& operator=(const FrameWitness&) = delete;

private:
    Journal& journal_;
    std::string label_;
};

// The label is taken by value, so the coroutine frame owns its copy and does not depend on the
// caller's string across waits.
Routine WitnessedChild(Journal& journal, std::string label) {
    FrameWitness witness(journal, label + " child");
    for (;;) co_await NextFrame();
}

// Waits for ever, at its own wait or inside a child routine.
Routine Witnessed(Journal& journal, std::string label, bool throughChild) {
    FrameWitness witness(journal, label);
    // The child never ends, so with throughChild set the routine stays here and the loop below is
    // not reached. Destroying the routine then has to take the child's frame with it.
    if (throughChild) co_await WitnessedChild(journal, label);
    for (;;) co_await NextFrame();
}

std::size_t Count(const Journal& journal, const std::string& entry) {
    return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), entry));
}

enum class Hook { OnDisable, OnDestroy };
enum class Tidy { StopOwn, StopOther, StartFresh };

// Runs a routine from OnEnable and tidies up in one of its teardown hooks, as game
// behaviours do: stops it, stops another behaviour's routine, or starts a fresh one.
struct TidyingHost : Behaviour {
    Journal* journal = nullptr;
    std::string label;
    Hook hook = Hook::OnDisable;
    Tidy tidy = Tidy::StopOwn;
    bool throughChild = false;
    RoutineHandle own;
    // Set from outside once the other behaviour has started its routine. Left empty, it makes
    // StopOther a stop with nothing to stop.
    RoutineHandle other;

    // Uses journal and label, so both must be set before the hook runs. BuildBoard does this
    // inside the scene's build function, after AddComponent has returned.
    void OnEnable() override { own = StartCoroutine(Witnessed(*journal, label, throughChild)); }
    void OnDisable() override {
        if (hook == Hook::OnDisable) TidyUp();
    }
    void OnDestroy() override {
        if (hook == Hook::OnDestroy) TidyUp();
    }
    void TidyUp() {
        switch (tidy) {
            case Tidy::StopOwn: StopCoroutine(own); break;
            case Tidy::StopOther: StopCoroutine(other); break;
            // The owner is already being torn down here, and the new routine's frame must go with
            // the rest.
            case Tidy::StartFresh: StartCoroutine(Witnessed(*journal, "fresh", throughChild)); break;
        }
    }
};

enum class Teardown { SceneChange, WorldDestruction };

struct TeardownCase {
    Teardown teardown;
    Hook hook;
    Tidy tidy;
    bool otherGoesFirst;  // the other behaviour's object is torn down before the tidying one's
    bool throughChild;
};

RoutineHandle OwnRoutineOf(const World& world, const char* name) {
    return world.Find(name)->GetComponent<TidyingHost>()->own;
}

class RoutineTeardownTest : public ::testing::TestWithParam<TeardownCase> {
protected:
    // A scene of two hosts, each running its routine; the tidying one knows the other's.
    void BuildBoard(World& world, Journal& journal) {
        const TeardownCase& c = GetParam();
        world.scenes().Register("Empty", [](Scene&) {});
        // The case is captured by copy because the world keeps this function. The journal is
        // captured by reference and has to outlive the world.
        world.scenes().Register("Board", [&journal, c](Scene& scene) {
            const auto add = [&](const char* label) {
                auto* host = scene.CreateGameObject(label)->AddComponent<TidyingHost>();
                host->journal = &journal;
                host->label = label;
                host->throughChild = c.throughChild;
                return host;
            };
            // The order of creation decides which of the two is torn down first, so the other one
            // is created either before or after the tidying one.
            TidyingHost* other = c.otherGoesFirst ? add("other") : nullptr;
            TidyingHost* tidying = add("tidying");
            if (other == nullptr) other = add("other");
            tidying->hook = c.hook;
            tidying->tidy = c.tidy;
            // The other stops its own routine, in the hook the tidying one leaves alone.
            other->hook = c.hook == Hook::OnDisable ? Hook::OnDestroy : Hook::OnDisable;
        });
        world.scenes().LoadScene("Board");
        // Only possible after LoadScene, because the handle exists once OnEnable has started the
        // other's routine. When the other goes first, the tidying hook later stops a routine that
        // has already ended.
        world.Find("tidying")->GetComponent<TidyingHost>()->other = OwnRoutineOf(world, "other");
    }
};

// Every frame goes exactly once, during the teardown: none lingers after its owner.
TEST_P(RoutineTeardownTest, HooksMayStopAndStartRoutinesDuringTeardown) {
    const TeardownCase& c = GetParam();
    // Declared outside the block, so that it can be read after the world is gone. For
    // WorldDestruction the closing brace is the teardown itself.
    Journal journal;
    {
        World world;
        BuildBoard(world, journal);
        world.StepFrames(2);
        ASSERT_TRUE(journal.empty());
        if (c.teardown == Teardown::SceneChange) {
            world.scenes().LoadScene("Empty");
            // The scene change ends its routines before LoadScene returns, with no step needed.
            EXPECT_EQ(world.routines().activeCount(), 0u);
            world.StepFrames(2);
        }
    }
    std::vector<std::string> expected{"tidying", "other"};
    if (c.tidy == Tidy::StartFresh) expected.push_back("fresh");
    for (const std::string& label : expected) {
        EXPECT_EQ(Count(journal, label + " gone"), 1u) << label;
        EXPECT_EQ(Count(journal, label + " child gone"), c.throughChild ? 1u : 0u) << label;
    }
}

// Builds all combinations: 2 teardowns, 2 hooks, 3 ways to tidy, 2 orders, with and without a
// child, 48 cases in all.
std::vector<TeardownCase> TeardownCases() {
    std::vector<TeardownCase> cases;
    for (Teardown teardown : {Teardown::SceneChange, Teardown::WorldDestruction}) {
        for (Hook hook : {Hook::OnDisable, Hook::OnDestroy}) {
            for (Tidy tidy : {Tidy::StopOwn, Tidy::StopOther, Tidy::StartFresh}) {
                for (bool otherGoesFirst : {false, true}) {
                    for (bool throughChild : {false, true}) {
                        cases.push_back({teardown, hook, tidy, otherGoesFirst, throughChild});
                    }
                }
            }
        }
    }
    return cases;
}

std::string TeardownCaseName(const ::testing::TestParamInfo<TeardownCase>& info) {
    const TeardownCase& c = info.param;
    // Indexed by the value of Tidy, so the order must match the enum. A full name reads, for
    // example, SceneChange_OnDisable_StopsItsOwn_OtherGoesAfter_InAChild.
    static const char* const kTidies[] = {"StopsItsOwn", "StopsTheOthers", "StartsAFreshOne"};
    return std::string(c.teardown == Teardown::SceneChange ? "SceneChange" : "WorldDestruction") +
           (c.hook == Hook::OnDisable ? "_OnDisable" : "_OnDestroy") + "_" + kTidies[static_cast<int>(c.tidy)] +
           (c.otherGoesFirst ? "_OtherGoesFirst" : "_OtherGoesAfter") + (c.throughChild ? "_InAChild" : "");
}

INSTANTIATE_TEST_SUITE_P(Hooks, RoutineTeardownTest, ::testing::ValuesIn(TeardownCases()), TeardownCaseName);

// Changes the scene from inside its step, so the teardown runs while the pass walks the routines.
Routine ChangesScene(World& world, Journal& journal) {
    FrameWitness witness(journal, "changer");
    co_await NextFrame();
    // This destroys the routine's own owner while the routine is running. The code after it may
    // use only what outlives the scene, here the world and the journal.
    world.scenes().LoadScene("Empty");
    journal.push_back("changer goes on");
    co_await NextFrame();
    journal.push_back("changer never");
}

enum class Stopped { TheChangerItself, ARoutineBefore, ARoutineAfter };

class RoutineStepTeardownTest : public ::testing::TestWithParam<Stopped> {};

TEST_P(RoutineStepTeardownTest, AHookMayStopARoutineWhileAnotherRoutinesStepChangesTheScene) {
    Journal journal;
    World world;
    world.scenes().Register("Empty", [](Scene&) {});
    world.scenes().Register("Board", [&journal](Scene& scene) {
        for (const char* label : {"before", "tidying", "after"}) {
            auto* host = scene.CreateGameObject(label)->AddComponent<TidyingHost>();
            host->journal = &journal;
            host->label = label;
            // Only the tidying host is given a handle later; "before" and "after" keep an empty
            // one, so their hooks must cope with stopping nothing.
            host->tidy = Tidy::StopOther;
        }
    });
    world.scenes().LoadScene("Board");
    auto* tidying = world.Find("tidying")->GetComponent<TidyingHost>();
    // The changer belongs to the tidying host, next to the routine that host started in OnEnable.
    // The scene change therefore ends two routines of the same owner, one of them in the middle of
    // its step.
    const RoutineHandle changer = tidying->StartCoroutine(ChangesScene(world, journal));
    switch (GetParam()) {
        case Stopped::TheChangerItself: tidying->other = changer; break;
        case Stopped::ARoutineBefore: tidying->other = OwnRoutineOf(world, "before"); break;
        case Stopped::ARoutineAfter: tidying->other = OwnRoutineOf(world, "after"); break;
    }
    // The change happens in frame 1. The further frames would resume the changer once more if it
    // had wrongly been kept.
    world.StepFrames(3);
    EXPECT_EQ(Count(journal, "changer goes on"), 1u);
    EXPECT_EQ(Count(journal, "changer never"), 0u);
    for (const char* label : {"before", "tidying", "after", "changer"}) {
        EXPECT_EQ(Count(journal, std::string(label) + " gone"), 1u) << label;
    }
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

std::string StoppedName(const ::testing::TestParamInfo<Stopped>& info) {
    // Indexed by the value of Stopped, so the order must match the enum.
    static const char* const kNames[] = {"TheChangerItself", "ARoutineBefore", "ARoutineAfter"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Targets, RoutineStepTeardownTest,
                         ::testing::Values(Stopped::TheChangerItself, Stopped::ARoutineBefore, Stopped::ARoutineAfter),
                         StoppedName);

// A frame's local that tidies as the frame goes: stops one routine and starts another.
class TidyingLocal {
public:
    TidyingLocal(RoutineScheduler& routines, RoutineHandle& toStop, Journal& journal)
        : routines_(routines), toStop_(toStop), journal_(journal) {}
    ~TidyingLocal() {
        // Read through the reference only now, because the handle may be assigned after this local
        // was created, as in the cases where the other routine starts second.
        routines_.Stop(toStop_);
        // Without an owner, the fresh routine is not tied to a scene. It is added while the
        // scheduler may be walking its list, so that walk has to allow for the list growing.
        routines_.Start(Witnessed(journal_, "fresh", false), nullptr);
    }
    TidyingLocal(const TidyingLocal&) = delete;
    TidyingLocal& operator=(const TidyingLocal&) = delete;

private:
    RoutineScheduler& routines_;
    RoutineHandle& toStop_;
    Journal& journal_;
};

Routine TidiesAsItGoes(RoutineScheduler& routines, RoutineHandle& toStop, Journal& journal) {
    TidyingLocal local(routines, toStop, journal);
    for (;;) co_await NextFrame();
}

struct FrameTeardownCase {
    Teardown teardown;
    bool otherStartsFirst;
};

class RoutineFrameTeardownTest : public ::testing::TestWithParam<FrameTeardownCase> {};

TEST_P(RoutineFrameTeardownTest, AFrameGoingMayStopAndStartRoutinesWhileTheListIsWalked) {
    const FrameTeardownCase& c = GetParam();
    Journal journal;
    // Outside the block like the journal, because the local's destructor still reads the handle
    // while the world is being destroyed.
    RoutineHandle other;
    {
        World world;
        world.scenes().Register("Empty", [](Scene&) {});
        Host* host = world.CreateGameObject("host")->AddComponent<Host>();
        const auto startOther = [&] { other = host->StartCoroutine(Witnessed(journal, "other", true)); };
        // The order of the two starts puts the routine to be stopped before or after the tidying
        // one in the list, so it may already be gone when the destructor stops it.
        if (c.otherStartsFirst) startOther();
        host->StartCoroutine(TidiesAsItGoes(world.routines(), other, journal));
        if (!c.otherStartsFirst) startOther();
        world.Step();
        if (c.teardown == Teardown::SceneChange) {
            world.scenes().LoadScene("Empty");
            world.StepFrames(2);
            EXPECT_EQ(Count(journal, "fresh gone"), 0u) << "an ownerless routine lives on";
            // The one left is the fresh routine: both routines owned by host ended with the scene.
            // It goes with the world, and the counts after the block check that this happens once.
            EXPECT_EQ(world.routines().activeCount(), 1u);
        }
    }
    for (const char* label : {"other", "other child", "fresh"}) {
        EXPECT_EQ(Count(journal, std::string(label) + " gone"), 1u) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(Teardowns, RoutineFrameTeardownTest,
                         ::testing::Values(FrameTeardownCase{Teardown::SceneChange, false},
                                           FrameTeardownCase{Teardown::SceneChange, true},
                                           FrameTeardownCase{Teardown::WorldDestruction, false},
                                           FrameTeardownCase{Teardown::WorldDestruction, true}),
                         [](const ::testing::TestParamInfo<FrameTeardownCase>& info) {
                             return std::string(info.param.teardown == Teardown::SceneChange ? "SceneChange"
                                                                                             : "WorldDestruction") +
                                    (info.param.otherStartsFirst ? "_OtherStartsFirst" : "_OtherStartsAfter");
                         });

Routine Throws() {
    // The wait moves the throw out of StartCoroutine and into a step.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    LogCapture log;
    host->StartCoroutine(Throws());
    // The exception must not leave StepFrames; it ends only its routine and is logged with its
    // what() text.
    world.StepFrames(2);
    EXPECT_TRUE(log.Contains("A routine ended with an exception: boom"));
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

}  // namespace
}  // namespace kivo
