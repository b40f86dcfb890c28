#include "scenes/kept_objects.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_manager_object.h"
#include "game/finishing/piece_kept_cue.h"
#include "game/islands/atlas_manager.h"
#include "game/scene_flow/content_download_bar.h"
#include "game/scene_flow/loading_screen.h"
#include "game/scene_flow/scene_loader.h"
#include "scenes/ui_art.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

// Over every scene's own canvases.
constexpr int kOverlaySortingOrder = 1000;

// "EntryState" pops the graphic in; "Load" turns it two rounds over normalized time 0 to 1.
// The loading screen sets that time from the displayed progress every frame, so the state
// itself stands still.
std::shared_ptr<const AnimatorController> LoadingAnimation() {
    // The loop covers x and y only, growing both from 0 to 1 within 0.4 seconds; z isn't animated.
    auto entry = std::make_shared<AnimationClip>("EntryState");
    for (int axis = 0; axis < 2; ++axis) {
        entry->SetCurve("", TransformProperty::LocalScale, axis, AnimationCurve::EaseInOut(0.0f, 0.0f, 0.4f, 1.0f));
    }
    auto load = std::make_shared<AnimationClip>("Load");
    // The clip is one unit long, so normalized time equals the displayed progress: at 0.5 the
    // graphic stands at −360 degrees, one full round, and at 1 at −720.
    load->SetCurve("", TransformProperty::LocalEulerAngles, 2, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, -720.0f));
    auto controller = std::make_shared<AnimatorController>();
    // The last number of each state is its speed. With 0, "Load" doesn't advance by itself and
    // shows just the time it is given; any other speed would work against the progress.
    controller->layers.push_back(AnimatorLayer{"Base Layer", {{"EntryState", entry, 1.0f}, {"Load", load, 0.0f}}, {}, "EntryState"});
    return controller;
}

// The download bar between the logo and the loading graphic: the zoom slider's track and fill,
// laid on their side so the fill grows from left to right.
void AddContentDownloadBar(Scene& scene, RectTransform& root, Image& background) {
    auto* bar = root.gameObject().AddComponent<ContentDownloadBar>();
    Image* track = AddArtImage(scene, "ContentDownloadBar", root, UiSprites::kSliderTrack);
    RectTransform& rect = *track->rectTransform();
    rect.SetSizeDelta({48.0f, 440.0f});
    rect.SetAnchoredPosition({0.0f, -70.0f});
    rect.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    RectTransform& fillArea = AddRect(scene, "Fill Area", &rect);
    fillArea.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    fillArea.SetSizeDelta({-20.0f, -20.0f});
    Image* fill = AddArtImage(scene, "Fill", fillArea, UiSprites::kSliderFill);
    fill->rectTransform()->SetAnchors(Vec2(0.0f), Vec2(1.0f, 0.0f));
    fill->rectTransform()->SetSizeDelta(Vec2(0.0f));
    track->gameObject().SetActive(false);
    bar->loadingBackground = &background;
    bar->track = track;
    bar->fill = fill;
}

// The cue of a kept piece: the gallery's icon, where the menu has its gallery button.
void AddPieceKeptCue(Scene& scene, RectTransform& root) {
    auto* cue = root.gameObject().AddComponent<PieceKeptCue>();
    RectTransform& safeArea = AddSafeArea(scene, root);
    Image* icon = AddArtImage(scene, "PieceKept", safeArea, UiSprites::kGalleryOpen);
    icon->rectTransform()->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    icon->rectTransform()->SetSizeDelta(Vec2(130.0f));
    icon->rectTransform()->SetAnchoredPosition({-100.0f, 100.0f});
    icon->raycastTarget = false;
    icon->gameObject().SetActive(false);
    cue->icon = icon;
}

}  // namespace

LogoScreen AddLogoScreen(Scene& scene, RectTransform& parent) {
    Image* background = AddArtImage(scene, "bgImage", parent, UiSprites::kLoadingBackground);
    background->rectTransform()->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    background->rectTransform()->SetSizeDelta(Vec2(0.0f));

    Image* logo = AddArtImage(scene, "kivoLogo", parent, UiSprites::kLogo);
    logo->rectTransform()->SetSizeDelta({512.0f, 200.0f});
    logo->rectTransform()->SetAnchoredPosition({0.0f, 80.0f});
    return {background, logo};
}

GameObject* CreateSceneLoaderObject(Scene& scene) {
    World& world = scene.world();
    // The loader and the screen find each other in Awake, once the whole tree exists.
    world.BeginConstruction();
    RectTransform& root = AddRect(scene, "SceneLoader", nullptr);
    root.gameObject().AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
    auto* loader = root.gameObject().AddComponent<SceneLoader>();
    auto* screen = root.gameObject().AddComponent<LoadingScreen>();

    const LogoScreen art = AddLogoScreen(scene, root);

    Image* loading = AddArtImage(scene, "loadingSequence", root, UiSprites::kLoadingSpinner);
    loading->rectTransform()->SetSizeDelta({160.0f, 160.0f});
    loading->rectTransform()->SetAnchoredPosition({0.0f, -200.0f});
    auto* animator = loading->gameObject().AddComponent<Animator>();
    animator->SetController(LoadingAnimation());

    AddContentDownloadBar(scene, root, *art.background);
    AddPieceKeptCue(scene, root);

    screen->bgImage = art.background;
    screen->kivoLogo = art.logo;
    screen->loadingSequence = loading;
    screen->loadingAnimator = animator;
    loader->loadingScreen = screen;
    world.EndConstruction();
    return &root.gameObject();
}

void EnsureKeptObjects(Scene& scene) {
    World& world = scene.world();
    // A second call finds the component and makes nothing, so there is one loader even when each
    // scene asks for it.
    if (world.FindObjectOfType<SceneLoader>(true) == nullptr) CreateSceneLoaderObject(scene);
    if (world.FindObjectOfType<AudioManager>(true) == nullptr) CreateAudioManagerObject(scene);
    if (world.FindObjectOfType<AtlasManager>(true) == nullptr) {
        scene.CreateGameObject("AtlasManager")->AddComponent<AtlasManager>();
    }
}

}  // namespace kivo
