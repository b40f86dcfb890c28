/*
 * Covers single tweens from creation to their end: values per frame, delays, loops, relative and
 * From starts, rotations, killing, callbacks, awaiting from routines and stale handles. A
 * TweenManager obtained from the world creates each tween and returns a Tween handle, whose
 * setters are chained before the first step. Nothing moves until the world is stepped, so tests
 * step a counted number of frames and compare exactly where the arithmetic allows it. Frame counts
 * follow from the step: at 1/8 s, a 1 s tween takes 8 frames.
 */
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace kivo {
namespace {

using Journal = std::vector<std::string>;

// Steps of 1/8 s are exact in binary, so times and linear values compare exactly.
constexpr double kStep = 0.125;

class TweenTest : public ::testing::Test {
protected:
    World world{WorldOptions{kStep}};
    TweenManager& tweens = world.Service<TweenManager>();

    Transform& Make(const Vec3& localPosition = Vec3(0.0f), Transform* parent = nullptr) {
        Transform& t = world.CreateGameObject("object", parent)->transform();
        t.SetLocalPosition(localPosition);
        return t;
    }

    // Steps the world until the tween completes and returns that frame's number. 0 serves as the
    // mark for not yet complete, so it is also the result when 1000 steps were not enough.
    std::uint64_t FrameWhenComplete(Tween tween) {
        std::uint64_t frame = 0;
        tween.OnComplete([&] { frame = world.frameCount(); });
        for (int i = 0; i < 1000 && frame == 0; ++i) world.Step();
        return frame;
    }
};

// At 60 frames a second the frame times are not exact; the end still is.
TEST(TweenEndTest, LandsExactlyOnItsEndWithEveryEase) {
    World world;
    TweenManager& tweens = world.Service<TweenManager>();
    const Vec3 end(0.7f, -0.3f, 1.1f);
    // The enum is walked by number up to InOutElastic, so a curve declared after that one would
    // not be tested here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
        Transform& t = world.CreateGameObject("object")->transform();
        t.SetLocalPosition(Vec3(0.1f, 0.2f, 0.3f));
        Tween tween = tweens.LocalMove(t, end, 0.5f).SetEase(static_cast<Ease>(e));
        // 30 frames at 60 a second add up to the tween's 0.5 s.
        world.StepFrames(30);
        EXPECT_FALSE(tween.IsActive()) << "ease " << e;
        EXPECT_EQ(t.localPosition(), end) << "ease " << e;
    }
}

// One kind of value a tween can drive: start creates the tween with a duration of 1 s, and read
// returns the current value widened to four components, with unused ones set to 0 so that one
// comparison fits them all.
struct Channel {
    const char* name;
    std::function<Tween(TweenManager&, Transform&)> start;
    std::function<Vec4(const Transform&)> read;
    Vec4 end;
    bool exact;  // a world position is read back through the parent's matrix
};

// The table below is at namespace scope, so its lambdas cannot capture a test's locals and share
// these variables instead. The start functions reset them, which keeps one run from affecting the
// next.
float customValue = 0.0f;
Color customColor;

const Channel kChannels[] = {
    {"world position", [](TweenManager& m, Transform& t) { return m.Move(t, Vec3(0.3f, 0.1f, -0.7f), 1.0f); },
     [](const Transform& t) { return Vec4(t.position(), 0.0f); }, Vec4(0.3f, 0.1f, -0.7f, 0.0f), false},
    {"scale", [](TweenManager& m, Transform& t) { return m.Scale(t, 1.3f, 1.0f); },
     [](const Transform& t) { return Vec4(t.localScale(), 0.0f); }, Vec4(1.3f, 1.3f, 1.3f, 0.0f), true},
    {"float", [](TweenManager& m, Transform&) {
         customValue = 0.1f;
         return m.To([] { return customValue; }, [](float v) { customValue = v; }, 0.7f, 1.0f);
     },
     [](const Transform&) { return Vec4(customValue, 0.0f, 0.0f, 0.0f); }, Vec4(0.7f, 0.0f, 0.0f, 0.0f), true},
    {"colour", [](TweenManager& m, Transform&) {
         customColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
         return m.To([] { return customColor; }, [](const Color& c) { customColor = c; },
                     Color{0.3f, 0.6f, 0.9f, 0.1f}, 1.0f);
     },
     [](const Transform&) { return Vec4(customColor.r, customColor.g, customColor.b, customColor.a); },
     Vec4(0.3f, 0.6f, 0.9f, 0.1f), true},
};

TEST_F(TweenTest, EveryChannelLandsExactlyInTheFrameItsTimeIsUp) {
    for (const Channel& channel : kChannels) {
        Transform& parent = Make(Vec3(1.0f, 2.0f, 3.0f));
        // The parent's offset and scale make the local and world positions of t differ, so the
        // world position tween has to convert between them.
        parent.SetLocalScale(Vec3(2.0f));
        Transform& t = Make(Vec3(0.1f), &parent);
        Tween tween = channel.start(tweens, t).SetEase(Ease::InOutCubic);
        // 1 s at 1/8 s a frame: the first step is in the next frame, the last 8 frames on.
        const std::uint64_t created = world.frameCount();
        EXPECT_EQ(FrameWhenComplete(tween), created + 8) << channel.name;
        const Vec4 value = channel.read(t);
        if (channel.exact) {
            EXPECT_EQ(value, channel.end) << channel.name;
        }
        // Inexact channels are held only to this check, which allows a few units in the last place
        // of a float.
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(value[i], channel.end[i]) << channel.name;
        EXPECT_FALSE(tween.IsActive()) << channel.name;
    }
}

TEST_F(TweenTest, StepsFromTheFrameAfterItsCreationLikeASecondsWait) {
    float value = 0.0f;
    Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    std::vector<float> seen;
    while (tween.IsActive()) {
        world.Step();
        seen.push_back(value);
    }
    // The first step already advances by 0.125 s of 0.5 s, so the first value seen is 0.25 and not
    // the start value 0.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    Transform& t = Make(Vec3(0.0f));
    Tween tween = tweens.LocalMove(t, Vec3(2.0f, 0.0f, 0.0f), 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    world.Step();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    t.SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));  // moved during the delay
    world.Step();
    // Frame 2 uses up the 0.25 s delay exactly, so the tween has not yet moved the target.
    EXPECT_EQ(t.localPosition().x, 1.0f);
    world.Step();
    EXPECT_TRUE(tween.IsPlaying());
    // The start is read as 1.0 when the delay ends, which gives 1 + (2 - 1) * 0.25 = 1.25. A start
    // taken at creation would have given 0.5.
    EXPECT_EQ(t.localPosition().x, 1.25f);
    // Elapsed and Progress leave the delay out: one frame of 0.125 s out of 0.5 s is a quarter.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.125f);
    EXPECT_FLOAT_EQ(tween.Progress(), 0.25f);
    // Delay and duration together are 0.75 s, which is 6 frames.
    EXPECT_EQ(FrameWhenComplete(tween), 6u);
    EXPECT_EQ(t.localPosition().x, 2.0f);
}

struct LoopCase {
    int loops;
    LoopType type;
    std::vector<float> values;  // one per frame, 0 → 1 over 0.5 s, linear
};

// With Restart, the frame on a loop boundary already belongs to the next loop and shows 0; only
// the last loop ends on 1. With PingPong both loops meet at 1, so the turn is visible. A count of
// 0 plays once.
const LoopCase kLoopCases[] = {
    {2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {2, LoopType::PingPong, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
    {3, LoopType::PingPong,
     {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {0, LoopType::PingPong, {0.25f, 0.5f, 0.75f, 1.0f}},
};

TEST_F(TweenTest, LoopsRestartOrPingPongAndCompleteOnceAfterTheLastLoop) {
    for (const LoopCase& c : kLoopCases) {
        float value = 0.0f;
        int completions = 0;
        Tween tween = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        // The limit of 100 frames stops the test if the loops never end.
        while (tween.IsActive() && seen.size() < 100) {
            world.Step();
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values) << c.loops << " loops";
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, AnEndlessPingPongNeverCompletesAndTurnsAtEachEnd) {
    Transform& t = Make(Vec3(0.0f, 10.0f, 0.0f));
    bool completed = false;
    Tween bob = tweens.LocalMove(t, Vec3(0.0f, 15.0f, 0.0f), 1.0f)
                    .SetEase(Ease::InOutCubic)
                    .SetLoops(-1, LoopType::PingPong)
                    .OnComplete([&] { completed = true; });
    int turns = 0;
    float last = 10.0f;
    float direction = 1.0f;
    for (int frame = 0; frame < 80; ++frame) {  // 10 s
        world.Step();
        const float y = t.localPosition().y;
        EXPECT_GE(y, 10.0f);
        EXPECT_LE(y, 15.0f);
        // A step against the current direction means the value has turned since the last frame, so
        // a turn is counted one frame after it happens.
        if ((y - last) * direction < 0.0f) {
            ++turns;
            direction = -direction;
        }
        last = y;
    }
    // One way takes 1 s, so over 10 s the value turns at 1, 2 and so on up to 9 s. The turn at 10
    // s falls on the last frame and would only show in the next one.
    EXPECT_EQ(turns, 9);
    EXPECT_TRUE(bob.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, RelativeEndsAddToTheStartValue) {
    Transform& t = Make(Vec3(2.0f, 1.0f, 0.0f));
    t.SetLocalScale(Vec3(0.5f));
    tweens.LocalMove(t, Vec3(-240.0f, 0.0f, 0.0f), 0.5f).SetRelative();
    tweens.Scale(t, 0.0625f, 0.5f).SetRelative();
    world.StepSeconds(0.5);
    // The end is an offset from the start: 2 - 240 = -238 for x, and 0.5 + 0.0625 = 0.5625 on each
    // axis of the scale.
    EXPECT_EQ(t.localPosition(), Vec3(-238.0f, 1.0f, 0.0f));
    EXPECT_EQ(t.localScale(), Vec3(0.5625f));
}

TEST_F(TweenTest, FromPutsTheTargetAtTheStartValueAtOnce) {
    Transform& t = Make();
    t.SetLocalScale(Vec3(1.2f));
    // The scale passed as the end is read while it is still 1.2; From then sets the target to 0.5.
    // Setting 0.5 first would make start and end the same.
    Tween grow = tweens.Scale(t, t.localScale(), 2.0f).From(Vec3(0.5f)).SetEase(Ease::OutElastic);
    EXPECT_EQ(t.localScale(), Vec3(0.5f));
    Color glow{0.0f, 0.0f, 0.0f, 0.0f};
    tweens.To([&] { return glow; }, [&](const Color& c) { glow = c; }, Color{0.4f, 0.4f, 0.4f, 1.0f}, 2.0f)
        .From(Color{0.0f, 0.0f, 0.0f, 1.0f});
    // No step has run yet, so From itself must have written the start value through the setter.
    EXPECT_EQ(glow, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
    world.StepSeconds(2.0);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_EQ(t.localScale(), Vec3(1.2f));
    EXPECT_EQ(glow, (Color{0.4f, 0.4f, 0.4f, 1.0f}));
}

TEST_F(TweenTest, FromOfTheWrongKindIsAnErrorAndChangesNothing) {
    LogCapture log;
    Transform& t = Make(Vec3(1.0f));
    // A colour does not fit a position tween. The call is reported in the log and must leave the
    // target where it is, which is why the start of 1 differs from the colour's values.
    tweens.LocalMove(t, Vec3(2.0f), 1.0f).From(Color{});
    EXPECT_TRUE(log.Contains("A tween's From value must be of the kind it tweens."));
    EXPECT_EQ(t.localPosition(), Vec3(1.0f));
}

// A rotation given as Euler angles, with the z angle expected at half time. Comparing halfway
// shows which way round the turn went, which the end alone cannot tell.
struct EulerCase {
    const char* name;
    Vec3 start;
    Vec3 end;
    bool relative;
    RotateMode mode;
    float halfwayZ;  // the z Euler angle read back halfway, in [0, 360)
};

// The halfway values are worked out from the angles: -360 gives -180, read as 180; -180 gives -90,
// read as 270; 350 to 30 goes up by 40, so 370 is read as 10; 540 gives 270. The half turn could
// go either way, and the sign of the given angle decides it.
const EulerCase kEulerCases[] = {
    {"relative full turn", Vec3(0.0f), Vec3(0.0f, 0.0f, -360.0f), true, RotateMode::Shortest, 180.0f},
    {"absolute -180 turns clockwise", Vec3(0.0f), Vec3(0.0f, 0.0f, -180.0f), false, RotateMode::Shortest, 270.0f},
    {"short way across 0", Vec3(0.0f, 0.0f, 350.0f), Vec3(0.0f, 0.0f, 30.0f), false, RotateMode::Shortest, 10.0f},
    {"full mode takes the numbers", Vec3(0.0f), Vec3(0.0f, 0.0f, 540.0f), false, RotateMode::Full, 270.0f},
};

TEST_F(TweenTest, EulerRotationsInterpolateTheAngles) {
    for (const EulerCase& c : kEulerCases) {
        Transform& t = Make();
        t.SetLocalRotation(Euler(c.start));
        tweens.LocalRotate(t, c.end, 1.0f, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
        world.StepSeconds(0.5);
        EXPECT_NEAR(EulerAngles(t.localRotation()).z, c.halfwayZ, 1e-3f) << c.name;
        world.StepSeconds(0.5);
        // A relative tween ends at start plus end, an absolute one at end itself. Angle compares
        // orientations, so 540 and 180 degrees count as equal.
        EXPECT_LT(Angle(t.localRotation(), Euler(c.start + (c.relative ? c.end : c.end - c.start))), 1e-3f)
            << c.name;
    }
}

TEST_F(TweenTest, AnEndlessRelativeSpinRestartsFromItsStartEveryLoop) {
    Transform& t = Make();
    t.SetLocalRotation(Euler(0.0f, 0.0f, 30.0f));
    tweens.LocalRotate(t, Vec3(0.0f, 0.0f, -360.0f), 4.0f).SetRelative().SetEase(Ease::Linear).SetLoops(-1);
    for (int quarter = 1; quarter <= 12; ++quarter) {
        world.StepSeconds(1.0);
        // Each second turns by -90 degrees, so the angles read 300, 210, 120 and then 30 again.
        // Three loops would show any drift if a loop started from where the last one had ended
        // slightly off.
        const float expected = quarter % 4 == 0 ? 30.0f : 30.0f + 360.0f - 90.0f * static_cast<float>(quarter % 4);
        EXPECT_NEAR(EulerAngles(t.localRotation()).z, std::fmod(expected, 360.0f), 1e-3f) << quarter;
    }
}

TEST_F(TweenTest, QuaternionRotationsLandExactlyAndOvershootWithBackEasing) {
    Transform& parent = Make();
    parent.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));
    Transform& t = Make(Vec3(0.0f), &parent);
    const Quat end = Euler(0.0f, 0.0f, 90.0f);
    tweens.LocalRotate(t, end, 1.0f).SetEase(Ease::OutBack);
    float largest = 0.0f;
    for (int frame = 0; frame < 8; ++frame) {
        world.Step();
        largest = std::max(largest, Angle(kIdentityRotation, t.localRotation()));
    }
    EXPECT_EQ(t.localRotation(), end);
    // OutBack at half time is about 1.088, which is close to 98 degrees out of 90. The
    // interpolation must continue past its end for this; holding the factor at 1 would never
    // exceed 90.
    EXPECT_GT(largest, 90.5f);

    const Quat worldEnd = Euler(10.0f, 20.0f, 30.0f);
    tweens.Rotate(t, worldEnd, 1.0f);
    world.StepSeconds(1.0);
    // The world rotation passes through the turned parent, so it is compared with a tolerance,
    // unlike the local rotation above.
    EXPECT_LT(Angle(t.rotation(), worldEnd), 1e-3f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutTheCallback) {
    GameObject* object = world.CreateGameObject("object");
    Transform& t = object->transform();
    bool called = false;
    Tween move = tweens.LocalMove(t, Vec3(1.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        called = true;
    });
    Tween scale = tweens.Scale(t, 2.0f, 1.0f);
    world.StepFrames(2);
    EXPECT_TRUE(tweens.IsTweening(&t));
    EXPECT_TRUE(tweens.IsTweening(object));
    EXPECT_EQ(tweens.Kill(object), 2);  // a game object stands for its transform
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(tweens.IsTweening(&t));
    world.StepFrames(10);
    // Two of eight frames had run before the kill, so x stays at 2/8 through ten more frames.
    EXPECT_EQ(t.localPosition().x, 0.25f);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, KillWithCompleteRunsCallbacksAtTheEndInCreationOrder) {
    Transform& t = Make();
    Transform& other = Make();
    Journal journal;
    tweens.LocalMove(t, Vec3(1.0f), 1.0f).OnComplete([&] {
        // The recorded position shows that the target is already at its end when the callback
        // runs.
        journal.push_back("move at " + std::to_string(t.localPosition().x));
        tweens.LocalMove(t, Vec3(0.0f), 1.0f);  // a chained tween lives on
    });
    tweens.LocalMove(other, Vec3(5.0f), 1.0f).OnComplete([&] { journal.push_back("other"); });
    // This tween is still waiting out its delay when it is killed; completing it skips the delay
    // and goes straight to the end value.
    tweens.Scale(t, 3.0f, 1.0f).SetDelay(5.0f).OnComplete([&] {
        journal.push_back("scale at " + std::to_string(t.localScale().x));
    });
    world.Step();
    // The count covers the two tweens that t had before the call. The one created inside the
    // callback is neither counted nor killed.
    EXPECT_EQ(tweens.Kill(&t, true), 2);
    EXPECT_EQ(journal, (Journal{"move at 1.000000", "scale at 3.000000"}));
    EXPECT_TRUE(tweens.IsTweening(&t));
    // The two left are the move of the other transform and the chained move of t.
    EXPECT_EQ(tweens.activeCount(), 2u);
}

TEST_F(TweenTest, CallbacksRunInTheTweenStepInCreationOrder) {
    struct Probe : Behaviour {
        Journal* journal = nullptr;
        void Update() override { journal->push_back("Update"); }
        void LateUpdate() override { journal->push_back("LateUpdate"); }
    };
    Journal journal;
    world.CreateGameObject("probe")->AddComponent<Probe>()->journal = &journal;
    // The first step lets the probe run once, and its entries are then thrown away so that only
    // the frame with the tweens is compared.
    world.Step();
    journal.clear();
    float a = 0.0f;
    float b = 0.0f;
    // The tween named b is created first, so the expected order b, a can only come from creation
    // order. Both last a single step and complete in the same frame.
    tweens.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.125f).OnComplete([&] { journal.push_back("b"); });
    tweens.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.125f).OnComplete([&] { journal.push_back("a"); });
    world.Step();
    // Tween callbacks come after Update and before LateUpdate, so LateUpdate can already use the
    // tweened values.
    EXPECT_EQ(journal, (Journal{"Update", "b", "a", "LateUpdate"}));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
    GameObject* object = world.CreateGameObject("object");
    struct Tinted : Behaviour {
        Color tint;
    };
    // The component is passed to To as the target, which ties the tween's life to it; the
    // accessors alone would not tell the manager which object they use.
    Tinted* image = object->AddComponent<Tinted>();
    bool called = false;
    Tween move = tweens.LocalMove(object->transform(), Vec3(1.0f), 1.0f).OnComplete([&] { called = true; });
    // The accessors hold a raw pointer: the sanitizer build catches any call after the destroy.
    Tween fade = tweens.To(image, [image] { return image->tint; }, [image](const Color& c) { image->tint = c; },
                           Color{1.0f, 1.0f, 1.0f, 0.0f}, 1.0f)
                     .OnComplete([&] { called = true; });
    Tween shake = tweens.ShakeRotation(object->transform(), 1.0f, {.strength = Vec3(0.0f, 0.0f, 22.0f)});
    world.StepFrames(2);
    world.Destroy(object);
    world.StepFrames(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(shake.IsActive());
    // Three tweens were running on the object or its component, and the destroy must release them
    // all, not just stop them from moving.
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// A component without behaviour of its own, needed only because coroutines are started on a
// component.
struct Host : Behaviour {};

// Awaits three tweens in turn: one that runs to its end, one already finished and one killed from
// outside. The parameters are references, so what they name must outlive the routine.
Routine AwaitTween(TweenManager& tweens, Transform& t, Journal& journal) {
    journal.push_back("start");
    Tween move = tweens.LocalMove(t, Vec3(1.0f), 0.5f);
    co_await move;
    journal.push_back("moved in frame " + std::to_string(World::Current().frameCount()));
    Tween done = tweens.Scale(t, 2.0f, 0.5f);
    done.Complete();
    co_await done;  // already over: no wait
    journal.push_back("completed at once");
    Tween slow = tweens.Scale(t, 3.0f, 10.0f);
    co_await slow;
    journal.push_back("killed, resumed in frame " + std::to_string(World::Current().frameCount()));
}

TEST_F(TweenTest, ARoutineResumesInTheFrameAfterItsTweenCompletesOrIsKilled) {
    Transform& t = Make();
    Journal journal;
    world.CreateGameObject("host")->AddComponent<Host>()->StartCoroutine(AwaitTween(tweens, t, journal));
    // StartCoroutine runs the routine up to its first wait at once, before any step.
    EXPECT_EQ(journal, (Journal{"start"}));
    world.StepFrames(6);
    // The move takes 4 frames and the routine resumes in the fifth. The completed tween causes no
    // wait, so both entries come from frame 5, where the slow tween is also started.
    EXPECT_EQ(journal, (Journal{"start", "moved in frame 5", "completed at once"}));
    tweens.Kill(&t);
    world.Step();
    // A kill wakes the waiting routine just as completion does; otherwise it would wait forever.
    // The kill follows frame 6, so it resumes in frame 7.
    EXPECT_EQ(journal.back(), "killed, resumed in frame 7");
    // The slow tween had a single step, in frame 6, which is 0.125 s of its 10 s, so the scale has
    // only just left 2.
    EXPECT_GT(t.localScale().x, 2.0f);
    EXPECT_LT(t.localScale().x, 2.1f);
}

// The 10 s move is far longer than the few frames stepped below, so the routine is still waiting
// when its surroundings are torn down.
Routine AwaitLongMove(Transform& t, Journal& journal) {
    Tween move = Tweens().LocalMove(t, Vec3(1.0f), 10.0f);
    co_await move;
    journal.push_back("moved");
}

// Awaits a tween of another object from OnEnable and stops the routine in OnDisable.
struct TweenAwaiter : Behaviour {
    Journal* journal = nullptr;
    Ref<Transform> target;
    RoutineHandle routine;
    // Both target and journal are dereferenced here, so they have to be filled in before OnEnable
    // runs; the scene builder below sets them right after AddComponent.
    void OnEnable() override { routine = StartCoroutine(AwaitLongMove(*target, *journal)); }
    void OnDisable() override { StopCoroutine(routine); }
};

// Runs the teardown twice: once by loading an empty scene, which must leave no routine and no
// tween active, and once by destroying the world with both still running.
TEST(TweenTeardownTest, ARoutineAwaitingATweenStopsCleanlyWhenTheSceneOrTheWorldGoes) {
    for (bool destroyWorld : {false, true}) {
        // Declared outside the inner block, so it outlives the world and can be read after the
        // world's destruction.
        Journal journal;
        {
            World world{WorldOptions{kStep}};
            world.Service<TweenManager>();
            world.scenes().Register("Empty", [](Scene&) {});
            world.scenes().Register("Board", [&journal](Scene& scene) {
                Transform& moved = scene.CreateGameObject("moved")->transform();
                auto* awaiter = scene.CreateGameObject("awaiter")->AddComponent<TweenAwaiter>();
                awaiter->journal = &journal;
                awaiter->target = &moved;
            });
            world.scenes().LoadScene("Board");
            world.StepFrames(2);
            if (!destroyWorld) {
                world.scenes().LoadScene("Empty");
                world.StepFrames(2);
                EXPECT_EQ(world.routines().activeCount(), 0u);
                EXPECT_EQ(Tweens().activeCount(), 0u);
            }
        }
        // An entry here would mean that the teardown resumed the routine as if its tween had
        // finished.
        EXPECT_TRUE(journal.empty()) << (destroyWorld ? "world destruction" : "scene change");
    }
}

TEST_F(TweenTest, AHandleStaysDeadWhenItsSlotIsReused) {
    float value = 0.0f;
    Tween first = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.125f);
    // The first tween lasts one frame and is over by now, so the next tween may take its slot.
    world.StepFrames(2);
    Tween second = tweens.To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f);
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    // Through a stale handle these calls must do nothing. If they reached the second tween, the
    // kill would stop it and the delay of 3 s would keep it from arriving within the 1 s stepped
    // below.
    first.SetDelay(3.0f);
    EXPECT_TRUE(second.IsActive());
    world.StepSeconds(1.0);
    EXPECT_EQ(value, 5.0f);
}

TEST(TweenHandleTest, AHandleOutlivingItsWorldReadsAsInactive) {
    // Declared before the world's block so that the handle is still there after the manager is
    // gone.
    Tween tween;
    {
        World world;
        Transform& t = world.CreateGameObject("object")->transform();
        tween = world.Service<TweenManager>().LocalMove(t, Vec3(1.0f), 10.0f);
        EXPECT_TRUE(tween.IsActive());
    }
    EXPECT_FALSE(tween.IsActive());
    // Kill has to cope with a missing manager just as IsActive does, so a handle cannot count on
    // the manager still existing.
    tween.Kill();
}

}  // namespace
}  // namespace kivo
