/*
 * Connects the audio decoder to the asset loader under three kind names. All of them decode
 * through DecodeClipAsset; the two object kinds wrap the resulting clip in a SoundObjectData, from
 * which a builder makes a GameObject with an AudioSource. Those two differ only in the loop flag
 * given to their builder.
 */
#include "engine/audio/audio_assets.h"

#include <filesystem>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"

namespace kivo {
namespace {

Result<std::shared_ptr<AudioClip>> DecodeClipAsset(const AssetSource& source) {
    return DecodeAudioClip(std::filesystem::path(source.path).stem().string(), source.bytes);
}

// What a sound object is built from; it shares the clip with every instance.
struct SoundObjectData {
    std::shared_ptr<const AudioClip> clip;
};

Result<std::shared_ptr<SoundObjectData>> DecodeSoundObject(const AssetSource& source) {
    Result<std::shared_ptr<AudioClip>> clip = DecodeClipAsset(source);
    // The decoder's message is passed on unchanged, as it already names the sound.
    if (!clip.Ok()) return Result<std::shared_ptr<SoundObjectData>>::Failure(clip.error);
    return Result<std::shared_ptr<SoundObjectData>>::Success(
        std::make_shared<SoundObjectData>(SoundObjectData{std::move(clip.value)}));
}

ObjectBuilder<SoundObjectData> SoundObjectBuilder(bool loop) {
    // loop is captured by value because the returned builder outlives this call.
    return [loop](const SoundObjectData& data, Scene& scene) {
        GameObject* object = scene.CreateGameObject(data.clip->name());
        object->AddComponent<AudioSource>(data.clip)->SetLoop(loop);
        return object;
    };
}

}  // namespace

void RegisterAudioAssetKinds(AssetLoader& loader) {
    loader.RegisterKind<AudioClip>("clip", DecodeClipAsset);
    loader.RegisterObjectKind<SoundObjectData>("sound", DecodeSoundObject, SoundObjectBuilder(false));
    loader.RegisterObjectKind<SoundObjectData>("loopingSound", DecodeSoundObject, SoundObjectBuilder(true));
}

}  // namespace kivo
