/*
 * Checks the manager that plays particle effects with their sounds and places error markers from a
 * reusable pool. Scenes are registered under the names used here and filled by AddEffects; Open
 * loads one and hands out the manager found through FXManager::Instance(). The tests then call the
 * manager and step the world, reading particles and markers from the scene and sound starts from
 * the null audio back-end. Timing rests on the fixture's fixed step, so frame counts stand for
 * exact times.
 */
#include "game/audio/fx_manager.h"

#include <gtest/gtest.h>

#include "game/audio/fx_templates.h"
#include "tests/game/audio/audio_fixture.h"

namespace kivo {
namespace {

// Builds on the audio fixture, whose constructor runs first and has already loaded the effect
// clips by the time the scenes are registered.
class FXManagerTest : public test::AudioFixture {
protected:
    FXManagerTest() {
        for (const char* name : {"MainMenu", "Builder", "Island"}) {
            world_.scenes().Register(name, [](Scene& scene) { AddEffects(scene); });
        }
    }

    // The step after LoadScene lets the load take effect before the manager is looked up. EXPECT
    // does not stop the test, so a missing manager would still be dereferenced. Call it again
    // after a scene change rather than keeping the old reference.
    FXManager& Open(const char* scene) {
        world_.scenes().LoadScene(scene);
        world_.Step();
        FXManager* fx = FXManager::Instance();
        EXPECT_NE(fx, nullptr);
        return *fx;
    }
};

TEST_F(FXManagerTest, EachSceneGetsItsEffectsStoppedAtTheOrigin) {
    struct Case {
        const char* scene;
        bool secret;
        bool pickupStar;
    };
    // Each scene has the puff, while the secret effect belongs to MainMenu and the star to
    // Builder; the others stay null.
    for (const Case& c : {Case{"MainMenu", true, false}, Case{"Builder", false, true}, Case{"Island", false, false}}) {
        SCOPED_TRACE(c.scene);
        FXManager& fx = Open(c.scene);
        ASSERT_NE(fx.puff, nullptr);
        EXPECT_EQ(fx.secret != nullptr, c.secret);
        EXPECT_EQ(fx.pickupStar != nullptr, c.pickupStar);
        for (const Ref<ParticleSystem>& effect : {fx.puff, fx.secret, fx.pickupStar}) {
            if (!effect) continue;
            EXPECT_FALSE(effect->isPlaying());
            EXPECT_EQ(effect->particleCount(), 0);
            EXPECT_EQ(effect->transform().position(), Vec3(0.0f));
        }
    }
}

TEST_F(FXManagerTest, AnEffectPlaysItsSoundThenRestartsAtTheNewPlace) {
    struct Case {
        const char* scene;
        void (FXManager::*play)(const Vec3&);
        // Pointers to members let one loop drive three effects, each with its own play method and
        // field.
        Ref<ParticleSystem> FXManager::*effect;
        const char* clip;
    };
    const Case cases[] = {
        {"Builder", &FXManager::DoPuffFX, &FXManager::puff, "puffCloud"},
        {"MainMenu", &FXManager::DoSecretFX, &FXManager::secret, "fanfareLong"},
        {"Builder", &FXManager::PickupStarFX, &FXManager::pickupStar, "fanfare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        FXManager& fx = Open(c.scene);
        // Drops the starts of earlier cases, so the count at the end covers this case alone.
        backend().ClearEvents();
        ParticleSystem& effect = *(fx.*c.effect);
        (fx.*c.play)(Vec3(1, 2, 3));
        // Six frames are 0.1 s, enough for particles to appear but well inside the 0.5 s test
        // sound.
        world_.StepFrames(6);
        EXPECT_TRUE(effect.isPlaying());
        EXPECT_GT(effect.particleCount(), 0);
        EXPECT_EQ(effect.transform().position(), Vec3(1, 2, 3));

        // The sound is still playing, so only the effect starts over.
        (fx.*c.play)(Vec3(-1, 0, 2));
        EXPECT_EQ(effect.transform().position(), Vec3(-1, 0, 2));
        // Has to be read before the next step, which would move the restarted effect's time on
        // from zero.
        EXPECT_FLOAT_EQ(effect.time(), 0.0f);
        world_.Step();
        EXPECT_EQ(Starts(c.clip), 1);
    }
}

TEST_F(FXManagerTest, TheSecretSparkleRunsUntilStopped) {
    FXManager& fx = Open("MainMenu");
    fx.DoSecretFX(Vec3(0, 0, 1));
    // Five seconds without a further call shows that the emission does not run out by itself.
    world_.StepSeconds(5.0);
    EXPECT_TRUE(fx.secret->isEmitting());
    fx.StopSecretFX();
    EXPECT_FALSE(fx.secret->isEmitting());
}

// The particles are round and soft, not squares: opaque in the middle, clear at the corners and
// at the rim, fading in between, for every effect.
void ExpectSoftRoundParticles(const Ref<ParticleSystem>& effect) {
    // A failed ASSERT returns from this helper only, so the caller goes on to its next effect.
    ASSERT_TRUE(effect);
    ASSERT_NE(effect->material, nullptr);
    const std::shared_ptr<Texture> dot = effect->material->mainTexture();
    ASSERT_NE(dot, nullptr) << effect->gameObject().name();
    // The same index serves for both axes, which assumes a square texture. With a width of 64, the
    // samples lie at 32 (centre), 16 (halfway) and 0 (rim).
    const int middle = dot->width() / 2;
    EXPECT_GT(dot->GetPixel(middle, middle).a, 200);
    EXPECT_EQ(dot->GetPixel(0, 0).a, 0);
    EXPECT_EQ(dot->GetPixel(0, middle).a, 0);
    EXPECT_GT(dot->GetPixel(middle / 2, middle).a, 0);
    // Together with the line above, this asks for an alpha strictly between clear and the centre's
    // value; a disc with a hard edge would be as opaque here as in the middle.
    EXPECT_LT(dot->GetPixel(middle / 2, middle).a, dot->GetPixel(middle, middle).a);
}

TEST_F(FXManagerTest, EveryEffectDrawsSoftRoundParticles) {
    FXManager& menu = Open("MainMenu");
    ExpectSoftRoundParticles(menu.puff);
    ExpectSoftRoundParticles(menu.secret);
    // The star exists in the Builder scene alone, so that scene is opened last, when the menu's
    // effects are no longer needed.
    ExpectSoftRoundParticles(Open("Builder").pickupStar);
}

TEST_F(FXManagerTest, MarkersWrapAroundThePoolAndAreClearedAfterTheDelay) {
    FXManager& fx = Open("Builder");
    fx.PrepareValidationError(10);
    ASSERT_EQ(fx.errorArray.size(), 10u);
    EXPECT_EQ(fx.errorContainer->childCount(), 10);

    // Eleven errors on ten markers: the last one reuses marker 0, moving it from x = 1 to x = 11,
    // and leaves the next index at 11 mod 10 = 1. Positions start at 1 because a marker at the
    // origin counts as cleared.
    for (int error = 0; error < 11; ++error) fx.PlaceValidationError(Vec3(error + 1, 0, 0));
    EXPECT_EQ(fx.errorArray[0]->transform().position(), Vec3(11, 0, 0));
    EXPECT_EQ(fx.errorArray[1]->transform().position(), Vec3(2, 0, 0));
    EXPECT_EQ(fx.errorArray[9]->transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(fx.curError, 1);

    fx.RemoveErrors(2.5f);
    // At 60 steps a second the 2.5 s delay is 150 steps: after 149 the markers still stand, and
    // the next step sends them all to the origin.
    world_.StepFrames(149);
    EXPECT_EQ(fx.errorArray[5]->transform().position(), Vec3(6, 0, 0));
    world_.Step();
    for (const Ref<GameObject>& marker : fx.errorArray) EXPECT_EQ(marker->transform().position(), Vec3(0.0f));

    // The next check goes on where the last one stopped.
    fx.PlaceValidationError(Vec3(0, 5, 0));
    EXPECT_EQ(fx.errorArray[1]->transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(fx.curError, 2);
}

TEST_F(FXManagerTest, WithoutAPoolNothingIsPlacedAndANewPoolReplacesTheOld) {
    FXManager& fx = Open("Builder");
    fx.PlaceValidationError(Vec3(1, 1, 1));
    EXPECT_TRUE(fx.errorArray.empty());

    fx.PrepareValidationError(3);
    fx.PlaceValidationError(Vec3(1, 1, 1));
    // This reference follows the object and compares equal to null once the object is destroyed,
    // which is how the test sees the old pool go.
    Ref<GameObject> old = fx.errorArray[0];
    fx.PrepareValidationError(2);
    world_.Step();
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(fx.errorContainer->childCount(), 2);
    // A new pool starts again at marker 0, unlike RemoveErrors, which leaves the index where it
    // was.
    EXPECT_EQ(fx.curError, 0);
}

}  // namespace
}  // namespace kivo
