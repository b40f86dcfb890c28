/*
 * Pins down when a World calls its behaviours' hooks and when creation, activation, destruction,
 * delayed calls and posted work take effect. The ordering tests give Recorder components a shared
 * Journal that collects lines such as "a.Awake", advance the world with Step and compare the whole
 * list. Awake and OnEnable can be recorded between frames, inside AddComponent or SetActive, while
 * Start, Update and LateUpdate wait for a Step. Some tests clear the journal after setup, so
 * moving a clear changes what they expect.
 */
#include "engine/core/world.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/core/recorder.h"

namespace kivo {
namespace {

using test::Recorder;
using Journal = std::vector<std::string>;

// Spawns a child recorder from inside its own Update, once.
class Spawner : public Behaviour {
public:
    explicit Spawner(Journal& journal) : journal_(journal) {}

protected:
    void Update() override {
        if (spawned_) return;
        spawned_ = true;
        // On an active object AddComponent runs Awake and OnEnable before it returns, so both
        // lines land in the journal in the middle of this Update.
        world().CreateGameObject("spawned")->AddComponent<Recorder>(journal_, "spawned");
    }

private:
    World& world() const { return gameObject().world(); }
    Journal& journal_;
    bool spawned_ = false;
};

TEST(World, RunsHooksInFrameOrderAndStartBeforeFirstUpdate) {
    Journal journal;  // outlives the world, whose end still notifies recorders
    World world;
    world.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));

    world.Step();
    world.Step();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                "a.LateUpdate"}));
}

TEST(World, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Journal journal;  // outlives the world, whose end still notifies recorders
    World world;
    world.CreateGameObject("spawner")->AddComponent<Spawner>(journal);

    world.Step();
    EXPECT_EQ(journal, (Journal{"spawned.Awake", "spawned.OnEnable"}));
    // The spawn came in the first frame's Update, after that frame's start pass, so Start and the
    // first Update both fall in this second frame.
    world.Step();
    EXPECT_EQ(journal, (Journal{"spawned.Awake", "spawned.OnEnable", "spawned.Start", "spawned.Update",
                                "spawned.LateUpdate"}));
}

// Shows two objects from its Start.
class Activator : public Behaviour {
public:
    Activator(Journal& journal, std::vector<GameObject*> targets) : journal_(journal), targets_(std::move(targets)) {}

protected:
    void Start() override {
        journal_.push_back("activator.Start");
        for (GameObject* target : targets_) target->SetActive(true);
    }

private:
    Journal& journal_;
    std::vector<GameObject*> targets_;
};

TEST(World, BehavioursReadyDuringTheStartPassStartInItOnlyIfTheirTurnIsStillToCome) {
    Journal journal;  // outlives the world, whose end still notifies recorders
    World world;
    // Objects and their components are both set up in the order earlier, activator, later,
    // disabled. Reordering these lines can change whose turn is still to come when the activator
    // starts.
    GameObject* earlier = world.CreateGameObject("earlier");
    earlier->SetActive(false);
    earlier->AddComponent<Recorder>(journal, "earlier");
    GameObject* activator = world.CreateGameObject("activator");
    GameObject* later = world.CreateGameObject("later");
    later->SetActive(false);
    activator->AddComponent<Activator>(journal, std::vector<GameObject*>{earlier, later});
    later->AddComponent<Recorder>(journal, "later");
    GameObject* disabled = world.CreateGameObject("disabled");
    auto* waiting = disabled->AddComponent<Recorder>(journal, "disabled");
    // The object is active, so its recorder has already had Awake and OnEnable; only Start is
    // still outstanding. That is why the second frame shows no Awake for it.
    waiting->SetEnabled(false);
    journal.clear();

    world.Step();
    // The turn of "earlier" had passed when it was activated, so it gets neither Start nor Update
    // in this frame. "later" still had its turn ahead and runs all three.
    EXPECT_EQ(journal, (Journal{"activator.Start", "earlier.Awake", "earlier.OnEnable", "later.Awake",
                                "later.OnEnable", "later.Start", "later.Update", "later.LateUpdate"}));
    journal.clear();
    waiting->SetEnabled(true);
    world.Step();
    // SetEnabled records OnEnable at once, before the Step. The frame then finishes each pass over
    // all behaviours before the next, so both outstanding Starts precede the first Update.
    EXPECT_EQ(journal, (Journal{"disabled.OnEnable", "earlier.Start", "disabled.Start", "earlier.Update",
                                "later.Update", "disabled.Update", "earlier.LateUpdate", "later.LateUpdate",
                                "disabled.LateUpdate"}));
}

TEST(World, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal journal;  // outlives the world, whose end still notifies recorders
    World world;
    GameObject* object = world.CreateGameObject("a");
    object->AddComponent<Recorder>(journal, "a");
    Ref<GameObject> ref(object);
    world.Step();
    journal.clear();

    // Called between frames, so the end of the frame means the end of the next Step: the object
    // gets one more Update and LateUpdate before OnDisable and OnDestroy.
    world.Destroy(object);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(World, DestroyingAParentTakesItsChildren) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    Ref<GameObject> child(world.CreateGameObject("child", &parent->transform()));
    world.DestroyImmediate(parent);
    EXPECT_FALSE(child);
}

// Runs a given action when its object is destroyed.
class OnDestroyAction : public Behaviour {
public:
    explicit OnDestroyAction(std::function<void()> action) : action_(std::move(action)) {}

protected:
    void OnDestroy() override { action_(); }

private:
    std::function<void()> action_;
};

TEST(World, WhatHooksAddToADestroyedTreeGoesWithItAndWhatTheyTakeOutStays) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* leaving = world.CreateGameObject("leaving", &parent->transform());
    Ref<GameObject> added;
    // The action runs inside DestroyImmediate below, so it changes the parent's children while the
    // tree is being taken down. The locals it captures by reference are still in scope then.
    parent->AddComponent<OnDestroyAction>([&] {
        added = world.CreateGameObject("added", &parent->transform());
        leaving->transform().SetParent(nullptr);
    });
    Ref<GameObject> left(leaving);
    world.DestroyImmediate(parent);
    EXPECT_FALSE(added);
    EXPECT_TRUE(left);
}

TEST(World, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    Journal journal;  // outlives the world, whose end still notifies recorders
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    child->AddComponent<Recorder>(journal, "child");
    journal.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // The recorder has not started yet, and a frame spent inactive adds neither Start nor Update.
    // Reactivation does not repeat Awake either.
    world.Step();
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.OnEnable"}));
}

TEST(World, InactiveObjectAwakesOnFirstActivation) {
    Journal journal;  // outlives the world, whose end still notifies recorders
    World world;
    GameObject* object = world.CreateGameObject("later");
    object->SetActive(false);
    object->AddComponent<Recorder>(journal, "later");
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_EQ(journal, (Journal{"later.Awake", "later.OnEnable"}));
}

struct Fielded : Behaviour {
    int field = 0;
    // Starts at -1 so that an Awake that never ran can be told from one that saw the default
    // field, 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = field; }
};

TEST(World, TemplatesSetFieldsBeforeAwake) {
    World world;
    Template factory = [](Scene& scene) {
        GameObject* root = scene.CreateGameObject("made");
        // Inside a template AddComponent returns before Awake, which leaves time to set the field.
        // If Awake ran within the call, seenInAwake would be 0 instead of 7.
        root->AddComponent<Fielded>()->field = 7;
        return root;
    };
    GameObject* made = world.Instantiate(factory, Vec3(1, 2, 3), kIdentityRotation);
    EXPECT_EQ(made->GetComponent<Fielded>()->seenInAwake, 7);
    EXPECT_EQ(made->transform().position(), Vec3(1, 2, 3));
}

TEST(World, FindsObjectsByTypeAndNameOnlyWhenActive) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    Fielded* fielded = a->AddComponent<Fielded>();
    world.CreateGameObject("b", &a->transform());
    EXPECT_EQ(world.FindObjectOfType<Fielded>(), fielded);
    EXPECT_NE(world.Find("a/b"), nullptr);
    // The child b stays active itself but becomes inactive through its parent, which is enough to
    // hide it from Find.
    a->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Fielded>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Fielded>(true), fielded);
    EXPECT_EQ(world.Find("b"), nullptr);
}

TEST(World, InvokeRunsOnceAfterItsDelayUnlessCancelled) {
    World world;
    auto* owner = world.CreateGameObject("owner")->AddComponent<Fielded>();
    int calls = 0;
    int cancelledCalls = 0;
    owner->Invoke(0.5f, [&] { ++calls; });
    const auto cancelled = owner->Invoke(0.5f, [&] { ++cancelledCalls; });
    owner->CancelInvoke(cancelled);

    // A frame is 1/60 s: 29 frames reach about 0.483 s, short of the delay, and the 30th reaches
    // 0.5 s. The 60 frames after that would expose a repeat.
    world.StepFrames(29);
    EXPECT_EQ(calls, 0);
    world.StepFrames(1);  // t = 0.5
    EXPECT_EQ(calls, 1);
    world.StepFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelledCalls, 0);
}

TEST(World, InvokeDiesWithItsOwner) {
    World world;
    GameObject* object = world.CreateGameObject("owner");
    int calls = 0;
    object->AddComponent<Fielded>()->Invoke(0.1f, [&] { ++calls; });
    world.DestroyImmediate(object);
    // Runs well past the 0.1 s delay, so a call that outlived its owner would be counted.
    world.StepSeconds(1.0);
    EXPECT_EQ(calls, 0);
}

TEST(World, RefusesToParentAnObjectUnderItsOwnChild) {
    World world;
    // Has to exist before the refused SetParent, which reports through the log and leaves the
    // parent at the top level.
    LogCapture log;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot parent \"parent\" under itself or its own child."));
}

TEST(World, PostedWorkRunsOnTheNextFrame) {
    World world;
    int delivered = 0;
    world.PostToMainThread([&] { ++delivered; });
    EXPECT_EQ(delivered, 0);
    world.Step();
    EXPECT_EQ(delivered, 1);
}

}  // namespace
}  // namespace kivo

namespace kivo {
namespace {

TEST(World, AHookAddedDuringItsPhaseRunsFromTheNextFrame) {
    World world;
    std::vector<std::string> calls;
    bool added = false;
    world.OnPhase(FramePhase::Advance, 0, [&] {
        calls.push_back("first");
        if (added) return;
        added = true;
        // Order -1 sorts ahead of the hook at 0, yet the new hook does not run in the frame that
        // adds it. Frame 1 gives "first"; frame 2 gives "added", then "first".
        world.OnPhase(FramePhase::Advance, -1, [&] { calls.push_back("added"); });
    });
    world.Step();
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added", "first"}));
}

}  // namespace
}  // namespace kivo
