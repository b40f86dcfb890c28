#include "scenes/builder.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "engine/assets/asset_loader.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/glow_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "game/audio/fx_templates.h"
#include "game/board_loading/peg_screen_points.h"
#include "game/board_loading/process_svg.h"
#include "game/builder/back_plate.h"
#include "game/builder/board_frame.h"
#include "game/builder/board_templates.h"
#include "game/builder/button_validation.h"
#include "game/builder/drawer_btn.h"
#include "game/builder/extend_listener.h"
#include "game/builder/history_buttons.h"
#include "game/builder/manage_colours.h"
#include "game/builder/navigation_control.h"
#include "game/builder/palette_content.h"
#include "game/builder/palette_grid.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_interaction_override.h"
#include "game/builder/pearl_templates.h"
#include "game/builder/persistent_builder.h"
#include "game/finishing/iron_combine.h"
#include "game/finishing/pattern_creator.h"
#include "game/light/bead_materials.h"
#include "game/light/light_control.h"
#include "game/light/switch_material_on_light_toggle.h"
#include "game/menu/background_controller.h"
#include "game/scene_flow/ui_navigation.h"
#include "scenes/kept_objects.h"
#include "scenes/pattern_export_ui.h"
#include "scenes/ui_art.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

// Drawn by the background camera alone, as the outline blobs are by the outline camera.
constexpr int kBackgroundLayer = 10;

constexpr float kCameraFieldOfView = 40.0f;
// The outline camera looks at the board's centre from this far and sees a square this wide,
// more than the largest board (29 pegs, 1.23 units); the overlay covers the same square.
constexpr float kOutlineCameraDistance = 1.0f;
constexpr float kOutlineSize = 1.6f;
// Just in front of the plate's face, behind pegs and beads.
constexpr float kOutlineDepth = -0.001f;

// Towards the camera from the backdrop's face, far behind the board.
constexpr float kVeilDepth = -0.001f;

constexpr float kButtonSize = 100.0f;
// The left column of builder buttons, from the left edge of the screen.
constexpr float kButtonColumnX = 70.0f;
// Undo and redo, a column beside it.
constexpr float kUndoColumnX = kButtonColumnX + 110.0f;
constexpr float kUndoRowY = 55.0f;

constexpr int kColourButtonSize = 80;
// The open drawer shows the whole palette in this many columns.
constexpr int kPaletteColumns = 5;
constexpr float kDrawerWidth = 600.0f;
// The drawer (840 high) rests with its middle 420 units above the screen's bottom, so its top
// lies beyond the 768 units of the canvas; the palette's column keeps 8 units clear of both
// edges, and its first colour shows whole.
constexpr float kPaletteHeight = 752.0f;
constexpr float kPaletteCentre = 384.0f - DrawerBtn::kRestY;
constexpr float kZoomTrackWidth = 56.0f;

struct Board {
    Transform* root = nullptr;
    Transform* pegBoard = nullptr;
    Transform* pearlParent = nullptr;
};

struct Cameras {
    Camera* main = nullptr;
    Camera* background = nullptr;
};

struct BuilderUi {
    Canvas* canvas = nullptr;
    // The safe area of the canvas, which holds every control.
    RectTransform* controls = nullptr;
    Button* backButton = nullptr;
    Button* zoomButton = nullptr;
    Button* lightButton = nullptr;
    Button* deleteButton = nullptr;
    GameObject* undoButtons = nullptr;
    Button* undoButton = nullptr;
    Button* redoButton = nullptr;
    GameObject* deleteAllPanel = nullptr;
    Button* deleteAllButton = nullptr;
    Image* deleteAllStrip = nullptr;
    Button* deleteAllConfirm = nullptr;
    Button* ironButton = nullptr;
    Button* exitNavButton = nullptr;
    Slider* zoomSlider = nullptr;
    GameObject* materialButtons = nullptr;
    GameObject* materialDrawer = nullptr;
    GameObject* drawerHandle = nullptr;
    ScrollRect* scrollRect = nullptr;
    Transform* layoutParent = nullptr;
    PaletteGrid* paletteGrid = nullptr;
    GameObject* fluorescentButtonBackground = nullptr;
    std::shared_ptr<Sprite> enabledDeleteSprite;
    std::shared_ptr<Sprite> disabledDeleteSprite;
    std::shared_ptr<Sprite> enabledIronSprite;
};

std::shared_ptr<Material> ColouredMaterial(const std::string& name, ShaderKind shader, Color colour) {
    auto material = std::make_shared<Material>(name, shader);
    material->SetColor(colour);
    return material;
}

GameObject* AddMesh(Scene& scene, const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

Cameras AddCameras(Scene& scene) {
    Cameras cameras;
    GameObject* main = scene.CreateGameObject("Main Camera");
    main->transform().SetLocalPosition(kBuilderCameraStart);
    cameras.main = main->AddComponent<Camera>();
    cameras.main->isMain = true;
    cameras.main->fieldOfView = kCameraFieldOfView;
    cameras.main->nearClipPlane = 0.05f;
    cameras.main->farClipPlane = 20.0f;
    cameras.main->clearFlags = CameraClearFlags::Depth;
    cameras.main->cullingMask = kAllLayers & ~LayerBit(kBackgroundLayer) & ~LayerBit(kOutlineLayer);
    // The light switch turns it on in the dark.
    main->AddComponent<GlowEffect>()->SetEnabled(false);

    GameObject* background = scene.CreateGameObject("Background Camera");
    background->transform().SetLocalPosition(kBuilderCameraStart);
    cameras.background = background->AddComponent<Camera>();
    cameras.background->fieldOfView = kCameraFieldOfView;
    cameras.background->nearClipPlane = 0.05f;
    cameras.background->farClipPlane = 20.0f;
    cameras.background->depth = -1.0f;
    cameras.background->backgroundColor = Color{0.55f, 0.75f, 0.86f, 1.0f};
    cameras.background->cullingMask = LayerBit(kBackgroundLayer);

    GameObject* light = scene.CreateGameObject("Directional Light");
    light->transform().SetLocalRotation(LookRotation(Vec3(0.45f, -0.55f, 0.7f)));
    Light* sun = light->AddComponent<Light>();
    sun->color = Color{1.0f, 0.96f, 0.88f, 1.0f};
    sun->intensity = 0.8f;
    return cameras;
}

// One season's backdrop quad, darkened with the light.
GameObject* AddSeasonBackdrop(Scene& scene, const std::string& name, Transform* parent, Color light, Color dark) {
    auto lit = ColouredMaterial(name, ShaderKind::Unlit, light);
    GameObject* backdrop = AddMesh(scene, name, parent, MeshBuilders::Quad(1.0f, 1.0f), lit);
    backdrop->SetLayer(kBackgroundLayer);
    auto* look = backdrop->AddComponent<SwitchMaterialOnLightToggle>();
    look->lightMaterial = lit;
    look->darkMaterial = ColouredMaterial(name + " Dark", ShaderKind::Unlit, dark);
    return backdrop;
}

struct Backdrop {
    GameObject* root = nullptr;
    // The purple night shown while fluorescent colours are offered: over the backdrop, behind
    // the board, so the beads keep their colours.
    GameObject* fluorescentBG = nullptr;
};

// The backdrop behind the board, in the season the menu decided; zoom set-up moves it under
// the board root and sizes it to fill the background camera's view, which clears to its colour
// instead of painting it.
Backdrop AddBackdrop(Scene& scene, Camera& backgroundCamera) {
    Backdrop backdrop;
    backdrop.root = scene.CreateGameObject("Background");
    Transform* parent = &backdrop.root->transform();
    auto* seasons = backdrop.root->AddComponent<BackgroundController>();
    seasons->summerBackground = AddSeasonBackdrop(scene, "SummerBackground", parent, Color{0.93f, 0.86f, 0.74f, 1.0f},
                                                  Color{0.16f, 0.12f, 0.3f, 1.0f});
    seasons->winterBackground = AddSeasonBackdrop(scene, "WinterBackground", parent, Color{0.87f, 0.92f, 0.97f, 1.0f},
                                                  Color{0.12f, 0.13f, 0.32f, 1.0f});
    backgroundCamera.backdrops = {seasons->summerBackground->GetComponent<MeshRenderer>(),
                                  seasons->winterBackground->GetComponent<MeshRenderer>()};
    backdrop.fluorescentBG =
        AddMesh(scene, "FluorescentBG", parent, MeshBuilders::Quad(1.0f, 1.0f),
                ColouredMaterial("FluorescentBG", ShaderKind::Transparent, Color{0.24f, 0.08f, 0.43f, 0.35f}));
    backdrop.fluorescentBG->SetLayer(kBackgroundLayer);
    backdrop.fluorescentBG->transform().SetLocalPosition({0.0f, 0.0f, kVeilDepth});
    backdrop.fluorescentBG->SetActive(false);
    return backdrop;
}

// The board frame is the world turned half a turn about the viewing axis: board (x, y) lies
// at world (−x, −y) while the root is at the origin. This view is the reference for pictures:
// the camera looks along +z, so board x runs to the left on screen and board y down, and a
// pattern's keys show as its designer laid them here (peg layouts are authored mirrored in x
// for it, content/pegboards/README.md). By the design's numbers the same beads then show
// elsewhere as this view's left–right mirror in the exported pattern images (the export's
// camera and bead-parent turns), and in the gallery as the plate's turn decides.
Board AddBoard(Scene& scene) {
    Board board;
    board.root = &scene.CreateGameObject("Root")->transform();
    board.pegBoard = &scene.CreateGameObject("PegBoard", board.root)->transform();
    board.pegBoard->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    board.pearlParent = &scene.CreateGameObject("PearlParent", board.root)->transform();
    board.pearlParent->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    return board;
}

// An overlay material shows nothing until an outline is rendered into it.
std::shared_ptr<Material> OutlineMaterial() {
    // Opaque: the blobs bring their own opacity, a soft halo under solid places.
    auto material = ColouredMaterial("Outline", ShaderKind::Transparent, Color{1.0f, 1.0f, 1.0f, 1.0f});
    auto clear = std::make_shared<Texture>(1, 1);
    clear->name = "No outline";
    clear->pixels()[0] = Color32{0, 0, 0, 0};
    material->SetMainTexture(std::move(clear));
    return material;
}

PatternCreator* AddPatternPreview(Scene& scene, std::shared_ptr<Material> pegMaterial,
                                  std::shared_ptr<Material> shadowMaterial) {
    GameObject* object = scene.CreateGameObject("PatternCreator");
    auto* preview = object->AddComponent<PatternCreator>();

    // At the world origin: the merged pegs keep the places the pegs had in the world.
    GameObject* combinedPegs = AddMesh(scene, "CombinedPegs", nullptr, nullptr, std::move(pegMaterial));
    combinedPegs->SetActive(false);
    GameObject* combinedShadow = AddMesh(scene, "CombinedShadow", &combinedPegs->transform(), nullptr,
                                         std::move(shadowMaterial));
    preview->combinedPegs = combinedPegs;
    preview->combinedShadow = combinedShadow;

    preview->outlineMat = OutlineMaterial();
    GameObject* outline = AddMesh(scene, "Outline", nullptr, MeshBuilders::Quad(kOutlineSize, kOutlineSize),
                                  preview->outlineMat);
    outline->transform().SetLocalPosition({kBoardCentre.x, kBoardCentre.y, kOutlineDepth});
    preview->outline = outline;
    preview->outlinePrefab = OutlineBlobTemplate();

    GameObject* outlineCamera = scene.CreateGameObject("OutlineCamera");
    outlineCamera->transform().SetLocalPosition({kBoardCentre.x, kBoardCentre.y, -kOutlineCameraDistance});
    Camera* camera = outlineCamera->AddComponent<Camera>();
    camera->fieldOfView = 2.0f * glm::degrees(std::atan(kOutlineSize * 0.5f / kOutlineCameraDistance));
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 3.0f;
    camera->backgroundColor = Color{0.0f, 0.0f, 0.0f, 0.0f};
    camera->cullingMask = LayerBit(kOutlineLayer);
    outlineCamera->SetActive(false);
    preview->outlineCam = camera;
    return preview;
}

// A convex outline (counter-clockwise) as a solid of that depth, its face towards the camera.
std::shared_ptr<Mesh> ConvexSolid(const std::string& name, std::vector<Vec2> outline, float depth) {
    BackPlateData shape;
    shape.board = name;
    shape.thickness = depth;
    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) shape.triangles.push_back({0, i, i + 1});
    shape.outline = std::move(outline);
    return BackPlateMesh(shape);
}

// An iron in profile, as the iron button draws it: the silver soleplate pointed at the left, the
// blue body curving up to its flat back, the dark handle arching over it and a red dial. It
// rests off screen to the right until ironing brings it in, and is touched through its own
// collider, on the iron's layer; its origin is the middle of the profile.
GameObject* AddIron(Scene& scene) {
    GameObject* iron = scene.CreateGameObject("Iron");
    iron->transform().SetLocalPosition({-1.2f, -3.6f, PearlInteraction::kIronHeight});
    iron->SetLayer(PearlInteraction::kIronLayer);
    iron->AddComponent<BoxCollider>()->SetSize({0.34f, 0.24f, 0.12f});
    auto part = [&](const std::string& name, std::vector<Vec2> outline, float z, float depth, Color colour) {
        GameObject* piece = AddMesh(scene, name, &iron->transform(), ConvexSolid(name, std::move(outline), depth),
                                    ColouredMaterial(name, ShaderKind::Lit, colour));
        piece->transform().SetLocalPosition({0.0f, 0.0f, z});
    };
    const Color handle{0.22f, 0.24f, 0.3f, 1.0f};
    part("IronSoleplate", {{-0.17f, -0.1f}, {0.15f, -0.1f}, {0.15f, -0.075f}, {-0.125f, -0.075f}}, -0.001f, 0.09f,
         Color{0.8f, 0.82f, 0.86f, 1.0f});
    part("IronBody",
         {{-0.125f, -0.075f}, {0.15f, -0.075f}, {0.15f, 0.0f}, {0.1f, 0.02f}, {0.03f, 0.025f}, {-0.04f, 0.01f},
          {-0.09f, -0.025f}},
         0.0f, 0.08f, Color{0.25f, 0.5f, 0.9f, 1.0f});
    part("IronGrip", {{-0.06f, 0.075f}, {0.11f, 0.075f}, {0.12f, 0.0875f}, {0.11f, 0.1f}, {-0.06f, 0.1f}, {-0.07f, 0.0875f}},
         0.02f, 0.04f, handle);
    part("IronFrontPost", {{-0.075f, -0.005f}, {-0.04f, 0.01f}, {-0.03f, 0.08f}, {-0.065f, 0.08f}}, 0.02f, 0.04f, handle);
    part("IronBackPost", {{0.075f, 0.015f}, {0.11f, 0.01f}, {0.115f, 0.08f}, {0.08f, 0.08f}}, 0.02f, 0.04f, handle);
    GameObject* dial = AddMesh(scene, "IronDial", &iron->transform(), MeshBuilders::Cylinder(0.02f, 0.01f, 16),
                               ColouredMaterial("IronDial", ShaderKind::Lit, Color{0.9f, 0.25f, 0.2f, 1.0f}));
    dial->transform().SetLocalPosition({0.07f, -0.035f, -0.006f});
    return iron;
}

// Baking-paper white, faintly showing the beads through; it waits above the screen and slides
// down over the board, its sheet in front of the beads.
GameObject* AddIroningPaper(Scene& scene) {
    GameObject* paper = scene.CreateGameObject("IroningPaper");
    paper->transform().SetLocalPosition({kBoardCentre.x, -2.2f, 0.0f});
    GameObject* sheet = AddMesh(scene, "IroningPaperSheet", &paper->transform(), MeshBuilders::Quad(1.45f, 1.45f),
                                ColouredMaterial("IroningPaper", ShaderKind::Transparent,
                                                 Color{0.98f, 0.96f, 0.9f, 0.72f}));
    sheet->transform().SetLocalPosition({0.0f, 0.0f, -0.03f});
    return paper;
}

// A soft veil behind the board while ironing, so board, paper and iron stand out.
GameObject* AddIroningOverlay(Scene& scene) {
    GameObject* overlay =
        AddMesh(scene, "IroningOverlay", nullptr, MeshBuilders::Quad(8.0f, 6.0f),
                ColouredMaterial("IroningOverlay", ShaderKind::Transparent, Color{0.2f, 0.15f, 0.35f, 0.2f}));
    overlay->transform().SetLocalPosition({kBuilderCameraStart.x, kBuilderCameraStart.y, 0.05f});
    return overlay;
}

Button* AddButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                  std::string_view art) {
    return AddArtButton(scene, name, parent, anchor, position, art, kButtonSize);
}

// Delete all sits behind a confirmation.
void AddDeleteAllPanel(Scene& scene, RectTransform& canvas, BuilderUi& ui) {
    const ConfirmPanel panel = AddConfirmPanel(scene, canvas, "DeleteAll", {0.0f, 0.5f}, {kButtonColumnX, -165.0f},
                                               UiSprites::kDeleteAll, kButtonSize);
    ui.deleteAllPanel = panel.panel;
    ui.deleteAllStrip = panel.strip;
    ui.deleteAllConfirm = panel.confirm;
    ui.deleteAllButton = panel.button;
}

// The zoom slider, vertical on the left; it shows in navigation mode only.
Slider* AddZoomSlider(Scene& scene, RectTransform& canvas) {
    Image* track = AddArtImage(scene, "ZoomSlider", canvas, UiSprites::kSliderTrack);
    RectTransform& rect = *track->rectTransform();
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetSizeDelta({kZoomTrackWidth, 440.0f});
    rect.SetAnchoredPosition({80.0f, 0.0f});
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->direction = SliderDirection::BottomToTop;

    RectTransform& fillArea = AddRect(scene, "Fill Area", &rect);
    fillArea.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    fillArea.SetSizeDelta({-24.0f, -24.0f});
    Image* fill = AddArtImage(scene, "Fill", fillArea, UiSprites::kSliderFill);
    fill->rectTransform()->SetSizeDelta(Vec2(0.0f));
    slider->fillRect = fill->rectTransform();

    RectTransform& handleArea = AddRect(scene, "Handle Slide Area", &rect);
    handleArea.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    handleArea.SetSizeDelta({0.0f, -60.0f});
    Image* handle = AddArtImage(scene, "Handle", handleArea, UiSprites::kSliderHandle);
    // The slider stretches its handle across the track (56 wide): 24 more makes it round, 80 across.
    handle->rectTransform()->SetSizeDelta({80.0f - kZoomTrackWidth, 80.0f});
    slider->handleRect = handle->rectTransform();
    return slider;
}

// A part of the drawer at its left edge (the drawer's pivot), centred at y: inside it from the
// edge, or with pivotX 1 outside it.
void AlongLeftEdge(RectTransform& rect, Vec2 size, float y, float pivotX = 0.0f) {
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.SetPivot({pivotX, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0.0f, y});
}

// The palette drawer on the right: a container at the screen's lower-right corner (it moves
// aside in navigation mode) holding the drawer, which slides between 94 units in from the edge,
// where the palette is a column in a scroll view, and the width of the palette's columns, where
// it shows the whole palette; its handle sticks out on the left.
void AddDrawer(Scene& scene, RectTransform& canvas, BuilderUi& ui) {
    RectTransform& corner = AddRect(scene, "MaterialButtons", &canvas);
    corner.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    corner.SetSizeDelta(Vec2(0.0f));
    corner.SetAnchoredPosition(Vec2(0.0f));
    ui.materialButtons = &corner.gameObject();

    Image* drawer = AddArtImage(scene, "MaterialDrawer", corner, UiSprites::kDrawerPanel);
    RectTransform& drawerRect = *drawer->rectTransform();
    drawerRect.SetPivot({0.0f, 0.5f});
    // Wider than it opens, so that open it reaches past a notch's inset to the screen's edge.
    drawerRect.SetSizeDelta({kDrawerWidth, 840.0f});
    drawerRect.SetLocalPosition({-94.0f, 420.0f, 0.0f});
    ui.materialDrawer = &drawer->gameObject();

    Image* glow = AddImage(scene, "FluorescentButtonBackground", drawerRect, Color32{120, 60, 200, 200});
    AlongLeftEdge(*glow->rectTransform(), {94.0f, kPaletteHeight}, kPaletteCentre);
    glow->raycastTarget = false;
    glow->gameObject().SetActive(false);
    ui.fluorescentButtonBackground = &glow->gameObject();

    Image* handle = AddArtImage(scene, "DrawerHandle", drawerRect, UiSprites::kDrawerHandle);
    AlongLeftEdge(*handle->rectTransform(), {48.0f, 160.0f}, 0.0f, 1.0f);
    ui.drawerHandle = &handle->gameObject();

    RectTransform& view = AddRect(scene, "ScrollView", &drawerRect);
    AlongLeftEdge(view, {94.0f, kPaletteHeight}, kPaletteCentre);
    ui.scrollRect = view.gameObject().AddComponent<ScrollRect>();
    ui.scrollRect->horizontal = false;
    ui.scrollRect->movementType = ScrollMovement::Clamped;

    RectTransform& content = AddRect(scene, "Content", &view);
    content.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetSizeDelta({94.0f, kPaletteHeight});
    content.SetAnchoredPosition(Vec2(0.0f));  // made at the view's pivot: centre it under its anchors
    auto* grid = content.gameObject().AddComponent<PaletteGrid>();
    grid->drawer = &drawerRect;
    grid->view = &view;
    grid->backing = glow->rectTransform();
    grid->buttonSize = static_cast<float>(kColourButtonSize);
    grid->maxColumns = kPaletteColumns;
    ui.paletteGrid = grid;
    ui.scrollRect->content = &content;
    ui.layoutParent = &content;
}

BuilderUi AddCanvas(Scene& scene) {
    BuilderUi ui;
    RectTransform& screen = AddRect(scene, "Canvas", nullptr);
    ui.canvas = screen.gameObject().AddComponent<Canvas>();
    RectTransform& canvas = AddSafeArea(scene, screen);
    ui.controls = &canvas;
    const Vec2 left{0.0f, 0.5f};
    ui.backButton =
        AddButton(scene, "BackButton", canvas, {0.0f, 1.0f}, {kButtonColumnX, -70.0f}, UiSprites::kBack);
    ui.zoomButton = AddButton(scene, "ZoomButton", canvas, left, {kButtonColumnX, 165.0f}, UiSprites::kZoom);
    ui.lightButton = AddButton(scene, "LightButton", canvas, left, {kButtonColumnX, 55.0f}, UiSprites::kLight);
    ui.deleteButton = AddButton(scene, "DeleteButton", canvas, left, {kButtonColumnX, -55.0f}, UiSprites::kDelete);
    // Undo and redo beside the column's middle, where a child's hand rests between the tools. The
    // holder covers both, so that navigation mode can slide it off the screen whole.
    RectTransform& undoButtons = AddRect(scene, "UndoButtons", &canvas);
    undoButtons.SetAnchors(left, left);
    undoButtons.SetSizeDelta({kButtonSize, 2.0f * kUndoRowY + kButtonSize});
    undoButtons.SetAnchoredPosition({kUndoColumnX, 0.0f});
    ui.undoButtons = &undoButtons.gameObject();
    ui.undoButton = AddButton(scene, "UndoButton", undoButtons, Vec2(0.5f), {0.0f, kUndoRowY}, UiSprites::kUndo);
    ui.redoButton = AddButton(scene, "RedoButton", undoButtons, Vec2(0.5f), {0.0f, -kUndoRowY}, UiSprites::kRedo);
    auto* history = undoButtons.gameObject().AddComponent<HistoryButtons>();
    history->undoBtn = ui.undoButton;
    history->redoBtn = ui.redoButton;
    ui.enabledDeleteSprite = UiSprite(scene.world(), UiSprites::kDeleteOn);
    ui.disabledDeleteSprite = UiSprite(scene.world(), UiSprites::kDelete);
    AddDeleteAllPanel(scene, canvas, ui);

    RectTransform& ironHolder = AddRect(scene, "IronButtonHolder", &canvas);
    ironHolder.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    ironHolder.SetSizeDelta(Vec2(0.0f));
    ui.ironButton = AddButton(scene, "IronButton", ironHolder, Vec2(0.5f), {kButtonColumnX, 70.0f}, UiSprites::kIron);
    ui.enabledIronSprite = UiSprite(scene.world(), UiSprites::kIronOn);

    ui.zoomSlider = AddZoomSlider(scene, canvas);
    // Its resting place is one screen width to the right of this, off screen; navigation mode
    // brings it 150 units back in, to the right edge.
    // A tick: the child is done looking and goes back to building.
    ui.exitNavButton = AddButton(scene, "ExitNavButton", canvas, left, {75.0f, 280.0f}, UiSprites::kConfirm);
    AddDrawer(scene, canvas, ui);
    return ui;
}

template <class Target>
std::function<void()> Call(Target& target, void (*action)(Target&)) {
    return [target = Ref<Target>(&target), action] {
        if (target) action(*target);
    };
}

// The scene's bindings: what each control does when clicked.
void BindControls(const BuilderUi& ui, PearlInteraction& beads, NavigationControl& navigation, LightControl& light,
                  PersistentBuilder& persistence, IronCombine& ironing) {
    ui.backButton->onClick.AddListener(
        Call<PersistentBuilder>(persistence, [](PersistentBuilder& p) { p.SaveAndQuit(); }));
    ui.zoomButton->onClick.AddListener(
        Call<NavigationControl>(navigation, [](NavigationControl& n) { n.DisplayNavigationUI(); }));
    ui.exitNavButton->onClick.AddListener(
        Call<NavigationControl>(navigation, [](NavigationControl& n) { n.HideNavigationUI(); }));
    ui.lightButton->onClick.AddListener(Call<LightControl>(light, [](LightControl& l) { l.ToggleLight(false); }));
    ui.ironButton->onClick.AddListener(Call<IronCombine>(ironing, [](IronCombine& i) { i.IronPearls(); }));
    ui.undoButton->onClick.AddListener(Call<PearlInteraction>(beads, [](PearlInteraction& b) { b.Undo(); }));
    ui.redoButton->onClick.AddListener(Call<PearlInteraction>(beads, [](PearlInteraction& b) { b.Redo(); }));
    ui.deleteButton->onClick.AddListener(
        Call<PearlInteraction>(beads, [](PearlInteraction& b) { b.SetInputType(InputTypes::delete_); }));
    ui.deleteAllConfirm->onClick.AddListener(
        Call<PearlInteraction>(beads, [](PearlInteraction& b) { b.SetInputType(InputTypes::deleteAll); }));

    auto* confirmation = ui.deleteAllButton->gameObject().AddComponent<ButtonValidation>();
    confirmation->targetImage = ui.deleteAllButton->gameObject().GetComponent<Image>();
    confirmation->downSprite = UiSprite(ui.canvas->gameObject().world(), UiSprites::kDeleteAllOpen);
    confirmation->validationBG = ui.deleteAllStrip;
    confirmation->validationBtn = &ui.deleteAllConfirm->gameObject();
    ui.deleteAllButton->onClick.AddListener(
        Call<ButtonValidation>(*confirmation, [](ButtonValidation& v) { v.DoExtension(); }));

    // Open, the drawer stands out as far as the palette's columns reach.
    ui.drawerHandle->AddComponent<DrawerBtn>()->openLimit =
        -static_cast<std::int32_t>(std::lround(ui.paletteGrid->WidthFor(kPaletteColumns)));
    // The controls over the board: pressing them places no bead and pans nothing. Not the
    // palette, whose touches bead input itself takes up as drags.
    for (Selectable* control : std::initializer_list<Selectable*>{
             ui.backButton, ui.zoomButton, ui.lightButton, ui.deleteButton, ui.deleteAllButton, ui.deleteAllConfirm,
             ui.ironButton, ui.exitNavButton, ui.zoomSlider, ui.undoButton, ui.redoButton}) {
        control->gameObject().AddComponent<PearlInteractionOverride>();
    }
}

}  // namespace

void BuildBuilderScene(Scene& scene) {
    EnsureKeptObjects(scene);
    RegisterBackPlateKind(scene.world().Service<AssetLoader>());

    const Cameras cameras = AddCameras(scene);
    const Backdrop backdrop = AddBackdrop(scene, *cameras.background);
    const Board board = AddBoard(scene);
    const PegMaterials pegMaterials = CreatePegMaterials();
    PatternCreator* patternCreator = AddPatternPreview(scene, pegMaterials.stud, pegMaterials.shadow);
    GameObject* iron = AddIron(scene);
    GameObject* paper = AddIroningPaper(scene);
    GameObject* overlay = AddIroningOverlay(scene);
    const BuilderUi ui = AddCanvas(scene);
    const BeadMaterials beadMaterials = CreateBeadMaterials();

    GameObject* controller = scene.CreateGameObject("BuilderController");
    auto* loading = controller->AddComponent<ProcessSVG>();
    loading->scaleFactor = kBuilderScaleFactor;
    loading->pegBoard = board.pegBoard;
    loading->pegPrefab = PegTemplate(pegMaterials);
    loading->pegColliderPrefab = PegColliderTemplate();
    auto* ironing = controller->AddComponent<IronCombine>();
    ironing->iron = iron;
    ironing->ironingPaper = paper;
    ironing->ironingOverlay = overlay;
    ironing->ironingBtn = ui.ironButton;
    ironing->ironBtnImg = ui.ironButton->gameObject().GetComponent<Image>();
    // Out of ironing mode no override: the button shows its own art, pressed state included.
    ironing->enabledIronBtnImg = ui.enabledIronSprite;
    ironing->pearlRoot = board.root;
    ironing->zoomSlider = ui.zoomSlider;
    controller->AddComponent<PegScreenPoints>();

    auto* beads = controller->AddComponent<PearlInteraction>();
    beads->canvas = ui.canvas;
    beads->scrollRect = ui.scrollRect;
    beads->regularPearl = RegularPearlMesh();
    beads->meltedPearl = MeltedPearlMesh();
    beads->pearlParent = board.pearlParent;
    beads->pearlPrefab = PearlTemplate(beads->regularPearl, beadMaterials);
    for (const Button* button : {ui.backButton, ui.zoomButton, ui.lightButton, ui.deleteButton, ui.deleteAllButton,
                                 ui.ironButton}) {
        beads->inputButtons.emplace_back(button->gameObject().GetComponent<Image>());
    }
    beads->deleteBtnImg = ui.deleteButton->gameObject().GetComponent<Image>();
    beads->enabledDeleteBtnImg = ui.enabledDeleteSprite;
    beads->disabledDeleteBtnImg = ui.disabledDeleteSprite;
    beads->materialDrawer = ui.materialDrawer;
    beads->ironObj = iron;
    beads->rootObj = board.root;

    auto* navigation = controller->AddComponent<NavigationControl>();
    navigation->bgCam = cameras.background;
    navigation->rootObj = board.root;
    navigation->background = &backdrop.root->transform();
    navigation->canvas = ui.canvas;
    navigation->zoomSlider = ui.zoomSlider;
    navigation->Control(BuilderControl::materialButtons).object = ui.materialButtons;
    navigation->Control(BuilderControl::backBtn).object = &ui.backButton->gameObject();
    navigation->Control(BuilderControl::zoomBtn).object = &ui.zoomButton->gameObject();
    navigation->Control(BuilderControl::lightBtn).object = &ui.lightButton->gameObject();
    navigation->Control(BuilderControl::deleteBtn).object = &ui.deleteButton->gameObject();
    navigation->Control(BuilderControl::undoBtns).object = ui.undoButtons;
    navigation->Control(BuilderControl::deleteAllBtn).object = ui.deleteAllPanel;
    navigation->Control(BuilderControl::ironingBtn).object = &ui.ironButton->gameObject();
    navigation->Control(BuilderControl::exitNavBtn).object = &ui.exitNavButton->gameObject();

    auto* palette = scene.CreateGameObject("ManageColours")->AddComponent<ManageColours>();
    palette->colorBtnPrefab =
        ColourButtonTemplate(RoundSprite("ColourButton", Color32{255, 255, 255, 255}, kColourButtonSize),
                             RoundSprite("ColourButtonBack", Color32{255, 255, 255, 60}, kColourButtonSize),
                             RoundSprite("ColourSelection", Color32{255, 200, 40, 255}, kColourButtonSize));
    palette->fluorescentButtonBackground = ui.fluorescentButtonBackground;
    palette->fluorescentBG = backdrop.fluorescentBG;
    palette->layoutParent = ui.layoutParent;
    SetPaletteContent(*palette, beadMaterials);

    auto* light = scene.CreateGameObject("LightControl")->AddComponent<LightControl>();
    light->root = board.root;
    light->uiRoot = &ui.canvas->transform();

    scene.CreateGameObject("ExtendListener")->AddComponent<ExtendListener>();

    AddEffects(scene);

    scene.CreateGameObject("UINavigation")->AddComponent<UINavigation>();
    AddPatternExport(scene, *patternCreator, *ui.canvas, *ui.controls, *board.pegBoard, *board.pearlParent,
                     *cameras.background);
    auto* persistence = controller->AddComponent<PersistentBuilder>();
    BindControls(ui, *beads, *navigation, *light, *persistence, *ironing);
    AddBackKey(scene, {ui.backButton});
}

}  // namespace kivo
