/*
 * Checks the asset kinds that RegisterAudioAssetKinds adds to an AssetLoader. Each test registers
 * a catalog entry made of an address, a file below the content root and a kind, then requests the
 * address and steps the world once for the callback to run. The "clip" kind yields an AudioClip,
 * while "sound" and "loopingSound" yield a GameObject with an AudioSource.
 */
#include "engine/audio/audio_assets.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tests/engine/audio/sound_file.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

class AudioAssetsTest : public ::testing::Test {
protected:
    // loader_ refers to a service of world_, so world_ has to be declared, and thus built, before
    // it.
    AudioAssetsTest() : loader_(world_.Service<AssetLoader>()) {
        RegisterAudioAssetKinds(loader_);
        loader_.catalog().SetContentRoot(content_.path());
        EXPECT_TRUE(CreateDirectory(content_ / "music").Ok());
        // Half a second: the address and the clip inside may be named differently.
        test::WriteSound(content_ / "music/CirkusSS.ogg", {"CirkusSS.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 11025});
    }

    TemporaryFolder content_;
    World world_;
    AssetLoader& loader_;
};

TEST_F(AudioAssetsTest, AClipKindGivesTheClipNamedAfterItsFile) {
    loader_.catalog().Register({"Music/CircusSS", "music/CirkusSS.ogg", "clip"});
    std::shared_ptr<const AudioClip> clip;
    loader_.Load<AudioClip>("Music/CircusSS", [&](const AssetResult<AudioClip>& loaded) { clip = loaded.asset; });
    world_.Step();

    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "CirkusSS");
    // The fixture writes 11025 frames at 22050 per second, which makes 0.5 seconds.
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
}

TEST_F(AudioAssetsTest, SoundObjectsWaitToBePlayedAndLoopAsTheirKindSays) {
    loader_.catalog().Register({"Music/CircusSS", "music/CirkusSS.ogg", "loopingSound"});
    loader_.catalog().Register({"Sounds/Circus", "music/CirkusSS.ogg", "sound"});
    std::vector<Ref<GameObject>> instances;
    for (const char* address : {"Music/CircusSS", "Sounds/Circus"}) {
        loader_.InstantiateAsync(address, {}, [&](const InstanceResult& result) { instances.push_back(result.instance); });
    }
    world_.Step();
    ASSERT_EQ(instances.size(), 2u);

    for (const Ref<GameObject>& instance : instances) {
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->name(), "CirkusSS");
        AudioSource* source = instance->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        // Instantiating does not start the sound; the test has to call Play itself.
        EXPECT_FALSE(source->isPlaying());
        source->Play();
    }
    // Indexing by position relies on the callbacks having run in the order of the requests:
    // looping first, then the plain sound.
    AudioSource* looping = instances[0]->GetComponent<AudioSource>();
    AudioSource* once = instances[1]->GetComponent<AudioSource>();
    // Enough frames to pass the end of the half-second clip, so only the looping source is still
    // playing.
    world_.StepFrames(31);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioAssetsTest, ABrokenSoundFailsWithTheReason) {
    ASSERT_TRUE(WriteAllText(content_ / "music/broken.ogg", "not a sound").Ok());
    loader_.catalog().Register({"Music/Broken", "music/broken.ogg", "sound"});
    LogCapture log;
    // The optional tells a callback that never ran from one that ran with a null instance.
    std::optional<InstanceResult> result;
    loader_.InstantiateAsync("Music/Broken", {}, [&](const InstanceResult& loaded) { result = loaded; });
    world_.Step();

    ASSERT_TRUE(result);
    EXPECT_EQ(result->instance, nullptr);
    // The decoder's message uses the file's stem, while the log line checked below uses the
    // address.
    EXPECT_NE(result->error.find("Cannot decode the sound 'broken'"), std::string::npos) << result->error;
    EXPECT_TRUE(log.ContainsText("Failed to load asset \"Music/Broken\""));
}

}  // namespace
}  // namespace kivo
