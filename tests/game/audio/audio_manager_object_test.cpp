/*
 * Checks the audio object against the real catalog rather than generated sounds, so a wrong
 * address, clip name or loop setting in the content shows up here. The fixture loads the catalog,
 * builds the object and steps once so that its clips can arrive. Music and ambiences are then
 * asked for within the tests.
 */
#include "game/audio/audio_manager_object.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/audio/audio_manager.h"
#include "tests/game/audio/audio_fixture.h"

namespace kivo {
namespace {

// The audio object against the content the build generated.
class AudioManagerObjectTest : public ::testing::Test {
protected:
    AudioManagerObjectTest() : loader_(world_.Service<AssetLoader>()) {
        // The catalog has to be filled before the object is built and stepped, or its clips could
        // not be found.
        EXPECT_TRUE(loader_.catalog().LoadFile(std::string(KIVO_CONTENT_DIR) + "/catalog.json").Ok());
        object_ = CreateAudioManagerObject(world_.scenes().keptScene());
        audio_ = object_->GetComponent<AudioManager>();
        world_.Step();
    }

    // Declared before the world, so it exists first and catches what is logged while the world and
    // the audio object are built.
    LogCapture log_;
    World world_;
    AssetLoader& loader_;
    GameObject* object_ = nullptr;
    AudioManager* audio_ = nullptr;
};

TEST_F(AudioManagerObjectTest, EveryEffectSourceGetsItsClip) {
    // The tests' later lines go through this pointer, so a missing component must end the test
    // here.
    ASSERT_NE(audio_, nullptr);
    EXPECT_EQ(audio_->beadArray.size(), 4u);
    EXPECT_EQ(audio_->beadDeleteArray.size(), 4u);
    ASSERT_NE(audio_->ambienceParent, nullptr);
    const std::vector<AudioSource*> sources = object_->GetComponentsInChildren<AudioSource>();
    EXPECT_EQ(sources.size(), 19u + 8u);
    for (AudioSource* source : sources) {
        EXPECT_NE(source->clip(), nullptr) << source->gameObject().name();
    }
    EXPECT_FALSE(log_.ContainsText("Failed to load asset")) << "see the log above";
}

TEST_F(AudioManagerObjectTest, TheMenuLoopJoinsWhereTheIntroEnds) {
    // The two music sources are looked at after the request and a step, which gives their clips
    // time to arrive.
    audio_->PlayMenuMusic();
    world_.Step();
    ASSERT_NE(audio_->bgmMenuIntro, nullptr);
    ASSERT_NE(audio_->bgmMenuLoop, nullptr);
    EXPECT_FALSE(audio_->bgmMenuIntro->loop());
    EXPECT_TRUE(audio_->bgmMenuLoop->loop());
    // The loop starts 46.212 s after the intro.
    EXPECT_NEAR(audio_->bgmMenuIntro->clip()->length(), AudioManager::kMenuLoopStart - 1.0, 0.02);
}

TEST_F(AudioManagerObjectTest, EveryAmbienceCarriesTheClipNameItIsKnownBy) {
    for (const test::AmbienceAsset& asset : test::kAmbienceAssets) {
        SCOPED_TRACE(asset.address);
        // Null here also means a clip of the wrong name. Address and clip name can differ, as with
        // Music/CircusSS and its clip CirkusSS.
        AudioSource* ambience = test::ReceiveAmbience(world_, *audio_, asset);
        ASSERT_NE(ambience, nullptr);
        EXPECT_TRUE(ambience->loop());
        // Stopped before the next one is asked for, so each ambience is checked by itself.
        audio_->AmbienceStop();
    }
}

}  // namespace
}  // namespace kivo
