/*
 * Plays sequences of tweens in a world stepped by hand and compares positions and callbacks frame
 * by frame. Members are created as ordinary tweens and then handed to a Sequence, which runs them
 * on its own timeline; Append, Join, Insert and intervals decide where on it they start. The
 * fixture turns callbacks into text with a frame number, so one vector comparison checks both
 * order and time. Later tests cover nesting, looping, killing and misuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace kivo {
namespace {

using Journal = std::vector<std::string>;

// Steps of 1/8 s are exact in binary, so times and linear values compare exactly.
class SequenceTest : public ::testing::Test {
protected:
    World world{WorldOptions{0.125}};
    TweenManager& tweens = world.Service<TweenManager>();
    Journal journal;

    Transform& Make(float x = 0.0f) {
        Transform& t = world.CreateGameObject("object")->transform();
        t.SetLocalPosition(Vec3(x, 0.0f, 0.0f));
        return t;
    }

    Tween MoveX(Transform& t, float x, float duration) {
        return tweens.LocalMove(t, Vec3(x, 0.0f, 0.0f), duration).SetEase(Ease::Linear);
    }

    // The callback holds its own copy of the text but only a pointer to the fixture, so it must
    // not run after the test has ended.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { journal.push_back(what + " " + std::to_string(world.frameCount())); };
    }

    // Samples x after each step until the tween ends. The cap of 200 keeps a tween that never ends
    // from hanging the test.
    std::vector<float> PlayX(const Tween& tween, const Transform& t) {
        std::vector<float> xs;
        while (tween.IsActive() && xs.size() < 200) {
            world.Step();
            xs.push_back(t.localPosition().x);
        }
        return xs;
    }
};

TEST_F(SequenceTest, AppendedTweensRunOneAfterTheOtherFromWhereTheLastOneEnded) {
    Transform& t = Make();
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(MoveX(t, 1.0f, 0.5f)).Append(MoveX(t, 0.0f, 0.25f));
    // The second tween starts from 1.0, where the first one left t, and not from the 0.0 that t
    // had when both were created. Otherwise the last two values would both be 0.
    EXPECT_EQ(PlayX(sequence, t), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.0f}));
}

TEST_F(SequenceTest, InsertJoinIntervalAndCallbacksKeepTheirTimes) {
    Transform& a = Make();
    Transform& b = Make();
    Transform& c = Make();
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(MoveX(a, 1.0f, 0.5f).OnComplete(Note("a")))
        .Join(MoveX(b, 1.0f, 0.25f).OnComplete(Note("b")))
        .AppendInterval(0.5f)
        .AppendCallback(Note("callback"))
        .Insert(0.25f, MoveX(c, 1.0f, 0.25f).SetDelay(0.125f).OnComplete(Note("c")))
        .InsertCallback(0.125f, Note("early"));
    sequence.OnComplete(Note("sequence"));
    world.StepFrames(12);
    // At 0.125 s a frame, a runs from 0 to 0.5 s (frame 4), b joins it at 0 and ends at 0.25 s
    // (frame 2), and the pause ends at 1 s (frame 8). c is inserted at 0.25 s, waits its own delay
    // of 0.125 s and ends at 0.625 s (frame 5). In frame 8 the appended callback runs before the
    // sequence's own completion.
    EXPECT_EQ(journal, (Journal{"early 1", "b 2", "a 4", "c 5", "callback 8", "sequence 8"}));
    EXPECT_EQ(c.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, APingPongMemberCountsItsLoopsInsideTheSequence) {
    Transform& board = Make();
    Sequence shake = tweens.CreateSequence();
    // The ping-pong member starts at 0.015 and each of its four loops takes one frame: -0.015,
    // 0.015, -0.015, 0.015. The last move therefore starts from 0.015, and the whole lasts six
    // frames.
    shake.Append(MoveX(board, 0.015f, 0.125f))
        .Append(MoveX(board, -0.015f, 0.125f).SetLoops(4, LoopType::PingPong))
        .Append(MoveX(board, 0.0f, 0.125f));
    EXPECT_EQ(PlayX(shake, board),
              (std::vector<float>{0.015f, -0.015f, 0.015f, -0.015f, 0.015f, 0.0f}));
}

TEST_F(SequenceTest, AGroupInASequenceWithAPauseIsAwaitedToItsEnd) {
    struct Host : Behaviour {};
    Transform& padlock = Make();
    Sequence group = tweens.CreateSequence();
    group.Insert(0.75f, tweens.ShakeRotation(padlock, 1.625f, {.strength = Vec3(0.0f, 0.0f, 10.0f),
                                                                .updateEveryNthFrame = 2, .worldSpace = true}))
        .Insert(1.25f, tweens.Scale(padlock, 1.2f, 1.0f).SetEase(Ease::Linear));
    Sequence whole = tweens.CreateSequence();
    whole.Append(group).AppendInterval(2.25f);
    std::uint64_t resumed = 0;
    // The routine gets what it needs as parameters, because a coroutine keeps copies of its
    // parameters but not of a lambda's captures. The frame parameter still refers to the local
    // variable, which has to outlive the wait.
    auto wait = [](Sequence sequence, std::uint64_t& frame) -> Routine {
        co_await sequence;
        frame = World::Current().frameCount();
    };
    world.CreateGameObject("host")->AddComponent<Host>()->StartCoroutine(wait(whole, resumed));
    // The shake ends at 0.75 + 1.625 = 2.375 s and the scale at 1.25 + 1 = 2.25 s, so the group's
    // time is up in frame 19.
    world.StepFrames(19);
    EXPECT_TRUE(group.IsActive());  // members live as long as their sequence
    EXPECT_EQ(padlock.localScale(), Vec3(1.2f));
    world.StepFrames(18);  // 2.375 s group + 2.25 s pause = 4.625 s = frame 37
    // The sequence is over in frame 37, but a routine waiting on it resumes one frame later.
    EXPECT_EQ(resumed, 0u);
    world.Step();
    EXPECT_EQ(resumed, 38u);
    EXPECT_EQ(padlock.localRotation(), kIdentityRotation);
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
    Transform& a = Make();
    Transform& b = Make(5.0f);
    Sequence restart = tweens.CreateSequence();
    restart.Append(MoveX(a, 1.0f, 0.25f)).Append(MoveX(b, 6.0f, 0.25f)).AppendCallback(Note("end"));
    restart.SetLoops(2);
    std::vector<float> as;
    std::vector<float> bs;
    while (restart.IsActive()) {
        world.Step();
        as.push_back(a.localPosition().x);
        bs.push_back(b.localPosition().x);
    }
    // On restarting, b is rewound to where it started although its turn comes later.
    EXPECT_EQ(as, (std::vector<float>{0.5f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f}));
    // Frame 4 ends the first loop and begins the second, so it shows a at 0 and b at 5, although
    // the end callback still runs in it. No loop follows the second, so frame 8 shows the end
    // values.
    EXPECT_EQ(bs, (std::vector<float>{5.0f, 5.0f, 5.5f, 5.0f, 5.0f, 5.0f, 5.5f, 6.0f}));
    EXPECT_EQ(journal, (Journal{"end 4", "end 8"}));

    Sequence pingPong = tweens.CreateSequence();
    pingPong.Append(MoveX(a, 2.0f, 0.25f)).Append(MoveX(a, 3.0f, 0.25f));
    pingPong.SetLoops(2, LoopType::PingPong);
    // The first sequence left a at 1, so it climbs from 1 to 3 in four frames and returns through
    // the same values.
    EXPECT_EQ(PlayX(pingPong, a), (std::vector<float>{1.5f, 2.0f, 2.5f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f}));
}

TEST_F(SequenceTest, KillingASequenceKillsItsMembersWithoutCallbacks) {
    Transform& t = Make();
    Tween member = MoveX(t, 1.0f, 1.0f).OnComplete(Note("member"));
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(member).OnComplete(Note("sequence"));
    world.StepFrames(2);
    sequence.Kill();
    EXPECT_FALSE(member.IsActive());
    world.StepFrames(10);
    EXPECT_TRUE(journal.empty());
    // Two of the member's eight frames had run, and the kill leaves the target at that point.
    EXPECT_EQ(t.localPosition().x, 0.25f);
}

TEST_F(SequenceTest, KillingOneMembersTargetLetsTheSequenceGoOn) {
    Transform& a = Make();
    GameObject* doomed = world.CreateGameObject("doomed");
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(MoveX(doomed->transform(), 1.0f, 0.5f).OnComplete(Note("doomed")))
        .Join(MoveX(a, 1.0f, 0.5f).OnComplete(Note("a")))
        .OnComplete(Note("sequence"));
    world.Step();
    EXPECT_EQ(tweens.Kill(&a), 1);
    EXPECT_TRUE(sequence.IsActive());
    world.Destroy(doomed);
    world.StepFrames(4);
    // Losing both members does not shorten the timeline: the sequence still completes at 0.5 s, in
    // frame 4, and neither member's callback runs.
    EXPECT_EQ(journal, (Journal{"sequence 4"}));
    EXPECT_EQ(a.localPosition().x, 0.25f);
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRestOfIt) {
    Transform& t = Make();
    Sequence sequence = tweens.CreateSequence();
    // The callback sits at time 0, ahead of the move, so killing the sequence there must also keep
    // the move from being applied in the same step.
    sequence.AppendCallback([&] { sequence.Kill(); }).Append(MoveX(t, 1.0f, 0.5f)).AppendCallback(Note("late"));
    world.StepFrames(6);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(t.localPosition().x, 0.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, MisuseIsReportedAndChangesNothing) {
    LogCapture log;
    Transform& t = Make();
    Tween running = MoveX(t, 1.0f, 1.0f);
    Tween endless = MoveX(t, 1.0f, 0.5f).SetLoops(-1);
    Sequence sequence = tweens.CreateSequence();
    sequence.Append(endless);
    world.Step();
    Sequence late = tweens.CreateSequence();
    late.Append(running);
    EXPECT_TRUE(log.Contains("A tween that has started or is in a sequence cannot be put into another."));
    late.Append(endless);
    EXPECT_EQ(log.Count("A tween that has started or is in a sequence cannot be put into another."), 2);
    // Had this interval been accepted, the sequence would last 1.5 s, or 12 frames, and still be
    // active at the end of the test, which takes only five steps.
    sequence.AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains("A sequence cannot change once it has started or is inside another sequence."));
    EXPECT_TRUE(log.Contains("An endless tween plays its loop once inside a sequence."));
    late.Append(late);
    EXPECT_TRUE(log.Contains("A sequence takes live tweens other than itself."));
    world.StepFrames(4);
    EXPECT_FALSE(sequence.IsActive());  // the endless member played once
    EXPECT_TRUE(running.IsActive());
}

}  // namespace
}  // namespace kivo
