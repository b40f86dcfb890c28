#include "scenes/startup.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/kept_objects.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

// Read at once: the logo sounds in the very frame the game starts. Without the content the
// start-up goes on silently.
std::shared_ptr<const AudioClip> LogoClip(World& world) {
    AssetCatalog& catalog = world.Service<AssetLoader>().catalog();
    const CatalogEntry* entry = catalog.Find(kLogoSoundAddress);
    if (entry == nullptr) return nullptr;
    Result<std::shared_ptr<AudioClip>> clip = LoadAudioClip(catalog.PathOf(*entry));
    if (!clip.Ok()) {
        Log::Error(std::string("Failed to load asset \"") + kLogoSoundAddress + "\": " + clip.error);
        return nullptr;
    }
    return clip.value;
}

// The logo swells a little and settles again, slowly, so the waiting screen is plainly alive.
constexpr float kBreathSeconds = 2.4f;
constexpr float kBreathScale = 1.05f;

std::shared_ptr<const AnimatorController> BreathingAnimation() {
    auto breathe = std::make_shared<AnimationClip>("Breathe", true);
    for (int axis = 0; axis < 2; ++axis) {
        breathe->SetCurve("", TransformProperty::LocalScale, axis,
                          AnimationCurve({{0.0f, 1.0f}, {kBreathSeconds / 2, kBreathScale}, {kBreathSeconds, 1.0f}}));
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back(AnimatorLayer{"Base Layer", {{"Breathe", breathe, 1.0f}}, {}, "Breathe"});
    return controller;
}

// Drawn from the first frame while the logo sounds and the start-up waits; the loading screen
// then fades in the same picture over it.
void AddLogoCanvas(Scene& scene) {
    RectTransform& root = AddRect(scene, "StartupLogo", nullptr);
    root.gameObject().AddComponent<Canvas>();
    const LogoScreen art = AddLogoScreen(scene, root);
    art.logo->gameObject().AddComponent<Animator>()->SetController(BreathingAnimation());
}

}  // namespace

void BuildStartupScene(Scene& scene, KivoZazivuzeLaunchMode launchMode) {
    // First, so that a mode that clears the store does so before anything else reads it.
    GameObject* start = scene.CreateGameObject("InitDevice");
    auto* logoSound = start->AddComponent<AudioSource>(LogoClip(scene.world()));
    auto* initDevice = start->AddComponent<InitDevice>();
    initDevice->kivoLogoSound = logoSound;
    initDevice->launchMode = launchMode;
    AddLogoCanvas(scene);
    EnsureKeptObjects(scene);
}

}  // namespace kivo
