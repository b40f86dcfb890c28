/*
 * Builds the main menu scene: a planet hung with the gallery's pieces, a ring of boards round it,
 * nine islands in front, and the canvas of buttons over them. The work runs in two stages. First
 * the builders create the world and the canvas and note the objects in MenuWorld and MenuUi; then
 * further functions create the components that run the menu, hand them those objects and bind the
 * buttons' clicks. BuildMainMenuScene sets the order, which matters because later steps read
 * pointers that earlier ones filled in. Camera moves are animation states started by triggers, and
 * touch input tells islands, boards and pieces apart by their layers.
 */
#include "scenes/main_menu.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/layer_mask.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/audio/fx_templates.h"
#include "game/audio/mute.h"
#include "game/builder/board_frame.h"
#include "game/builder/button_validation.h"
#include "game/builder/extend_listener.h"
#include "game/builder/pearl_templates.h"
#include "game/finishing/gallery_templates.h"
#include "game/finishing/pearl_properties.h"
#include "game/finishing/populate_gallery.h"
#include "game/islands/island_radial_progress.h"
#include "game/islands/island_radial_progress_controller.h"
#include "game/light/light_control.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/pearl_selection.h"
#include "game/menu/photo_kept_cue.h"
#include "game/menu/season_controller.h"
#include "game/menu/spin_gallery.h"
#include "game/menu/take_screenshot.h"
#include "game/menu/traffic_island_animation.h"
#include "game/scene_flow/ui_navigation.h"
#include "game/sheet/print_sheet.h"
#include "scenes/kept_objects.h"
#include "scenes/menu_boards.h"
#include "scenes/menu_islands.h"
#include "scenes/menu_shapes.h"
#include "scenes/ui_art.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

// ---- The camera and its moves.

// The vertical field of view on a screen of 16:10 or wider; a narrower screen (4:3) gets a taller
// one, so that the same width of the world shows and the islands at the ends stay on it.
constexpr float kCameraFieldOfView = 40.0f;
// This is 16:10. At this aspect both branches of FieldOfViewFor give the same angle, so the view
// does not jump as a screen passes from narrower to wider.
constexpr float kWidestAspectKeptWhole = 1.6f;
// The length of the three moving clips, in seconds; the two holding states use kHoldSeconds
// instead.
constexpr float kCameraMoveSeconds = 2.0f;
// A state that holds a pose is over (normalized time 1) this soon.
constexpr float kHoldSeconds = 0.1f;

// A place and a turn in degrees for the camera. The clips animate the camera's local transform,
// which equals the world's because the camera has no parent.
struct CameraPose {
    Vec3 position;
    Vec3 eulerAngles;
};

// Far out while the loading screen leaves, then close on the islands; the gallery view faces
// the planet straight on, a little below its centre, where most of the ten places hang.
constexpr CameraPose kFarPose{{0.0f, 6.0f, -27.0f}, {13.0f, 0.0f, 0.0f}};
// No state holds this pose: the camera rests here at the end of CamMenuZoomIn or CamCloseGallery,
// and CamOpenGallery starts from it. A change here therefore moves the ends of three clips
// together.
constexpr CameraPose kIslandsPose{{0.0f, 3.2f, -17.5f}, {4.0f, 0.0f, 0.0f}};
// The camera looks straight along z from 12.5 in front of the world's axis. The snow's box and the
// inspection's darkening are placed to suit this pose, so check both when moving it.
constexpr CameraPose kGalleryPose{{0.0f, -1.3f, -12.5f}, {0.0f, 0.0f, 0.0f}};

// Makes a clip that keeps the camera at one pose. The empty path in SetCurve addresses the object
// that carries the Animator, here the camera itself.
std::shared_ptr<AnimationClip> HoldClip(const std::string& name, const CameraPose& pose) {
    auto clip = std::make_shared<AnimationClip>(name);
    for (int axis = 0; axis < 3; ++axis) {
        clip->SetCurve("", TransformProperty::LocalPosition, axis, AnimationCurve::Constant(pose.position[axis]));
        clip->SetCurve("", TransformProperty::LocalEulerAngles, axis, AnimationCurve::Constant(pose.eulerAngles[axis]));
    }
    // Constant curves are given a value but no time, so the clip's length has to be set for its
    // normalized time to reach 1 after a tenth of a second.
    clip->SetLength(kHoldSeconds);
    return clip;
}

// Makes a clip that eases from one pose to the other. Its first key is an absolute pose, not the
// camera's current one, so a trigger fired while the camera stands elsewhere makes it jump to the
// start. The turns are eased axis by axis: from far to the islands, x goes from 13 to 4 degrees
// while y and z stay 0.
std::shared_ptr<AnimationClip> MoveClip(const std::string& name, const CameraPose& from, const CameraPose& to) {
    auto clip = std::make_shared<AnimationClip>(name);
    for (int axis = 0; axis < 3; ++axis) {
        clip->SetCurve("", TransformProperty::LocalPosition, axis,
                       AnimationCurve::EaseInOut(0.0f, from.position[axis], kCameraMoveSeconds, to.position[axis]));
        clip->SetCurve(
            "", TransformProperty::LocalEulerAngles, axis,
            AnimationCurve::EaseInOut(0.0f, from.eulerAngles[axis], kCameraMoveSeconds, to.eulerAngles[axis]));
    }
    return clip;
}

// The menu's camera moves: each trigger switches to its state at once, from any state; a move
// starts from the pose the state before it holds. The moves end holding their last pose, so a
// state that has played to its end (normalized time 1) means the camera stands still.
std::shared_ptr<const AnimatorController> CameraAnimation() {
    // The layer starts in the state that holds kFarPose, the pose AddCamera also gives the object,
    // so the first animated frame does not move the camera.
    AnimatorLayer layer{"Base Layer", {}, {}, "CamMenuStart"};
    layer.states = {
        {"CamMenuStart", HoldClip("CamMenuStart", kFarPose)},
        {"CamMenuZoomIn", MoveClip("CamMenuZoomIn", kFarPose, kIslandsPose)},
        {"CamGallery", HoldClip("CamGallery", kGalleryPose)},
        {"CamOpenGallery", MoveClip("CamOpenGallery", kIslandsPose, kGalleryPose)},
        {"CamCloseGallery", MoveClip("CamCloseGallery", kGalleryPose, kIslandsPose)},
    };
    // Each entry reads from-state, to-state, trigger; the empty from-state stands for any state.
    // The two set... triggers put the camera at a held pose at once, while the other three play a
    // move.
    layer.transitions = {
        {"", "CamMenuStart", "setClosedGallery"}, {"", "CamGallery", "setOpenGallery"},
        {"", "CamMenuZoomIn", "zoomIn"},          {"", "CamOpenGallery", "openGallery"},
        {"", "CamCloseGallery", "closeGallery"},
    };
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back(std::move(layer));
    return controller;
}

// ---- Where things are.

constexpr Vec3 kPlanetCentre{0.0f, -0.8f, 0.0f};
// The radius serves the visible balls, the touch collider and the box of the snow sparkles, so all
// of them follow a change made here.
constexpr float kPlanetRadius = 1.9f;
// The islands stand round the world's vertical axis in front of the planet, in two rows over it
// that alternate (the ends and the middle low, the four between high, the mute button's corner
// free): at rest the nine spread evenly across the view, each clear of its neighbours and of the
// boards below, so nothing stands in front of a progress ring, which is drawn over the world.
// Each place is its angle on the circle (0 towards the camera; the steps widen towards the
// ends, where the circle turns away) and its height, as seen at rest. The island ring turns
// between −59.6° and 25.4° (its spring-back limits) and rests midway between them, so that a
// turn as far as the ring goes either way leaves the islands as much in view.
struct IslandPlace {
    // The angle seen with the ring at rest, not the island's angle inside the ring; AddIslands
    // converts one into the other.
    float degrees;
    float height;
};
// With the camera at z −17.5 and the middle island at z −10, the nearest island is 7.5 in front of
// the resting camera.
constexpr float kIslandArcRadius = 10.0f;
// Works out to −17.1 degrees, which leaves 42.5 degrees of turn to either limit.
constexpr float kIslandRingRestDegrees = (25.4f - 59.6f) / 2.0f;
constexpr std::array<IslandPlace, 9> kIslandPlaces{{{-24.2f, 3.38f},
                                                    {-16.7f, 4.43f},
                                                    {-10.8f, 3.36f},
                                                    {-5.2f, 4.37f},
                                                    {0.0f, 3.36f},
                                                    {5.2f, 4.37f},
                                                    {10.8f, 3.36f},
                                                    {16.7f, 4.43f},
                                                    {24.2f, 3.38f}}};
// Applied to the island's root, so it also shrinks what hangs under it, the progress ring
// included.
constexpr float kIslandScale = 0.72f;
// The ring of boards circles the planet, beyond the gallery's places.
constexpr float kBoardRingRadius = 4.7f;
constexpr float kBoardScale = 1.25f;
// The inspected piece, in front of the gallery camera; the darkening behind it.
constexpr Vec3 kTargetPlacerOffset{0.0f, 0.0f, 2.7f};
// The darkening lies 0.7 beyond the inspected piece as seen from the camera, so it covers the
// scene but not the piece.
constexpr Vec3 kFadeOffset{0.0f, 0.0f, 3.4f};
// Every piece is stored turned the same way (content/pegboards/README.md, "plateRot") and the
// gallery mirrors it; with this turn in the gallery camera's view an inspected piece shows as the
// builder showed its board.
constexpr Vec3 kInspectedPieceTurn{0.0f, 0.0f, 90.0f};

constexpr Color kSkyColour{0.62f, 0.82f, 0.96f, 1.0f};

// Ordered from the outermost band to the innermost; AddRainbowBands makes one band for each
// colour.
constexpr std::array<Color32, 6> kRainbowColours{Color32{222, 34, 38, 255},  Color32{255, 140, 26, 255},
                                                 Color32{255, 214, 10, 255}, Color32{50, 170, 70, 255},
                                                 Color32{30, 110, 220, 255}, Color32{120, 60, 170, 255}};

// A place on a circle round the world's vertical axis at that angle (0 towards the camera,
// positive to the right), and the turn that faces an object's front (−z) outwards there.
Vec3 OnArc(float radius, float degrees, float height) {
    // The standard sine and cosine take radians. For radius 10 and 0 degrees the result is x 0, z
    // −10, straight towards the camera; at 90 degrees it is x 10, z 0, to the right.
    const float radians = glm::radians(degrees);
    return {radius * std::sin(radians), height, -radius * std::cos(radians)};
}
// The sign is turned round because a positive turn about y swings the front (−z) to the left. At
// 90 degrees the object stands on the right, and a turn of −90 points its front to the right as
// well, away from the axis.
Vec3 FacingOut(float degrees) { return {0.0f, -degrees, 0.0f}; }

std::shared_ptr<Material> MaterialOf(const std::string& name, ShaderKind shader, Color colour) {
    auto material = std::make_shared<Material>(name, shader);
    material->SetColor(colour);
    return material;
}

// ---- The parts of the scene the components are given.

struct MenuWorld {
    // These are plain pointers to objects that the scene holds. Each stays null until its builder
    // has run, so a builder that reads one must come after the builder that sets it.
    Camera* camera = nullptr;
    Animator* cameraAnimator = nullptr;
    Transform* targetPlacer = nullptr;
    GameObject* fadeBG = nullptr;
    Light* menuLight = nullptr;
    Light* galleryLight = nullptr;
    GameObject* islands = nullptr;
    // Filled together with rings in the order of kIslandNames, so the same index means the same
    // island in both.
    std::vector<MenuIsland> islandList;
    std::vector<IslandRadialProgress*> rings;
    GameObject* godRays = nullptr;
    GameObject* planet = nullptr;
    GameObject* summerPlanet = nullptr;
    GameObject* winterPlanet = nullptr;
    GameObject* summerBackground = nullptr;
    GameObject* winterBackground = nullptr;
    // Hangs under the planet, so the gallery's pieces turn with it.
    Transform* galleryParent = nullptr;
    // The tilted bands close round the planet. They are an object of their own, apart from
    // rainbowRing, the flat outer ring that carries the boards.
    Transform* rainbow = nullptr;
    GameObject* rainbowRing = nullptr;
    GameObject* boardRing = nullptr;
    ParticleSystem* snowParticles = nullptr;
    ParticleSystem* snowBling = nullptr;
};

// The canvas's counterpart of MenuWorld: AddCanvas fills it, and the functions after it read it to
// pass on objects and to bind clicks.
struct MenuUi {
    Canvas* canvas = nullptr;
    Button* openGallery = nullptr;
    Button* closeGallery = nullptr;
    GameObject* pearlsNavigation = nullptr;
    Button* nextPearls = nullptr;
    Button* prevPearls = nullptr;
    Button* mute = nullptr;
    Button* closeInspection = nullptr;
    PhotoKeptCue* photoKept = nullptr;
    GameObject* inputContainer = nullptr;
    Button* photo = nullptr;
    Button* print = nullptr;
    Button* lightSwitch = nullptr;
    // Kept by value: the button that opens the strip, the strip, and the button on it that
    // confirms. The first is bound in AddDeleteConfirmation and the last in AddPearlSelection.
    ConfirmPanel deletePanel;
    Image* flash = nullptr;
};

float FieldOfViewFor(float aspect) {
    // Written as a negated comparison so that a NaN, as from a screen of 0 by 0, takes this branch
    // along with zero and negative values. Wider screens keep the 40 degrees and simply show more
    // at the sides.
    if (!(aspect > 0.0f) || aspect >= kWidestAspectKeptWhole) return kCameraFieldOfView;
    // Half the visible width at distance 1 on a 16:10 screen: tan 20° × 1.6 is about 0.582. On a
    // 4:3 screen the half height must then be 0.582 / 1.333, about 0.437, whose arctangent is
    // 23.6°, so the whole angle becomes about 47.2°.
    const float halfWidth = std::tan(glm::radians(kCameraFieldOfView / 2.0f)) * kWidestAspectKeptWhole;
    return 2.0f * glm::degrees(std::atan(halfWidth / aspect));
}

// Creates the camera and the two things that travel with it as its children: the place where an
// inspected piece is held and the darkening behind it.
void AddCamera(ShapeKit& kit, MenuWorld& world) {
    GameObject* object = kit.Group("Main Camera", nullptr, {kFarPose.position, Vec3(1.0f), kFarPose.eulerAngles});
    world.camera = object->AddComponent<Camera>();
    world.camera->isMain = true;
    // The aspect is read once, while the scene is being built. The casts keep the division from
    // being done in whole numbers, which would turn 4:3 into 1.
    world.camera->fieldOfView = FieldOfViewFor(static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()));
    world.camera->nearClipPlane = 0.1f;
    // The sky quads stand at z 45, which is 72 from the camera at its farthest pose; the far plane
    // has to stay well beyond that or the sky is cut away.
    world.camera->farClipPlane = 120.0f;
    world.camera->backgroundColor = kSkyColour;
    // The light switch turns it on in the dark.
    object->AddComponent<GlowEffect>()->SetEnabled(false);
    world.cameraAnimator = object->AddComponent<Animator>();
    world.cameraAnimator->SetController(CameraAnimation());

    // The turn belongs to the placer, so a piece that takes the placer's rotation shows upright as
    // in the builder. AddGallery hands the same turn to the gallery, and the two must stay equal.
    world.targetPlacer =
        &kit.Group("targetPlacer", &object->transform(), {kTargetPlacerOffset, Vec3(1.0f), kInspectedPieceTurn})
             ->transform();
    // At distance 3.4 and 40 degrees the view is about 2.5 high, and about 4 wide at 16:10, so a
    // quad of 12 by 8 covers the screen with much to spare. It starts fully transparent and
    // switched off.
    world.fadeBG =
        kit.AddWith("FadeBG", &object->transform(), MeshBuilders::Quad(12.0f, 8.0f),
                    MaterialOf("Fade", ShaderKind::Transparent, Color{0.0f, 0.0f, 0.0f, 0.0f}), {kFadeOffset});
    world.fadeBG->SetActive(false);
}

// Creates one light for each view. Only the direction is set, since the light shines along its
// rotation; the main menu controller receives both.
void AddLights(ShapeKit& kit, MenuWorld& world) {
    GameObject* menu = kit.Group("MenuLight", nullptr);
    // The direction points right, down and away from the camera, so the light falls from the upper
    // left, the side the pale beams come from.
    menu->transform().SetLocalRotation(LookRotation(Vec3(0.45f, -0.6f, 0.65f)));
    world.menuLight = menu->AddComponent<Light>();
    world.menuLight->color = Color{1.0f, 0.96f, 0.88f, 1.0f};
    world.menuLight->intensity = 1.0f;

    GameObject* gallery = kit.Group("GalleryLight", nullptr);
    gallery->transform().SetLocalRotation(LookRotation(Vec3(-0.3f, -0.35f, 0.9f)));
    world.galleryLight = gallery->AddComponent<Light>();
    world.galleryLight->color = Color{1.0f, 0.92f, 0.96f, 1.0f};
    // Starts dark because the scene opens on the islands, lit by the menu light alone.
    world.galleryLight->intensity = 0.0f;
}

// A sky behind everything: a quad far off, lighter towards the horizon, unlit.
GameObject* AddSky(ShapeKit& kit, const std::string& name, Color32 top, Color32 bottom,
                   const std::shared_ptr<Material>& unlit) {
    // Every sky gets its own quad because the colours are stored in the mesh; the white material
    // can be shared.
    std::shared_ptr<Mesh> quad = MeshBuilders::Quad(150.0f, 90.0f);
    // One colour per corner, in the order bottom, top, top, bottom. The order has to match the
    // quad's corners, or the gradient would run sideways.
    quad->SetColors32({bottom, top, top, bottom});
    GameObject* sky = kit.AddWith(name, nullptr, quad, unlit, {{0.0f, 5.0f, 45.0f}});
    return sky;
}

// Three flattened, overlapping balls make a cloud. With size 2.2 each ball has radius 1.32, and
// the outer two sit 1.32 to either side of the middle one, which is raised by 0.55.
void AddCloud(ShapeKit& kit, Transform& parent, Vec3 at, float size) {
    constexpr Color32 kCloud{255, 255, 255, 255};
    for (const Vec3 puff : {Vec3(-0.6f, 0.0f, 0.0f), Vec3(0.0f, 0.25f, 0.0f), Vec3(0.6f, 0.0f, 0.0f)}) {
        kit.Ball("SkyCloud", &parent, 0.6f * size, kCloud, at + puff * size, Vec3(1.0f, 0.7f, 0.6f));
    }
}

// The clouds are children of their sky, so switching a background switches its clouds too. Their
// positions are relative to it: a z of −4 puts a cloud at 41 in the world, in front of the quad at
// 45.
void AddBackgrounds(ShapeKit& kit, MenuWorld& world) {
    auto unlit = MaterialOf("Sky", ShaderKind::Unlit, Color{1.0f, 1.0f, 1.0f, 1.0f});
    world.summerBackground =
        AddSky(kit, "SummerBackground", Color32{110, 180, 240, 255}, Color32{205, 236, 255, 255}, unlit);
    for (const Vec3 cloud : {Vec3(-14.0f, 9.0f, -4.0f), Vec3(12.0f, 11.0f, -3.0f), Vec3(-4.0f, 14.0f, -2.0f),
                             Vec3(20.0f, 4.0f, -5.0f), Vec3(-22.0f, 3.0f, -6.0f)}) {
        AddCloud(kit, world.summerBackground->transform(), cloud, 2.2f);
    }
    world.winterBackground =
        AddSky(kit, "WinterBackground", Color32{70, 90, 150, 255}, Color32{185, 200, 230, 255}, unlit);
    for (const Vec3 cloud : {Vec3(-14.0f, 9.0f, -4.0f), Vec3(12.0f, 11.0f, -3.0f), Vec3(20.0f, 4.0f, -5.0f)}) {
        AddCloud(kit, world.winterBackground->transform(), cloud, 2.2f);
    }
    // Summer until the season is decided.
    world.winterBackground->SetActive(false);
}

// Pale beams from the upper left, above the islands and out of the gallery camera's sight. They
// show once the menu view is entered.
void AddGodRays(ShapeKit& kit, MenuWorld& world) {
    world.godRays = kit.Group("GodRays", nullptr, {{-7.0f, 10.0f, -4.0f}});
    world.godRays->SetActive(false);
    // Additive drawing adds the colour to what lies behind, so the faintness of the beams comes
    // from the dark colour rather than from its alpha of 1.
    auto beam = MaterialOf("God Ray", ShaderKind::Additive, Color{0.08f, 0.075f, 0.05f, 1.0f});
    for (int ray = 0; ray < 4; ++ray) {
        // Over the four rays the widths alternate between 1.2 and 1.7, and the angles are 28, 39,
        // 50 and 61 degrees.
        kit.AddWith("Ray", &world.godRays->transform(), MeshBuilders::Quad(1.2f + 0.5f * (ray % 2), 14.0f), beam,
                    {{0.0f, 0.0f, 0.0f}, Vec3(1.0f), {0.0f, 0.0f, 28.0f + 11.0f * ray}});
    }
}

// The colour goes into the generated sprite instead of tinting the image.
Image* AddRingImage(Scene& scene, const std::string& name, Transform& parent, Color32 colour, float inner,
                    float size) {
    Image* image = AddRect(scene, name, &parent).gameObject().AddComponent<Image>();
    image->SetSprite(RingSprite(name, colour, 128, inner));
    image->rectTransform()->SetSizeDelta({size, size});
    return image;
}

// The progress ring of an island: a slim ring on a world-space canvas that hangs on a short
// cord just below the tip of the island's rock, clear of its base, and slides up into place
// and fades in when the menu turns to the islands.
constexpr float kRingSize = 68.0f;
constexpr float kRingInner = 0.7f;
constexpr float kCordLength = 18.0f;

// Builds the ring in canvas units and shrinks it into the island's space. The canvas is 100 units
// × 0.007 = 0.7 wide there, and the island's own scale of 0.72 brings that to about 0.5 in the
// world. The delay is the caller's, so that the rings can follow one another.
IslandRadialProgress* AddProgressRing(Scene& scene, Transform& island, float delay) {
    RectTransform& ring = AddRect(scene, "ProgressRing", &island);
    ring.gameObject().AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    ring.SetSizeDelta({100.0f, 100.0f});
    ring.SetLocalPosition({0.0f, -1.4f, -0.3f});
    ring.SetLocalScale(Vec3(0.007f));
    RectTransform& container = AddRect(scene, "RadialContainer", &ring);
    container.SetSizeDelta({100.0f, 100.0f});
    container.gameObject().AddComponent<CanvasGroup>();
    Image* cord = AddImage(scene, "Cord", container, Color32{255, 255, 255, 230});
    cord->rectTransform()->SetSizeDelta({4.0f, kCordLength});
    // The cord's middle lies at (68 + 18) / 2 = 43 units, so the cord runs from 34, the ring's
    // upper edge, to 52. Deriving it from both sizes keeps the cord touching the ring when either
    // changes.
    cord->rectTransform()->SetAnchoredPosition({0.0f, (kRingSize + kCordLength) / 2.0f});
    Image* sunbeams = AddRingImage(scene, "Sunbeams", container, Color32{255, 236, 140, 220}, 0.82f, kRingSize * 1.35f);
    sunbeams->gameObject().SetActive(false);
    Image* background =
        AddRingImage(scene, "RadialBackground", container, Color32{40, 60, 120, 110}, kRingInner, kRingSize);
    Image* radial = AddRingImage(scene, "Radial", container, Color32{255, 196, 30, 255}, kRingInner, kRingSize);
    radial->type = ImageType::Filled;
    // A filled image shows just its filled share, so at 0 only the dim background ring can be
    // seen.
    radial->SetFillAmount(0.0f);

    auto* progress = ring.gameObject().AddComponent<IslandRadialProgress>();
    progress->progressRadial = radial;
    progress->progressRadialBackground = background;
    progress->sunbeams = sunbeams;
    progress->radialContainer = &container;
    // Forty canvas units below the container's place, the start of the slide upwards; OutBack
    // carries the movement slightly past its end before it settles.
    progress->localOriginPosition = {0.0f, -40.0f, 0.0f};
    progress->delayDuration = delay;
    progress->animationDuration = 0.6f;
    progress->moveEaseType = Ease::OutBack;
    progress->scaleEaseType = Ease::InOutQuad;
    return progress;
}

// Places the islands on the arc, each with its touch collider and progress ring, under one body
// that turns them all.
void AddIslands(ShapeKit& kit, MenuWorld& world) {
    world.islands = kit.Group("Islands", nullptr, {Vec3(0.0f), Vec3(1.0f), {0.0f, kIslandRingRestDegrees, 0.0f}});
    world.islands->AddComponent<Rigidbody>()->angularDrag = 2.0f;
    for (std::size_t i = 0; i < kIslandNames.size(); ++i) {
        // The places are matched to the names by index, so there may not be more names than the
        // nine places.
        const IslandPlace& place = kIslandPlaces[i];
        MenuIsland island = BuildMenuIsland(kit, kIslandNames[i], world.islands->transform());
        Transform& root = island.island->transform();
        // The ring's turn at rest takes its angle away.
        const float degrees = place.degrees + kIslandRingRestDegrees;
        // The first island has the angle −24.2, hence −41.3 inside the ring. The ring's turn of
        // −17.1 about y carries it 17.1 to the right, back to −24.2 as seen from the camera.
        // Position and facing must use the same converted angle.
        root.SetLocalPosition(OnArc(kIslandArcRadius, degrees, place.height));
        root.SetLocalEulerAngles(FacingOut(degrees));
        root.SetLocalScale(Vec3(kIslandScale));
        island.island->SetLayer(kMenuIslandLayer);
        island.island->AddComponent<SphereCollider>()->SetRadius(kIslandRadius);
        // The delays grow by 0.08 seconds, from 0 for the first island to 0.64 for the ninth.
        world.rings.push_back(AddProgressRing(kit.scene(), root, 0.08f * static_cast<float>(i)));
        world.islandList.push_back(island);
    }
    // Drags that start over the islands turn them, not the ring of boards.
    GameObject* dragArea = kit.Group("IslandsDragArea", nullptr, {{0.0f, 3.8f, -9.5f}});
    dragArea->SetLayer(kMenuIslandsDragLayer);
    // The box spans x −7 to 7, y 2.2 to 5.4 and z −10 to −9, round the heights of both rows. It is
    // not a child of the islands, so it stays in place while they turn.
    dragArea->AddComponent<BoxCollider>()->SetSize({14.0f, 3.2f, 1.0f});
}

// Makes nested rings, one per colour, each 2.1 tubes smaller than the last. With radius 2.75 and
// tube 0.045 the step is 0.0945 and the sixth ring has radius 2.2775, still outside the planet's
// 1.9. Check that innermost radius when changing either value.
void AddRainbowBands(ShapeKit& kit, Transform& parent, float radius, float tube, const std::string& name) {
    for (std::size_t band = 0; band < kRainbowColours.size(); ++band) {
        kit.Add(name, &parent, MeshBuilders::Torus(radius - 2.1f * tube * band, tube, 64, 6), kRainbowColours[band]);
    }
}

// The planet's root carries the collider and the body, while the two seasonal balls are only looks
// beneath it. The gallery's pieces hang from the root too, so changing the season leaves them and
// the spin untouched.
void AddPlanet(ShapeKit& kit, MenuWorld& world) {
    world.planet = kit.Group("newPlanet", nullptr, {kPlanetCentre});
    // The gallery's pieces are given this same layer, so the touch mask for pieces also takes in
    // the planet.
    world.planet->SetLayer(kMenuPieceLayer);
    world.planet->AddComponent<SphereCollider>()->SetRadius(kPlanetRadius);
    auto* spin = world.planet->AddComponent<Rigidbody>();
    spin->angularDrag = 1.5f;
    Transform& planet = world.planet->transform();

    world.summerPlanet = kit.Ball("SummerPlanet", &planet, kPlanetRadius, Color32{70, 160, 230, 255}, Vec3(0.0f));
    for (const Vec3 land : {Vec3(0.8f, 0.9f, -1.3f), Vec3(-1.2f, 0.3f, -1.2f), Vec3(0.3f, -1.2f, -1.3f),
                            Vec3(1.1f, -0.4f, 1.3f), Vec3(-0.6f, 1.4f, 0.9f), Vec3(-1.1f, -0.9f, 1.0f)}) {
        // The centres are put on the direction of each vector, 1.5 from the planet's centre; with
        // radius 0.7 a ball reaches 2.2 and rises 0.3 above the surface. The lengths of the listed
        // vectors therefore do not matter, but a zero vector could not be normalized.
        kit.Ball("Land", &world.summerPlanet->transform(), 0.7f, Color32{110, 190, 80, 255},
                 glm::normalize(land) * (kPlanetRadius - 0.4f), Vec3(1.0f));
    }
    world.winterPlanet = kit.Ball("WinterPlanet", &planet, kPlanetRadius, Color32{200, 225, 245, 255}, Vec3(0.0f));
    for (const Vec3 land :
         {Vec3(0.8f, 0.9f, -1.3f), Vec3(-1.2f, 0.3f, -1.2f), Vec3(0.3f, -1.2f, -1.3f), Vec3(1.1f, -0.4f, 1.3f)}) {
        kit.Ball("Snow", &world.winterPlanet->transform(), 0.7f, Color32{250, 250, 255, 255},
                 glm::normalize(land) * (kPlanetRadius - 0.4f), Vec3(1.0f));
    }
    // Matches the winter background: summer shows until the season controller is told otherwise.
    world.winterPlanet->SetActive(false);
    world.galleryParent = &kit.Group("GalleryParent", &planet, {Vec3(0.0f), Vec3(kGalleryPieceScale)})->transform();

    // Has no parent, so the planet's spin does not carry the rainbow along.
    GameObject* rainbow = kit.Group("Rainbow", nullptr, {kPlanetCentre, Vec3(1.0f), {72.0f, 0.0f, 18.0f}});
    AddRainbowBands(kit, rainbow->transform(), 2.75f, 0.045f, "RainbowBand");
    world.rainbow = &rainbow->transform();
}

// The ring's root holds the body that turns, with two groups beneath it: the coloured bands and
// the boards. They are kept apart so that the boards can be handled without the bands.
void AddBoardRing(ShapeKit& kit, const AssetCatalog& catalog, MenuWorld& world) {
    world.rainbowRing = kit.Group("RainbowRing", nullptr, {kPlanetCentre});
    world.rainbowRing->AddComponent<Rigidbody>()->angularDrag = 1.0f;
    Transform& ring = world.rainbowRing->transform();
    // The quarter turn belongs to the bands' own group; on the ring itself it would tip the boards
    // over as well.
    GameObject* bands = kit.Group("RainbowRingBands", &ring, {Vec3(0.0f), Vec3(1.0f), {90.0f, 0.0f, 0.0f}});
    AddRainbowBands(kit, bands->transform(), kBoardRingRadius + 0.25f, 0.05f, "RainbowRingBand");

    world.boardRing = kit.Group("BoardRing", &ring);
    // Divides the full circle evenly by the number of boards, with the first one facing the
    // camera; eight boards would stand 45 degrees apart.
    const float spacing = 360.0f / static_cast<float>(kRingBoards.size());
    for (std::size_t i = 0; i < kRingBoards.size(); ++i) {
        const float angle = spacing * static_cast<float>(i);
        GameObject* board = BuildRingBoard(kit, catalog, kRingBoards[i], world.boardRing->transform(), kMenuBoardLayer);
        board->transform().SetLocalPosition(OnArc(kBoardRingRadius, angle, 0.55f));
        board->transform().SetLocalEulerAngles(FacingOut(angle) + Vec3(-8.0f, 0.0f, 0.0f));
        board->transform().SetLocalScale(Vec3(kBoardScale));
    }
}

// Each call makes a new material, so the flakes and the sparkles can be changed apart from each
// other.
std::shared_ptr<Material> SnowMaterial(const std::string& name) {
    auto material = std::make_shared<Material>(name, ShaderKind::Additive);
    material->SetMainTexture(SoftParticleTexture());
    return material;
}

void AddSnow(ShapeKit& kit, MenuWorld& world) {
    // The flakes fall round the planet and behind the inspection's darkening, never between the
    // gallery camera and an inspected piece.
    GameObject* snow = kit.Group("SnowParticles", nullptr, {{0.0f, 6.0f, -4.5f}});
    world.snowParticles = snow->AddComponent<ParticleSystem>();
    ParticleSystem& falling = *world.snowParticles;
    // Neither system starts by itself; the season controller is given both.
    falling.playOnAwake = false;
    falling.loop = true;
    falling.duration = 5.0f;
    falling.rateOverTime = 40.0f;
    // At 40 flakes a second, each living 8 seconds, about 320 are in the air at once, so the limit
    // of 400 does not thin the fall. Raising the rate or the lifetime calls for a higher limit.
    falling.maxParticles = 400;
    falling.startLifetime = 8.0f;
    falling.startSpeed = 0.3f;
    falling.startSize = falling.endSize = 0.09f;
    falling.gravityModifier = 0.02f;
    falling.emitBoxSize = {16.0f, 0.5f, 7.0f};
    falling.emitDirection = {0.0f, -1.0f, 0.0f};
    // The box reaches forward to z −8, and the gallery camera's darkening stands at −12.5 + 3.4 =
    // −9.1. A flake leaving at 20 degrees from straight down drifts about 0.3 × 8 × sin 20° = 0.8
    // sideways, to −8.8, and so stays behind it.
    falling.coneAngle = 20.0f;
    falling.material = SnowMaterial("Snow");

    // As a child of the winter planet the sparkle is hidden with it in summer. This is why
    // AddPlanet has to run before AddSnow.
    GameObject* bling = kit.Group("SnowBling", &world.winterPlanet->transform());
    world.snowBling = bling->AddComponent<ParticleSystem>();
    ParticleSystem& sparkle = *world.snowBling;
    sparkle.playOnAwake = false;
    sparkle.loop = true;
    sparkle.duration = 2.0f;
    sparkle.rateOverTime = 12.0f;
    sparkle.startLifetime = 0.8f;
    sparkle.startSpeed = 0.05f;
    sparkle.startSize = 0.12f;
    // The sparkles shrink to nothing over their 0.8 seconds rather than vanishing at full size.
    sparkle.endSize = 0.0f;
    sparkle.startColor = Color{0.9f, 0.95f, 1.0f, 1.0f};
    sparkle.emitBoxSize = Vec3(kPlanetRadius * 2.0f);
    sparkle.material = SnowMaterial("Snow Sparkle");
}

// ---- The canvas.

constexpr float kButtonSize = 100.0f;
// Larger than the other round buttons.
constexpr float kOpenGalleryButtonSize = 130.0f;
// Slid out, the panel moves 100 canvas units to the left: just off the screen.
constexpr float kPanelButtonSize = 90.0f;

void AddInspectionPanel(Scene& scene, RectTransform& canvas, MenuUi& ui) {
    RectTransform& panel = AddRect(scene, "InputContainer", &canvas);
    panel.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    panel.SetSizeDelta({kPanelButtonSize, 500.0f});
    // The middle lies at 47, so the panel covers 2 to 92 from the left edge. Moved 100 to the left
    // it covers −98 to −8, which puts it wholly past that edge; a wider panel would need a longer
    // slide.
    panel.SetAnchoredPosition({kPanelButtonSize * 0.5f + 2.0f, 0.0f});
    ui.inputContainer = &panel.gameObject();
    // The four buttons stand 120 apart, from 180 down to −180. With a size of 90 the outer ones
    // end at 225 either way, inside the panel's half height of 250.
    ui.photo =
        AddArtButton(scene, "PhotoButton", panel, Vec2(0.5f), {0.0f, 180.0f}, UiSprites::kPhoto, kPanelButtonSize);
    ui.print =
        AddArtButton(scene, "PrintButton", panel, Vec2(0.5f), {0.0f, 60.0f}, UiSprites::kPrint, kPanelButtonSize);
    ui.lightSwitch =
        AddArtButton(scene, "LightButton", panel, Vec2(0.5f), {0.0f, -60.0f}, UiSprites::kLight, kPanelButtonSize);
    ui.deletePanel =
        AddConfirmPanel(scene, panel, "Delete", Vec2(0.5f), {0.0f, -180.0f}, UiSprites::kDeleteAll, kPanelButtonSize);
}

// A photo's thumbnail flies from the middle of the screen into the album in the bottom-left
// corner, clear of the inspection's buttons; neither image takes touches.
void AddPhotoKeptCue(Scene& scene, RectTransform& canvas, MenuUi& ui) {
    RectTransform& area = AddRect(scene, "PhotoKept", &canvas);
    area.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    area.SetSizeDelta(Vec2(0.0f));
    ui.photoKept = area.gameObject().AddComponent<PhotoKeptCue>();
    // A white frame makes the small picture read as a photo.
    Image* thumbnail = AddImage(scene, "KeptPhoto", area, Color32{255, 255, 255, 255});
    thumbnail->rectTransform()->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    Image* picture = AddImage(scene, "KeptPhotoPicture", *thumbnail->rectTransform(), Color32{255, 255, 255, 255});
    picture->rectTransform()->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    // With stretched anchors a negative size is an inset: the picture is 8 smaller than its frame
    // both ways, which leaves a white border of 4 on each side at whatever size the frame has.
    picture->rectTransform()->SetSizeDelta(Vec2(-8.0f));
    picture->raycastTarget = false;
    Image* album = AddArtImage(scene, "Album", area, UiSprites::kAlbum);
    album->rectTransform()->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    album->rectTransform()->SetSizeDelta(Vec2(kButtonSize));
    album->rectTransform()->SetAnchoredPosition(Vec2(80.0f));
    for (Image* image : {thumbnail, album}) {
        image->raycastTarget = false;
        image->gameObject().SetActive(false);
    }
    ui.photoKept->thumbnail = thumbnail;
    ui.photoKept->picture = picture;
    ui.photoKept->album = album;
}

// Creates the whole canvas and returns its parts, with no clicks bound yet, since the components
// that answer them do not exist at this point. The controls hang in the safe area and the flash
// directly on the screen.
MenuUi AddCanvas(Scene& scene) {
    MenuUi ui;
    RectTransform& screen = AddRect(scene, "MenuCanvas", nullptr);
    ui.canvas = screen.gameObject().AddComponent<Canvas>();
    RectTransform& canvas = AddSafeArea(scene, screen);

    ui.openGallery = AddArtButton(scene, "OpenGalleryButton", canvas, {1.0f, 0.0f}, {-100.0f, 100.0f},
                                  UiSprites::kGalleryOpen, kOpenGalleryButtonSize);
    ui.closeGallery = AddArtButton(scene, "CloseGalleryButton", canvas, {0.0f, 1.0f}, {80.0f, -80.0f},
                                   UiSprites::kGalleryClose, kButtonSize);
    // An invisible parent stretched over the safe area, so that both page arrows can be hidden or
    // shown through a single object.
    RectTransform& navigation = AddRect(scene, "PearlsNavigation", &canvas);
    navigation.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    navigation.SetSizeDelta(Vec2(0.0f));
    ui.pearlsNavigation = &navigation.gameObject();
    ui.nextPearls =
        AddArtButton(scene, "NextPearls", navigation, {1.0f, 0.5f}, {-80.0f, 0.0f}, UiSprites::kNextPage, kButtonSize);
    ui.prevPearls = AddArtButton(scene, "PrevPearls", navigation, {0.0f, 0.5f}, {80.0f, 0.0f}, UiSprites::kPreviousPage,
                                 kButtonSize);
    ui.mute =
        AddArtButton(scene, "MuteButton", canvas, {1.0f, 1.0f}, {-80.0f, -80.0f}, UiSprites::kMuteOff, kButtonSize);
    // In the place and look of the gallery's close button, which the inspection hides.
    ui.closeInspection = AddArtButton(scene, "CloseInspectionButton", canvas, {0.0f, 1.0f}, {80.0f, -80.0f},
                                      UiSprites::kGalleryClose, kButtonSize);
    ui.closeInspection->gameObject().SetActive(false);
    AddInspectionPanel(scene, canvas, ui);

    AddPhotoKeptCue(scene, canvas, ui);

    // A child of the whole screen rather than of the safe area, so the flash reaches the edges. It
    // takes no touches, so it cannot block the buttons while it is showing.
    ui.flash = AddImage(scene, "Flash", screen, Color32{255, 255, 255, 255});
    ui.flash->rectTransform()->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    ui.flash->rectTransform()->SetSizeDelta(Vec2(0.0f));
    ui.flash->raycastTarget = false;
    ui.flash->gameObject().SetActive(false);
    return ui;
}

// Wraps a member call as a click handler. Callers name Target explicitly because it cannot be
// deduced from a lambda, and the lambda must capture nothing so that it converts to the function
// pointer.
template <class Target>
std::function<void()> Call(Target& target, void (*action)(Target&)) {
    // The handler keeps a Ref instead of a plain pointer and tests it at each click, so a click
    // after the target is gone does nothing.
    return [target = Ref<Target>(&target), action] {
        if (target) action(*target);
    };
}

void AddMute(const MenuUi& ui) {
    auto* mute = ui.mute->gameObject().AddComponent<Mute>();
    mute->closeGalleryBtn = &ui.closeGallery->gameObject();
    // The button is built with the kMuteOff picture, and the component gets kMuteOn as the other
    // one.
    mute->audio_off = UiSprite(ui.canvas->gameObject().world(), UiSprites::kMuteOn);
    // The click is the component's own: it binds ToggleAudio at start.
}

// Makes deleting take two presses: the panel's button opens the strip, and the confirming button
// on it does the deletion. That second click is bound in AddPearlSelection, where the component
// that deletes is created.
void AddDeleteConfirmation(const MenuUi& ui) {
    const ConfirmPanel& panel = ui.deletePanel;
    auto* confirmation = panel.button->gameObject().AddComponent<ButtonValidation>();
    confirmation->targetImage = panel.button->gameObject().GetComponent<Image>();
    confirmation->downSprite = UiSprite(ui.canvas->gameObject().world(), UiSprites::kDeleteAllOpen);
    confirmation->validationBG = panel.strip;
    confirmation->validationBtn = &panel.confirm->gameObject();
    panel.button->onClick.AddListener(
        Call<ButtonValidation>(*confirmation, [](ButtonValidation& v) { v.DoExtension(); }));
}

PopulateGallery* AddGallery(GameObject& controller, const MenuWorld& world, const MenuUi& ui) {
    const GalleryMaterials materials = CreateGalleryMaterials();
    auto* gallery = controller.AddComponent<PopulateGallery>();
    gallery->meltedPearl = GalleryPearlMesh();
    // The template's layer must be the one SpinGallery uses for its pearlMask, or touches would
    // miss the pieces.
    gallery->ironedPearlsPrefab =
        IronedPearlsTemplate(materials.pieceMaterial, materials.pieceDarkMaterial, kMenuPieceLayer);
    gallery->darkBeadMaterials = materials.darkBeadMaterials;
    gallery->lowQualityBeadFlourescentMaterial = materials.lowQualityBeadFlourescentMaterial;
    gallery->lowQualityGlowPrefab = LowQualityGlowTemplate();
    gallery->lowQualityGlowMaterials = materials.lowQualityGlowMaterials;
    gallery->vertexColorGlow = materials.vertexColorGlow;
    gallery->galleryParent = world.galleryParent;
    gallery->planetParent = &world.planet->transform();
    // The same turn as on the camera's targetPlacer.
    gallery->pieceTurn = kInspectedPieceTurn;
    gallery->rainbowObj = world.rainbow;
    // This is the outer ring with the boards; rainbowObj above is the tilted rainbow at the
    // planet.
    gallery->rainbowRotator = &world.rainbowRing->transform();
    gallery->openGalleryBtn = &ui.openGallery->gameObject();
    gallery->pearlsNextBtn = &ui.nextPearls->gameObject();
    gallery->pearlsPrevBtn = &ui.prevPearls->gameObject();
    ui.nextPearls->onClick.AddListener(Call<PopulateGallery>(*gallery, [](PopulateGallery& g) { g.NextPearls(); }));
    ui.prevPearls->onClick.AddListener(Call<PopulateGallery>(*gallery, [](PopulateGallery& g) { g.PrevPearls(); }));
    return gallery;
}

// Carries the two controllers on to AddMainMenuController, which links the menu to them.
struct Scenery {
    SeasonController* season = nullptr;
    IslandRadialProgressController* rings = nullptr;
};

// Creates the components behind the seasons, the progress rings and the moving traffic. It reads
// the planets, the snow and the lists of islands and rings, so it has to follow all of their
// builders.
Scenery AddScenery(Scene& scene, const MenuWorld& world) {
    auto* season = scene.CreateGameObject("SeasonController")->AddComponent<SeasonController>();
    season->summerPlanet = world.summerPlanet;
    season->winterPlanet = world.winterPlanet;
    season->summerBackground = world.summerBackground;
    season->winterBackground = world.winterBackground;
    season->snowParticles = world.snowParticles;
    season->snowBling = world.snowBling;

    auto* rings =
        scene.CreateGameObject("IslandRadialProgressController")->AddComponent<IslandRadialProgressController>();
    for (IslandRadialProgress* ring : world.rings) rings->radialProgessElements.emplace_back(ring);

    for (const MenuIsland& island : world.islandList) {
        // An island without a car body has no traffic parts, so it gets no traffic component.
        if (island.traffic.carBody == nullptr) continue;
        auto* traffic = island.island->AddComponent<TrafficIslandAnimation>();
        traffic->carBodyTransform = island.traffic.carBody;
        traffic->redLight = island.traffic.redLight;
        traffic->greenLight = island.traffic.greenLight;
        traffic->redHighlight = island.traffic.redHighlight;
        traffic->greenHighlight = island.traffic.greenHighlight;
    }
    return {season, rings};
}

// Gives the touch control the three bodies it turns and the masks that tell what a finger is on.
// The bodies are looked up on the roots, so the builders must already have added them there.
void AddSpinGallery(GameObject& controller, const MenuWorld& world, const MenuUi& ui) {
    auto* spin = controller.AddComponent<SpinGallery>();
    spin->canvas = ui.canvas;
    spin->gallerySphere = world.planet->GetComponent<Rigidbody>();
    spin->galleryRainbow = world.rainbowRing->GetComponent<Rigidbody>();
    spin->allowIslandRotation = true;
    spin->islandsRotator = world.islands->GetComponent<Rigidbody>();
    spin->inputContainer = ui.inputContainer;
    spin->toggleLightBtn = &ui.lightSwitch->gameObject();
    // A mask holds one bit per layer, so the layer's number has to be converted. The four masks
    // keep boards, pieces, islands and the islands' drag area apart.
    spin->boardMask = LayerBit(kMenuBoardLayer);
    spin->pearlMask = LayerBit(kMenuPieceLayer);
    spin->islandMask = LayerBit(kMenuIslandLayer);
    spin->islandsColliderMask = LayerBit(kMenuIslandsDragLayer);
}

// The component gets the inspection's close button and the gallery's, which share one corner, so
// that one can give way to the other.
void AddPearlSelection(GameObject& controller, const MenuWorld& world, const MenuUi& ui) {
    auto* selection = controller.AddComponent<PearlSelection>();
    selection->targetPlacer = world.targetPlacer;
    selection->fadeBG = world.fadeBG;
    selection->closeBtn = &ui.closeInspection->gameObject();
    selection->menuBtn = &ui.closeGallery->gameObject();
    selection->pearlsNavigation = ui.pearlsNavigation;
    ui.closeInspection->onClick.AddListener(
        Call<PearlSelection>(*selection, [](PearlSelection& p) { p.CloseSelection(false); }));
    // The second press of the deletion, on the strip that ButtonValidation opened.
    ui.deletePanel.confirm->onClick.AddListener(
        Call<PearlSelection>(*selection, [](PearlSelection& p) { p.DeletePearls(); }));
}

// Links the menu's two views: the same component answers the buttons that open and close the
// gallery, and it holds the camera's animator, both lights and the controllers from AddScenery.
void AddMainMenuController(GameObject& controller, const MenuWorld& world, const MenuUi& ui, const Scenery& scenery) {
    auto* menu = controller.AddComponent<MainMenuController>();
    menu->camAnimator = world.cameraAnimator;
    menu->targetPlacer = world.targetPlacer;
    menu->openGalleryBtn = &ui.openGallery->gameObject();
    menu->closeGalleryBtn = &ui.closeGallery->gameObject();
    menu->pearlsNavigation = ui.pearlsNavigation;
    menu->menuLight = world.menuLight;
    menu->galleryLight = world.galleryLight;
    menu->islands = world.islands;
    // The group with the boards alone, not rainbowRing above it, so the coloured bands and the
    // turning body are not part of what the controller handles here.
    menu->rotatorWithBoards = world.boardRing;
    menu->godRays = world.godRays;
    menu->islandRadialProgressController = scenery.rings;
    menu->seasonController = scenery.season;
    ui.openGallery->onClick.AddListener(
        Call<MainMenuController>(*menu, [](MainMenuController& m) { m.EnableGallery(true); }));
    ui.closeGallery->onClick.AddListener(
        Call<MainMenuController>(*menu, [](MainMenuController& m) { m.EnableGallery(false); }));
}

// The component sits on an object of its own and shares the flash image with the print sheet.
void AddPhoto(Scene& scene, const MenuUi& ui) {
    auto* photo = scene.CreateGameObject("TakeScreenshot")->AddComponent<TakeScreenshot>();
    // The controls shown while a piece is inspected: the photo shows them again afterwards.
    for (GameObject* control : {&ui.mute->gameObject(), &ui.closeInspection->gameObject(), ui.inputContainer}) {
        photo->excludedUI.emplace_back(control);
    }
    photo->flash = ui.flash;
    photo->keptCue = ui.photoKept;
    ui.photo->onClick.AddListener(Call<TakeScreenshot>(*photo, [](TakeScreenshot& t) { t.DoTakeScreenshot(); }));
}

// The inspected piece's sheet.
void AddPrint(Scene& scene, const MenuUi& ui, const PearlSelection& selection) {
    auto* print = scene.CreateGameObject("PrintSheet")->AddComponent<PrintSheet>();
    print->flash = ui.flash;
    print->svgScaleFactor = kBuilderScaleFactor;
    // The piece is looked up at the click, not when the button is bound, because the selection
    // changes while the scene runs. With nothing selected, or a selection without PearlProperties,
    // the click does nothing.
    ui.print->onClick.AddListener([print = Ref<PrintSheet>(print), selection = Ref<const PearlSelection>(&selection)] {
        if (!print || !selection || !selection->curSelection) return;
        if (const auto* piece = selection->curSelection->GetComponent<PearlProperties>()) {
            print->PrintPiece(piece->GetFilePath());
        }
    });
}

}  // namespace

// Runs the builders in the order their results are needed: world, canvas, then components. When
// adding a step, place it after the ones that set the MenuWorld or MenuUi members it reads.
void BuildMainMenuScene(Scene& scene) {
    // Comes first so that the loader, audio and atlas objects exist even when the menu is opened
    // without the start-up scene.
    EnsureKeptObjects(scene);
    ShapeKit kit(scene);
    MenuWorld world;
    AddCamera(kit, world);
    AddLights(kit, world);
    AddBackgrounds(kit, world);
    AddGodRays(kit, world);
    AddIslands(kit, world);
    AddPlanet(kit, world);
    AddBoardRing(kit, scene.world().Service<AssetLoader>().catalog(), world);
    AddSnow(kit, world);
    const MenuUi ui = AddCanvas(scene);
    AddMute(ui);
    AddDeleteConfirmation(ui);

    const Scenery scenery = AddScenery(scene, world);

    // The gallery object: its contents, touch input, inspection and the two views.
    GameObject* controller = scene.CreateGameObject("MainMenuController");
    // Gallery, touch control, selection and menu controller are added to this one object, so they
    // can be found from each other with GetComponent, as AddPrint's argument is below.
    controller->AddComponent<UINavigation>();
    AddGallery(*controller, world, ui);
    AddSpinGallery(*controller, world, ui);
    AddPearlSelection(*controller, world, ui);
    AddMainMenuController(*controller, world, ui, scenery);

    auto* light = scene.CreateGameObject("LightControl")->AddComponent<LightControl>();
    // The planet is the root because the gallery's pieces hang beneath it.
    light->root = &world.planet->transform();
    light->uiRoot = &ui.canvas->transform();
    ui.lightSwitch->onClick.AddListener(Call<LightControl>(*light, [](LightControl& l) { l.ToggleLight(false); }));
    AddPhoto(scene, ui);
    // The selection is dereferenced without a test, so this must stay after AddPearlSelection.
    AddPrint(scene, ui, *controller->GetComponent<PearlSelection>());
    scene.CreateGameObject("ExtendListener")->AddComponent<ExtendListener>();
    AddEffects(scene);
}

}  // namespace kivo
