/*
 * Drives AudioManager through a world that is stepped one frame at a time, then checks its
 * sources, their volumes and the clips the audio backend was asked to start. Nearly every test
 * follows the same path: call a method, step the world so that delays, loads and fades advance,
 * then compare clock readings or start counts. Start events pile up until ClearEvents, so tests
 * that count starts for several cases clear them between cases. Music and ambience arrive a frame
 * after the request, which is why a Step comes before their sources are touched. The fadingIn flag
 * is shared by music and ambience and changes how a stop behaves.
 */
#include "game/audio/audio_manager.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/audio/audio_fixture.h"

namespace kivo {
namespace {

// Length of one world step in seconds. It converts frame counts to time, so 30 frames are 0.5 s,
// and it is the tolerance where an event can only be seen on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;

using AudioManagerTest = test::AudioFixture;

// One row per sound call. The source is a pointer to a member, so the table can be static and is
// resolved against the current test's audio_ when a row runs. With restarts set, a second call
// rewinds the playing source; otherwise the call leaves it running.
struct EffectCase {
    const char* operation;
    std::function<void(AudioManager&)> play;
    Ref<AudioSource> AudioManager::*source;
    bool restarts;
};

// Shared by the restart test and the mute test, so a row added here is checked in both. Some rows
// use the same source, for example SFXselectColor and SfxToggleLight, so a loop that expects a
// fresh start must stop the source after each row.
const std::vector<EffectCase>& EffectCases() {
    static const std::vector<EffectCase> cases = {
        {"SFXpsEnter", &AudioManager::SFXpsEnter, &AudioManager::pSEnter, true},
        {"SFXpsExit", &AudioManager::SFXpsExit, &AudioManager::pSExit, true},
        {"SFXislandSelection", &AudioManager::SFXislandSelection, &AudioManager::islandSelection, true},
        {"SFXback", &AudioManager::SFXback, &AudioManager::backBtn, true},
        {"SFXdelete", &AudioManager::SFXdelete, &AudioManager::deleteBtn, true},
        {"SFXdeletePearls", &AudioManager::SFXdeletePearls, &AudioManager::deletePearlsBtn, true},
        {"SFXParticlesToPadlock", &AudioManager::SFXParticlesToPadlock, &AudioManager::particlesToPadlock, true},
        {"SFXUnlockPattern", &AudioManager::SFXUnlockPattern, &AudioManager::unlockPattern, true},
        {"SFXselectColor", &AudioManager::SFXselectColor, &AudioManager::selectColorBtn, false},
        {"SfxToggleLight", &AudioManager::SfxToggleLight, &AudioManager::selectColorBtn, false},
        {"SFXselectPegboard", &AudioManager::SFXselectPegboard, &AudioManager::selectPegboard, false},
        {"SFXContentContainerSelected", &AudioManager::SFXContentContainerSelected, &AudioManager::selectPegboard,
         false},
        {"SFXphoto", &AudioManager::SFXphoto, &AudioManager::photo, false},
        {"SFXgenericBtn", &AudioManager::SFXgenericBtn, &AudioManager::genericBtn, false},
        {"SFXfanfare", &AudioManager::SFXfanfare, &AudioManager::fanfare, false},
        {"SFXfanfareLong", &AudioManager::SFXfanfareLong, &AudioManager::fanfareLong, false},
        {"SFXpuff", &AudioManager::SFXpuff, &AudioManager::puffCloud, false},
        {"SFXstartIroning", &AudioManager::SFXstartIroning, &AudioManager::ironing, false},
        {"SFXStartSwipeRainbow", &AudioManager::SFXStartSwipeRainbow, &AudioManager::swipeBoards, false},
        {"SFXdropBoard(0)", [](AudioManager& audio) { audio.SFXdropBoard(0.0f); }, &AudioManager::dropBoard, false},
        {"SFXInvalidPatternSelected", [](AudioManager& audio) { audio.SFXInvalidPatternSelected(); },
         &AudioManager::deletePearlsBtn, true},
    };
    return cases;
}

TEST_F(AudioManagerTest, EffectsRestartOrPlayOnceAsTheirSoundAsks) {
    for (const EffectCase& effect : EffectCases()) {
        SCOPED_TRACE(effect.operation);
        AudioSource& source = *(audio_->*effect.source);
        effect.play(*audio_);
        // Ten frames put the playback position well away from the start. After the second call and
        // one more step, a restarted source stands at 1 frame and an undisturbed one at 11, which
        // the 1e-4 tolerance separates clearly.
        world_.StepFrames(10);
        ASSERT_TRUE(source.isPlaying());
        const float before = source.time();

        effect.play(*audio_);
        world_.Step();
        if (effect.restarts) {
            EXPECT_NEAR(source.time(), kFrame, 1e-4);
        } else {
            EXPECT_NEAR(source.time(), before + kFrame, 1e-4);
        }
        EXPECT_EQ(Starts(source.gameObject().name()), effect.restarts ? 2 : 1);
        // The next row may use this same source. If it were still playing, a sound that does not
        // restart would record no start at all and the expected count of 1 would fail.
        source.Stop();
        backend().ClearEvents();
    }
}

// The paper sound is due 30 frames after the first call: nothing after 15 + 14 = 29 frames, a
// start on the next. Had the second call at frame 15 pushed it back, it would be due at frame 45.
// The board sound asked for at frame 15 with 0.2 s (12 frames) falls due at frame 27, inside the
// same window.
TEST_F(AudioManagerTest, DelayedEffectsStartLaterAndARepeatDoesNotPushThemBack) {
    audio_->SFXpaper();
    world_.StepFrames(15);
    audio_->SFXpaper();
    audio_->SFXdropBoard(0.2f);
    world_.StepFrames(14);
    EXPECT_EQ(Starts("paper"), 0);
    EXPECT_EQ(Starts("dropBoard"), 1);
    world_.Step();
    EXPECT_EQ(Starts("paper"), 1);
}

TEST_F(AudioManagerTest, WhileMutedNothingStartsButTheSwipeSoundStillFollowsTheRing) {
    // Started before muting, so that there is a running sound whose volume and fade-out can be
    // checked while Mute is set.
    audio_->SFXStartSwipeRainbow();
    world_.Step();
    audio_->Mute = true;
    backend().ClearEvents();
    LogCapture log;

    for (const EffectCase& effect : EffectCases()) effect.play(*audio_);
    audio_->SFXbead();
    audio_->SFXdeleteBead();
    audio_->SFXpaper();
    audio_->PlayMenuMusic();
    audio_->PlayAmbianceForIsland("Circus");
    audio_->AmbiencePersonligSamling();
    audio_->SFXstopIroning();
    // A stop while muted, with no ironing sound running, must not set the flag that marks an
    // interrupted ironing.
    EXPECT_FALSE(audio_->ironingWasStopped);
    // One second is longer than the half-second paper delay and gives requested clips time to
    // arrive, so a sound that was merely postponed would show up here.
    world_.StepSeconds(1.0);
    EXPECT_EQ(StartedClips(), std::vector<std::string>{});
    EXPECT_EQ(audio_->bgmStart, nullptr);
    EXPECT_EQ(audio_->ambience, nullptr);

    AudioSource& swipe = *audio_->swipeBoards;
    audio_->SetSwipeRainbowVolume(0.4f);
    EXPECT_FLOAT_EQ(swipe.volume(), 0.4f);
    audio_->SFXStopSwipeRainbow();
    StepUntil([&] { return !swipe.isPlaying(); }, 1.0);
    EXPECT_FALSE(log.ContainsText("Failed"));
}

TEST_F(AudioManagerTest, BeadSoundsRotateThroughTheirSources) {
    struct Rotation {
        void (AudioManager::*play)();
        const char* prefix;
    };
    for (const Rotation& rotation : {Rotation{&AudioManager::SFXbead, "bead"}, Rotation{&AudioManager::SFXdeleteBead,
                                                                                       "beadDelete"}}) {
        SCOPED_TRACE(rotation.prefix);
        backend().ClearEvents();
        // Four sources per sound, so the fifth call wraps round to _0. The first row leaves its
        // rotation pointing at _1, yet the second row begins at beadDelete_0, which shows that the
        // two sounds count separately.
        for (int call = 0; call < 5; ++call) {
            (audio_->*rotation.play)();
            world_.Step();
        }
        const std::string p = rotation.prefix;
        EXPECT_EQ(StartedClips(), (std::vector<std::string>{p + "_0", p + "_1", p + "_2", p + "_3", p + "_0"}));
    }
}

TEST_F(AudioManagerTest, AnInterruptedIroningStaysSilentForExactlyFiveSecondsFromTheLastStop) {
    audio_->SFXstartIroning();
    world_.Step();
    ASSERT_TRUE(audio_->ironing->isPlaying());
    // The silence lasts 300 frames. In the second round the sound is stopped again after 180
    // frames, so the refused start comes 479 frames after the first stop; a silence counted from
    // the first stop would have ended by then. Each round ends with the sound playing, which gives
    // the next round something to interrupt.
    for (int framesToSecondStop : {0, 180}) {
        SCOPED_TRACE(framesToSecondStop);
        audio_->SFXstopIroning();
        EXPECT_FALSE(audio_->ironing->isPlaying());
        if (framesToSecondStop > 0) {
            world_.StepFrames(framesToSecondStop);
            audio_->SFXstopIroning();
        }
        world_.StepFrames(299);
        // This refused request must not prolong the silence, since the same call one frame later
        // has to succeed.
        audio_->SFXstartIroning();
        EXPECT_FALSE(audio_->ironing->isPlaying());
        world_.Step();
        audio_->SFXstartIroning();
        EXPECT_TRUE(audio_->ironing->isPlaying());
    }
}

TEST_F(AudioManagerTest, TheInvalidPatternSoundKeepsItsPitchUntilItHasPlayed) {
    AudioSource& raised = *audio_->deletePearlsBtn;
    audio_->SFXInvalidPatternSelected(1.3f);
    EXPECT_FLOAT_EQ(raised.pitch(), 1.3f);
    EXPECT_TRUE(audio_->deleteBtn->isPlaying());
    world_.StepFrames(18);
    EXPECT_FLOAT_EQ(raised.pitch(), 1.3f);

    // A second tap before the end applies its own pitch and plays from the start.
    audio_->SFXInvalidPatternSelected(1.2f);
    const double tapped = world_.time();
    EXPECT_FLOAT_EQ(raised.pitch(), 1.2f);
    // A higher pitch also shortens playback, so at 1.2 the clip lasts its length divided by 1.2.
    // The time is measured from the second tap because that tap rewound the sound, and the pitch
    // returns to 1 once the source has stopped.
    const double reset = StepUntil([&] { return raised.pitch() == 1.0f; }, 2.0);
    EXPECT_FALSE(raised.isPlaying());
    EXPECT_NEAR(reset - tapped, test::kEffectLength / 1.2, kFrame);

    // Without an argument the pitch is 1, and that call replaces the 1.5 at once instead of
    // waiting for the raised sound to end.
    audio_->SFXInvalidPatternSelected(1.5f);
    audio_->SFXInvalidPatternSelected();
    EXPECT_FLOAT_EQ(raised.pitch(), 1.0f);
}

TEST_F(AudioManagerTest, MenuMusicFadesTheIntroInAfterASecondAndJoinsTheLoop) {
    LogCapture log;
    audio_->PlayMenuMusic();
    world_.Step();
    EXPECT_TRUE(log.Contains("Downloaded: BGM_menu_loop"));
    EXPECT_TRUE(log.Contains("Downloaded: BGM_menu_intro"));
    ASSERT_NE(audio_->bgmMenuIntro, nullptr);
    ASSERT_NE(audio_->bgmMenuLoop, nullptr);
    const double arrival = world_.time();
    AudioSource& intro = *audio_->bgmMenuIntro;
    AudioSource& loop = *audio_->bgmMenuLoop;
    EXPECT_TRUE(audio_->fadingIn);

    const double introStart = StepUntil([&] { return Starts("BGM_menu_intro") == 1; });
    EXPECT_NEAR(introStart - arrival, 1.0, 1e-6);
    // The ramp is timed from arrival, not from the audible start: 0.85 / 0.3 is about 2.83 s, so
    // full volume comes roughly 1.83 s after the intro is heard.
    const double full = StepUntil([&] { return intro.volume() >= 0.85f; });
    EXPECT_NEAR(full - arrival, 0.85 / 0.3, 1.5 * kFrame);
    world_.Step();
    EXPECT_FALSE(audio_->fadingIn);

    audio_->PlayMenuMusic();  // the intro plays at full volume: nothing changes
    const double loopStart = StepUntil([&] { return Starts("BGM_menu_loop") == 1; });
    // The loop may begin on the first frame at or after 46.212 s but never before it, hence the
    // tiny lower margin and the full frame above.
    EXPECT_GE(loopStart - introStart, 46.212 - 1e-6);
    EXPECT_LT(loopStart - introStart, 46.212 + kFrame);
    EXPECT_FLOAT_EQ(loop.volume(), 0.85f);
    EXPECT_EQ(Starts("BGM_menu_intro"), 1);

    audio_->StopMenuMusic();
    const double stop = world_.time();
    const double gone = StepUntil([&] { return audio_->bgmStart == nullptr && audio_->bgmLoop == nullptr; });
    // Fading from 0.85 at 0.75 per second takes about 1.13 s, after which both music references
    // are null.
    EXPECT_NEAR(gone - stop, 0.85 / 0.75, 1.5 * kFrame);
}

TEST_F(AudioManagerTest, EachAmbienceIsKnownByTheClipNameItsAssetCarries) {
    for (const test::AmbienceAsset& asset : test::kAmbienceAssets) {
        SCOPED_TRACE(asset.address);
        AudioSource* current = test::ReceiveAmbience(world_, *audio_, asset);
        ASSERT_NE(current, nullptr);

        // Asked for again while it is current (still waiting for its fade-in), it loads nothing.
        test::RequestAmbience(*audio_, asset);
        world_.StepFrames(3);
        EXPECT_EQ(audio_->ambience.Get(), current);
        EXPECT_EQ(ObjectsNamed(asset.clipName), 1);
        // Stopping and stepping removes this ambience before the next asset is requested, so the
        // count of objects by name starts clean for each row.
        audio_->AmbienceStop();
        world_.Step();
    }
    // Names without a match load nothing, and the match is case-sensitive: "Circus" is known,
    // "circus" is not.
    audio_->PlayAmbianceForIsland("Atlantis");
    audio_->PlayAmbianceForIsland("circus");
    world_.StepFrames(3);
    EXPECT_EQ(audio_->ambience, nullptr);
}

TEST_F(AudioManagerTest, AmbienceFadesInAfterASecondAndOutAgain) {
    audio_->PlayAmbianceForIsland("Jungle");
    world_.Step();
    const double arrival = world_.time();
    Ref<AudioSource> jungle = audio_->ambience;
    ASSERT_NE(jungle, nullptr);
    EXPECT_EQ(jungle->transform().parent(), audio_->ambienceParent.Get());

    const double start = StepUntil([&] { return Starts("JungleSS") == 1; });
    EXPECT_NEAR(start - arrival, 1.0, 1e-6);
    const double full = StepUntil([&] { return jungle->volume() >= 0.75f; });
    // 0.75 in 2.5 s is a rise of 0.3 per second, counted here from the audible start.
    EXPECT_NEAR(full - start, 2.5, 1.5 * kFrame);
    world_.Step();  // the fade-in ends

    audio_->AmbienceStop();
    // The manager lets go of the source at once, while the object lives on until its fade-out
    // ends. The separate jungle reference watches that object and compares equal to null once it
    // has been destroyed.
    EXPECT_EQ(audio_->ambience, nullptr);
    const double stop = world_.time();
    const double gone = StepUntil([&] { return jungle == nullptr; });
    EXPECT_NEAR(gone - stop, 1.0, 1.5 * kFrame);
}

// fadingIn does not tell music from ambience. Here the ambience has long reached full volume, but
// the menu intro has set the flag, so the stop cuts the ambience off instead of fading it.
TEST_F(AudioManagerTest, AFadeOutWhileAFadeInRunsStopsAtOnce) {
    audio_->AmbiencePersonligSamling();
    world_.Step();
    Ref<AudioSource> gallery = audio_->ambience;
    StepUntil([&] { return gallery->volume() >= 0.75f; });

    // Closing the gallery: the menu music starts, and the ambience stops while its intro fades in.
    audio_->PlayMenuMusic();
    world_.Step();
    ASSERT_TRUE(audio_->fadingIn);
    audio_->AmbienceStop();
    EXPECT_FALSE(gallery->isPlaying());
    world_.Step();
    EXPECT_EQ(gallery, nullptr);
}

TEST_F(AudioManagerTest, StoppingAndRequestingTheCurrentGalleryAmbienceLoadsItAnew) {
    audio_->AmbiencePersonligSamling();
    world_.Step();
    Ref<AudioSource> old = audio_->ambience;
    StepUntil([&] { return old->volume() >= 0.75f; });

    audio_->AmbienceStop();
    // This request is accepted because the stop has already cleared the current ambience;
    // otherwise it would count as a repeat and load nothing. For a while the old source fades out
    // beside the new one, so they must be different objects.
    audio_->AmbiencePersonligSamling();
    world_.Step();
    Ref<AudioSource> renewed = audio_->ambience;
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed, old);
    EXPECT_EQ(renewed->clip()->name(), "PersonligsamlingSS");
    StepUntil([&] { return old == nullptr; });
    StepUntil([&] { return renewed->isPlaying() && renewed->volume() >= 0.75f; });

    // With an island's ambience current, the same pair swaps it for the gallery's.
    audio_->AmbienceStop();
    audio_->PlayAmbianceForIsland("Pirate");
    world_.Step();
    Ref<AudioSource> pirate = audio_->ambience;
    StepUntil([&] { return pirate->volume() >= 0.75f; });
    audio_->AmbienceStop();
    audio_->AmbiencePersonligSamling();
    world_.Step();
    EXPECT_EQ(audio_->ambience->clip()->name(), "PersonligsamlingSS");
    StepUntil([&] { return pirate == nullptr; });
}

TEST_F(AudioManagerTest, AnAmbienceStoppedOrMutedBeforeItSoundsNeverStarts) {
    // The two hooks bracket the single step in which the clip arrives: one acts while it is
    // loading, the other while it waits out the second before its fade-in.
    struct Case {
        const char* name;
        std::function<void()> beforeArrival;
        std::function<void()> afterArrival;
    };
    const Case cases[] = {
        {"stopped while loading", [&] { audio_->AmbienceStop(); }, [] {}},
        {"muted while loading", [&] { audio_->Mute = true; }, [] {}},
        {"stopped while waiting for its fade-in", [] {}, [&] { audio_->AmbienceStop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The muted row leaves Mute set, which would make the next row's request do nothing.
        audio_->Mute = false;
        backend().ClearEvents();
        audio_->PlayAmbianceForIsland("Circus");
        c.beforeArrival();
        world_.Step();
        c.afterArrival();
        // Longer than the 1 s wait plus the 2.5 s fade-in, so a start that had merely been delayed
        // would be caught.
        world_.StepSeconds(4.0);
        EXPECT_EQ(Starts("CirkusSS"), 0);
        EXPECT_EQ(audio_->ambience, nullptr);
        EXPECT_EQ(ObjectsNamed("CirkusSS"), 0);
    }
}

TEST_F(AudioManagerTest, TheSwipeSoundFadesOutFasterUnderRepeatedStopsAndCanPlayAgain) {
    audio_->SFXStartSwipeRainbow();
    world_.Step();
    audio_->SetSwipeRainbowVolume(0.75f);
    AudioSource& swipe = *audio_->swipeBoards;
    const double start = world_.time();
    // The condition is evaluated between steps, so it asks for another stop each time. The
    // fade-outs run together and bring the volume down faster than one would.
    const double stopped = StepUntil([&] {
        audio_->SFXStopSwipeRainbow();
        return !swipe.isPlaying();
    });
    EXPECT_LT(stopped - start, 0.5);
    world_.Step();  // the last of the fade-outs ends

    audio_->SFXStartSwipeRainbow();
    world_.Step();
    EXPECT_TRUE(swipe.isPlaying());
    // Events are not cleared in this test, so the count covers the start at the top and this one.
    EXPECT_EQ(Starts("swipeBoards"), 2);
}

TEST_F(AudioManagerTest, SwipeIslandsKeepsItsTimeStampForTheCoolDown) {
    world_.StepSeconds(1.0);
    audio_->SFXStartSwipeIslands();
    EXPECT_FLOAT_EQ(audio_->lastSwipeStartTime, static_cast<float>(world_.time()));
    const float first = audio_->lastSwipeStartTime;
    // Half a second after the accepted start the call is ignored and leaves the stamp alone.
    // Another half second later it is accepted, although only 0.5 s has passed since the ignored
    // call, so the cool-down runs from the last accepted start.
    world_.StepSeconds(0.5);
    audio_->SFXStartSwipeIslands();
    EXPECT_FLOAT_EQ(audio_->lastSwipeStartTime, first);
    world_.StepSeconds(0.5);
    audio_->SFXStartSwipeIslands();
    EXPECT_FLOAT_EQ(audio_->lastSwipeStartTime, static_cast<float>(world_.time()));
}

}  // namespace
}  // namespace kivo
