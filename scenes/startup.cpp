#include "scenes/startup.h"

#include <memory>

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "scenes/kept_objects.h"

namespace kivo {
namespace {

// Read at once: the logo sounds in the very frame the game starts. Without the content the
// start-up goes on silently.
std::shared_ptr<const AudioClip> LogoClip(World& world) {
    AssetCatalog& catalog = world.Service<AssetLoader>().catalog();
    const CatalogEntry* entry = catalog.Find(kLogoSoundAddress);
    if (entry == nullptr) return nullptr;
    IoResult<std::shared_ptr<AudioClip>> clip = LoadAudioClip(catalog.PathOf(*entry));
    if (!clip.Ok()) {
        Log::Error(std::string("Failed to load asset \"") + kLogoSoundAddress + "\": " + clip.error);
        return nullptr;
    }
    return clip.value;
}

}  // namespace

void BuildStartupScene(Scene& scene, KivoZazivuzeLaunchMode launchMode) {
    // First, so that a mode that clears the store does so before anything else reads it.
    GameObject* start = scene.CreateGameObject("InitDevice");
    auto* logoSound = start->AddComponent<AudioSource>(LogoClip(scene.world()));
    auto* initDevice = start->AddComponent<InitDevice>();
    initDevice->kivoLogoSound = logoSound;
    initDevice->launchMode = launchMode;
    EnsureKeptObjects(scene);
}

}  // namespace kivo
