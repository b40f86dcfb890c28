/*
 * Plays audio sources in a World that is stepped frame by frame, and checks both what a source
 * reports and which events reached a NullAudioBackend. The fixture gives the back end to the
 * world's AudioSystem and keeps a raw pointer through which the tests read its event list. A call
 * such as Play or Stop shows in isPlaying at once, while the events are read after a Step has
 * passed the call on. Lengths are chosen to fall on 60 Hz frames, so that results can be checked
 * as whole frame counts: 0.5 s at pitch 1 is 30 frames.
 */
#include "engine/audio/audio_source.h"

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kivo {
namespace {

using EventKind = NullAudioBackend::EventKind;

// The step of a World made without options, in seconds; expected times are built as a number of
// frames times this.
constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const AudioClip> MakeClip(std::string name, double seconds) {
    // 1200 / 60 gives 20 samples a frame, so a 0.5 s clip of 600 samples ends exactly at frame 30.
    // The samples are all zero, since these tests look at timing and events, not at sound.
    constexpr int kFrequency = 1200;  // a whole number of samples per 60 Hz frame
    return std::make_shared<const AudioClip>(std::move(name), kFrequency, 1,
                                             std::vector<float>(static_cast<std::size_t>(seconds * kFrequency)));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves the local unique_ptr
        // empty. The AudioSystem owns the back end from then on, so backend_ must not be used once
        // another back end has been set.
        backend_ = backend.get();
        world_.Service<AudioSystem>().SetBackend(std::move(backend));
    }

    AudioSource* MakeSource(double clipSeconds, std::string clipName = "clip") {
        return world_.CreateGameObject("source")->AddComponent<AudioSource>(MakeClip(std::move(clipName), clipSeconds));
    }

    // Frames stepped until the source stops, up to limit.
    int FramesUntilStopped(AudioSource& source, int limit = 1000) {
        // Returns limit when the source never stops, so a source that hangs fails the comparison
        // instead of blocking the run.
        int frames = 0;
        while (source.isPlaying() && frames < limit) {
            world_.Step();
            ++frames;
        }
        return frames;
    }

    // The default name matches the one MakeSource gives; a test with two clips names them to tell
    // their events apart.
    int Count(EventKind kind, std::string_view clip = "clip") const { return backend_->Count(kind, clip); }

    World world_;
    NullAudioBackend* backend_ = nullptr;
};

struct LengthCase {
    float pitch;
    int framesPlaying;
};

class PlayingLength : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlayingLength, EndsWhenTheClipScaledByPitchHasPlayed) {
    AudioSource* source = MakeSource(0.5);
    source->SetPitch(GetParam().pitch);
    source->Play();
    EXPECT_TRUE(source->isPlaying());

    // Frames needed are length / pitch * 60: at pitch 1.5, 0.5 / 1.5 is a third of a second, or 20
    // frames. The extra Step below gives a late Start or Stop event the chance to show up before
    // the counts are read.
    EXPECT_EQ(FramesUntilStopped(*source), GetParam().framesPlaying);
    EXPECT_EQ(source->time(), 0.0f);
    world_.Step();
    EXPECT_EQ(Count(EventKind::Start), 1);
    // The back-end's own playback runs out; stopping it would clip the sound's tail.
    EXPECT_EQ(Count(EventKind::Stop), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PlayingLength,
                         ::testing::Values(LengthCase{1.0f, 30}, LengthCase{2.0f, 15}, LengthCase{0.5f, 60},
                                           LengthCase{1.5f, 20}));

// The position adds up frame by frame instead of being worked out from the start time and the
// current pitch. 30 frames at 1.5 give 0.75 s, and 30 more at 0.5 add 0.25 s; a recalculation over
// all 60 frames would give 0.5 s.
TEST_F(AudioSourceTest, TimeFollowsTheClipAtThePitch) {
    AudioSource* source = MakeSource(2.0);
    source->SetPitch(1.5f);
    source->Play();
    world_.StepFrames(30);
    EXPECT_NEAR(source->time(), 0.75, 1e-5);

    source->SetPitch(0.5f);  // a change applies from the next frame on
    world_.StepFrames(30);
    EXPECT_NEAR(source->time(), 1.0, 1e-5);
}

TEST_F(AudioSourceTest, PlayingOnceUnlessPlayingStartsAgainOnlyAfterTheEnd) {
    AudioSource* source = MakeSource(0.5);
    // 120 frames are 2 s, room for four rounds of 30 frames. A source that reported its end a
    // frame late would still be playing at frame 30 and push the later starts back.
    for (int frame = 0; frame < 120; ++frame) {
        if (!source->isPlaying()) source->Play();
        world_.Step();
    }
    EXPECT_EQ(Count(EventKind::Start), 4);  // at 0, 0.5, 1 and 1.5 s
}

// Game code runs in a frame's Update, after the sources have advanced.
class Caller : public Behaviour {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // The exchange empties onUpdate before the call, so the callback runs in one frame only
        // and may set a new one for the next.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* source = MakeSource(0.5);
    source->Play();
    world_.StepFrames(20);
    // Calling Play from Update rather than between steps matters: the source has already advanced
    // in this frame, so its time still reads 0 after the Step and the full 30 frames remain.
    source->gameObject().AddComponent<Caller>()->onUpdate = [source] { source->Play(); };
    world_.Step();
    EXPECT_EQ(source->time(), 0.0f);

    EXPECT_EQ(FramesUntilStopped(*source), 30);
    ASSERT_EQ(Count(EventKind::Start), 2);
    EXPECT_EQ(backend_->events().back().offsetSeconds, 0.0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    AudioSource* source = MakeSource(0.5);
    source->SetLoop(true);
    source->Play();
    world_.StepFrames(200);
    EXPECT_TRUE(source->isPlaying());
    // 200 frames are 3.333 s, six full rounds of 0.5 s and 20 frames into the seventh. That leaves
    // the 10 frames expected once looping is switched off. Wrapping is the back end's work too,
    // hence the single Start.
    EXPECT_NEAR(source->time(), std::fmod(200 * kFrame, 0.5), 1e-5);
    EXPECT_EQ(Count(EventKind::Start), 1);
    EXPECT_TRUE(backend_->events().front().settings.loop);

    source->SetLoop(false);  // plays out the current round
    EXPECT_EQ(FramesUntilStopped(*source), 10);
}

TEST_F(AudioSourceTest, DelayedStartCountsAsPlayingAndSoundsWhenDue) {
    AudioSource* source = MakeSource(0.5);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    // A delay of 0.5 s is due at frame 30, so 29 frames must leave both the event list and the
    // position untouched.
    world_.StepFrames(29);
    EXPECT_EQ(Count(EventKind::Start), 0);
    EXPECT_EQ(source->time(), 0.0f);

    world_.Step();
    ASSERT_EQ(Count(EventKind::Start), 1);
    EXPECT_NEAR(backend_->events().back().offsetSeconds, 0.0, 1e-6);
    EXPECT_EQ(FramesUntilStopped(*source), 30);
}

TEST_F(AudioSourceTest, StartBetweenFramesBeginsPartWayIn) {
    AudioSource* source = MakeSource(1.0);
    source->SetPitch(2.0f);
    source->PlayDelayed(0.51f);
    world_.StepFrames(31);  // 0.5167 s: the start was due 0.0067 s ago
    ASSERT_EQ(Count(EventKind::Start), 1);
    // The lateness is measured in world time and scaled by the pitch to a place in the clip:
    // 0.0067 s late at pitch 2 is 0.0133 s in. Without this the sound would lag behind its
    // schedule by up to a frame.
    EXPECT_NEAR(backend_->events().back().offsetSeconds, (31 * kFrame - 0.51) * 2.0, 1e-5);
    EXPECT_NEAR(source->time(), (31 * kFrame - 0.51) * 2.0, 1e-5);
}

TEST_F(AudioSourceTest, ScheduledStartFollowsTheAudioClock) {
    AudioSource* source = MakeSource(0.5);
    world_.StepFrames(10);
    // The target is an absolute time on the audio clock, so the 10 frames already stepped do not
    // count towards it; 1 s ahead is 60 frames from here.
    source->PlayScheduled(AudioSettings::dspTime() + 1.0);
    world_.StepFrames(59);
    EXPECT_EQ(Count(EventKind::Start), 0);
    world_.Step();
    EXPECT_EQ(Count(EventKind::Start), 1);

    AudioSource* late = MakeSource(0.5, "late");
    late->PlayScheduled(AudioSettings::dspTime() - 5.0);  // a missed start plays now, from the beginning
    world_.Step();
    EXPECT_EQ(Count(EventKind::Start, "late"), 1);
    EXPECT_NEAR(backend_->events().back().offsetSeconds, kFrame, 1e-6);  // asked between frames: one frame in
}

// The two halves differ in what the back end knows. A sounding voice needs one Stop event, but a
// start that is still pending was never announced, so cancelling it must add neither a Start nor a
// Stop.
TEST_F(AudioSourceTest, StopSilencesAtOnceAndCancelsAPendingStart) {
    AudioSource* source = MakeSource(1.0);
    source->Play();
    world_.StepFrames(5);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    world_.Step();
    EXPECT_EQ(Count(EventKind::Stop), 1);

    source->PlayDelayed(0.2f);
    world_.StepFrames(3);
    source->Stop();
    // The start was due 12 frames after the call; 60 frames go well past that.
    world_.StepFrames(60);
    EXPECT_EQ(Count(EventKind::Start), 1);
    EXPECT_EQ(Count(EventKind::Stop), 1);
}

TEST_F(AudioSourceTest, BackEndFollowsGainPitchAndLoopOncePerFrame) {
    AudioSource* source = MakeSource(5.0);
    source->SetVolume(0.0f);
    source->Play();
    world_.Step();
    for (int frame = 0; frame < 3; ++frame) {
        // Three rises of 0.3 / 60 end at 0.9 / 60 = 0.015, the gain expected in the last event.
        // Each frame has a new value, so three Change events are due, and the idle frame after the
        // loop must not add a fourth.
        source->SetVolume(source->volume() + 0.3f * world_.deltaTime());
        source->SetVolume(source->volume());  // a repeat within the frame is no change
        world_.Step();
    }
    world_.Step();  // nothing changed
    EXPECT_EQ(Count(EventKind::Change), 3);
    EXPECT_NEAR(backend_->events().back().settings.gain, 0.9f * kFrame, 1e-6);

    source->SetPitch(1.2f);
    source->SetLoop(true);
    world_.Step();
    EXPECT_EQ(backend_->events().back().settings, (AudioVoiceSettings{source->volume(), 1.2f, true}));

    // Values out of range are clamped: volume stops at 1 and pitch does not go below 0.
    source->SetVolume(4.0f);
    source->SetPitch(-1.0f);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->pitch(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
    AudioSource* source = MakeSource(1.0);
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    LogCapture log;
    // Play on an inactive object is refused with a log line and is not remembered; the start below
    // comes from the play-on-awake flag.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("Cannot play a disabled audio source: source"));

    source->SetPlayOnAwake(true);
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    AudioSource* source = world_.CreateGameObject("empty")->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    world_.Step();
    EXPECT_TRUE(backend_->events().empty());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    AudioSource* source = MakeSource(1.0, "old");
    source->Play();
    world_.Step();
    source->SetClip(MakeClip("new", 1.0));
    EXPECT_FALSE(source->isPlaying());
    // Setting a clip leaves the source stopped, so the new clip needs its own Play.
    source->Play();
    world_.Step();
    EXPECT_EQ(Count(EventKind::Start, "old"), 1);
    EXPECT_EQ(Count(EventKind::Start, "new"), 1);
}

TEST_F(AudioSourceTest, DestroyingASourceReleasesItsVoice) {
    AudioSource* source = MakeSource(1.0);
    source->Play();
    world_.Step();
    Destroy(&source->gameObject());
    world_.Step();
    EXPECT_EQ(Count(EventKind::Release), 1);
    // The 60 frames pass the point where the 1 s clip would have ended. The total stays at Start
    // and Release, so no event follows for a source that is gone.
    world_.StepFrames(60);
    EXPECT_EQ(backend_->events().size(), 2u);
}

TEST_F(AudioSourceTest, ANewBackEndPicksUpWhatIsPlaying) {
    AudioSource* source = MakeSource(1.0);
    // This source is never told to play, so it must not appear on the new back end.
    MakeSource(1.0, "silent");
    source->Play();
    world_.StepFrames(30);

    auto next = std::make_unique<NullAudioBackend>();
    NullAudioBackend* nextBackend = next.get();
    world_.Service<AudioSystem>().SetBackend(std::move(next));
    world_.Step();
    ASSERT_EQ(nextBackend->events().size(), 1u);
    EXPECT_EQ(nextBackend->Count(EventKind::Start, "clip"), 1);
    // The new back end gets a Start at the current position, not at 0: 30 frames before the swap
    // and the one just stepped make 31 / 60 = 0.517 s.
    EXPECT_NEAR(nextBackend->events().back().offsetSeconds, 31 * kFrame, 1e-5);
}

}  // namespace
}  // namespace kivo
