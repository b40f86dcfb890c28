#pragma once

#include <sndfile.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager_object.h"
#include "tests/engine/audio/sound_file.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo::test {

// Lengths of the test sounds, in seconds.
inline constexpr double kEffectLength = 0.5;
inline constexpr double kIntroLength = 50.0;
inline constexpr double kLoopLength = 20.0;
inline constexpr double kAmbienceLength = 10.0;

// The ambiences as the content lists them: the island that asks for one (none: the gallery),
// its address and the name of the clip inside.
struct AmbienceAsset {
    const char* island;
    const char* address;
    const char* clipName;
};
inline constexpr AmbienceAsset kAmbienceAssets[] = {
    {"Traffic", "Music/TrafficSS", "TrafficSS"},
    {"Circus", "Music/CircusSS", "CirkusSS"},
    {"Princess", "Music/PrincessSS", "PrinsesseSS"},
    {"Christmas", "Music/ChristmasSS", "ChristmasSS"},
    {"Underwater", "Music/UnderwaterSS", "UnderwaterSS"},
    {"Cloud", "Music/CloudSS", "CloudSS"},
    {"Pirate", "Music/PirateSS", "PiratSS"},
    {"Fluorescent", "Music/FluorescentSS", "FluorescentSS"},
    {"Jungle", "Music/JungleSS", "JungleSS"},
    {nullptr, "Music/PersonligSamlingSS", "PersonligsamlingSS"},
};

// Asks for the ambience as its island or the gallery does.
inline void RequestAmbience(AudioManager& audio, const AmbienceAsset& asset) {
    if (asset.island != nullptr) {
        audio.PlayAmbianceForIsland(asset.island);
    } else {
        audio.AmbiencePersonligSamling();
    }
}

// Asks for the ambience and lets it arrive; the current ambience then, if it carries the clip.
inline AudioSource* ReceiveAmbience(World& world, AudioManager& audio, const AmbienceAsset& asset) {
    RequestAmbience(audio, asset);
    world.Step();
    AudioSource* ambience = audio.ambience.Get();
    EXPECT_NE(ambience, nullptr);
    if (ambience == nullptr || ambience->clip() == nullptr) return nullptr;
    EXPECT_EQ(ambience->clip()->name(), asset.clipName);
    return ambience->clip()->name() == asset.clipName ? ambience : nullptr;
}

// A world with the kept audio object and a catalog of small generated sounds (each clip named
// after its source or asset), on the null back-end at the fixed step.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr int kRate = 4000;

    AudioFixture() : loader_(world_.Service<AssetLoader>()) {
        loader_.catalog().SetContentRoot(content_.path());
        EXPECT_TRUE(CreateDirectory(content_ / "sounds").Ok());
        EXPECT_TRUE(CreateDirectory(content_ / "music").Ok());
        for (const EffectSound& sound : EffectSounds()) {
            AddSound(sound.address, "sounds/" + sound.sourceName + ".wav", "clip", kEffectLength);
        }
        AddSound("Music/BGM_menu_loop", "music/BGM_menu_loop.wav", "loopingSound", kLoopLength);
        AddSound("Music/BGM_menu_intro", "music/BGM_menu_intro.wav", "sound", kIntroLength);
        for (const AmbienceAsset& asset : kAmbienceAssets) {
            AddSound(asset.address, std::string("music/") + asset.clipName + ".wav", "loopingSound", kAmbienceLength);
        }
        object_ = CreateAudioManagerObject(world_.scenes().keptScene());
        audio_ = object_->GetComponent<AudioManager>();
        world_.Step();  // the effect clips arrive
        backend().ClearEvents();
    }

    void AddSound(const std::string& address, const std::string& file, const std::string& kind, double seconds) {
        WriteSound(content_ / file, {file.c_str(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1,
                                     static_cast<int>(seconds * kRate)});
        loader_.catalog().Register({address, file, kind});
    }

    NullAudioBackend& backend() {
        return static_cast<NullAudioBackend&>(world_.Service<AudioSystem>().backend());
    }
    int Starts(std::string_view clip) { return backend().Count(NullAudioBackend::EventKind::Start, clip); }
    // The clips the back-end was told to start, in order.
    std::vector<std::string> StartedClips() {
        std::vector<std::string> clips;
        for (const NullAudioBackend::Event& event : backend().events()) {
            if (event.kind == NullAudioBackend::EventKind::Start && event.clip) clips.push_back(event.clip->name());
        }
        return clips;
    }

    // The first object of that name in the world, or null.
    GameObject* Named(std::string_view name) const {
        for (const auto& object : world_.objects()) {
            if (object != nullptr && object->name() == name) return object.get();
        }
        return nullptr;
    }
    int ObjectsNamed(std::string_view name) const {
        int count = 0;
        for (const auto& object : world_.objects()) count += object != nullptr && object->name() == name;
        return count;
    }
    // Steps until the condition holds, at most limit seconds; returns the time it held.
    template <class Condition>
    double StepUntil(Condition condition, double limit = 120.0) {
        const double end = world_.time() + limit;
        while (!condition() && world_.time() < end) world_.Step();
        EXPECT_TRUE(condition()) << "still not true at " << world_.time();
        return world_.time();
    }

    TemporaryFolder content_;
    World world_;
    AssetLoader& loader_;
    GameObject* object_ = nullptr;
    AudioManager* audio_ = nullptr;
};

}  // namespace kivo::test
