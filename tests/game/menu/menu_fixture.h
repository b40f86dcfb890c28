#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/device/photo_album.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/audio/fx_manager.h"
#include "game/audio/fx_templates.h"
#include "game/builder/extend_listener.h"
#include "game/finishing/gallery_templates.h"
#include "game/finishing/populate_gallery.h"
#include "game/finishing/simple_data_stream.h"
#include "game/islands/island_radial_progress.h"
#include "game/islands/island_radial_progress_controller.h"
#include "game/light/light_control.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/pearl_selection.h"
#include "game/menu/spin_gallery.h"
#include "game/menu/take_screenshot.h"
#include "game/scene_flow/ui_navigation.h"
#include "scenes/ui_parts.h"
#include "tests/game/finishing/piece_samples.h"
#include "tests/game/frame/frame_fixture.h"

namespace kivo::test {

// A small main menu world with every component of the menu wired as a scene would wire it:
// a still camera whose animator only keeps the camera moves' states and times, one board on the
// rainbow ring, one island "Circus" with its drag area on the island ring, the gallery planet
// "newPlanet" on the piece layer, the gallery's contents over piece files in the data folder,
// the canvas with the gallery buttons, the inspection panel and the flash. Built over the kept
// loader and audio objects of FrameFixture; the entry is started by raising LoadingComplete.
class MenuFixture : public FrameFixture {
protected:
    static constexpr int kBoardLayer = 11;
    static constexpr int kPieceLayer = 12;
    static constexpr int kIslandLayer = 13;
    static constexpr int kDragAreaLayer = 14;
    // The camera's moves and its still poses, in seconds.
    static constexpr float kMoveSeconds = 2.0f;
    static constexpr float kHoldSeconds = 0.1f;
    static inline const Vec3 kCameraPosition{0.0f, 0.0f, -12.0f};
    static inline const Vec3 kBoardPosition{-4.0f, 2.0f, -4.0f};
    static inline const Vec3 kIslandPosition{4.0f, 2.0f, -4.0f};
    static inline const Vec3 kTargetPlacerPosition{0.0f, -0.8f, -9.0f};
    static inline const Color32 kBackdropColour{20, 120, 60, 255};
    static inline const Vec3 kRingLaidOut{0.0f, 1.0f, 0.0f};

    MenuFixture() {
        SetPersistentDataPath(data_.path());
        PhotoAlbum::SetPicturesFolder(pictures_.path());
        world_.scenes().Register("MainMenu", [this](Scene& scene) { BuildMenu(scene); });
    }
    ~MenuFixture() override {
        PhotoAlbum::SetPicturesFolder("");
        SetPersistentDataPath({});
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }

    // Loads the menu and runs its first frame (every Start), behind where the overlay would be.
    void OpenMenu() {
        Open("MainMenu");
        world_.Step();
    }
    // The loading screen has gone.
    void CompleteLoading() { LoadingScreen::LoadingComplete.Raise(); }
    void EnterMenu() {
        OpenMenu();
        CompleteLoading();
    }

    std::string PiecePath(const std::string& name) const { return data_.path() + "/Pearls/" + name; }
    // Pieces named by successive days, oldest first; returns their paths.
    std::vector<std::string> WritePieces(int count) {
        EXPECT_TRUE(CreateDirectory(data_.path() + "/Pearls").Ok());
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "202401%02d_120000.bytes", i + 1);
            const SimpleDataWriteResult written = WriteSimpleDataStream(PieceWithBeads(i + 3));
            paths.push_back(PiecePath(name));
            EXPECT_TRUE(WriteAllBytes(paths.back(), written.bytes).Ok());
        }
        return paths;
    }

    // Touches of finger 0; each takes effect in the next frame.
    InputSystem& input() { return world_.Service<InputSystem>(); }
    void Tap(Vec2 point) {
        input().InjectTouchDown(0, point);
        world_.Step();
        input().InjectTouchUp(0, point);
        world_.Step();
    }
    // Down, one move a frame by step, and up.
    void Drag(Vec2 from, Vec2 step, int moves) {
        input().InjectTouchDown(0, from);
        world_.Step();
        Vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at += step;
            input().InjectTouchMove(0, at);
            world_.Step();
        }
        input().InjectTouchUp(0, at);
        world_.Step();
    }
    Vec2 ScreenPoint(const Vec3& world) const {
        const Vec3 screen = Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    void StepSeconds(double seconds) { world_.StepSeconds(seconds); }
    // Runs until the time since mark has reached seconds.
    void StepTo(double mark, double seconds) {
        while (world_.time() < mark + seconds - 1e-9) world_.Step();
    }

    std::string CameraState() const {
        const int hash = menu_->camAnimator->GetCurrentAnimatorStateInfo(0).shortNameHash;
        for (const char* name : {"CamMenuStart", "CamMenuZoomIn", "CamGallery", "CamOpenGallery", "CamCloseGallery"}) {
            if (Animator::StringToHash(name) == hash) return name;
        }
        return "(unknown)";
    }
    // Positions written and read back through parents differ in the last bits.
    static ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
        if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                             << expected.x << ", " << expected.y << ", " << expected.z << ")";
    }
    static bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    float FadeAlpha() const { return selection_->fadeMat->color().a; }
    Vec3 RingPosition() const { return rings_->radialProgessElements[0]->radialContainer->localPosition(); }
    Vec3 PanelPosition() const { return spin_->inputContainer->transform().position(); }
    GameObject* FirstPiece() const { return gallery_->ReturnFirstObj().Get(); }

    void BuildMenu(Scene& scene) {
        AddCamera(scene);
        AddWorld(scene);
        AddCanvas(scene);
        AddGallery(scene);
        light_ = scene.CreateGameObject("LightControl")->AddComponent<LightControl>();
        light_->root = planet_;
        scene.CreateGameObject("ExtendListener")->AddComponent<ExtendListener>();
        auto* fx = scene.CreateGameObject("FXManager")->AddComponent<FXManager>();
        fx->puffFxPrefab = PuffFxTemplate();
        fx->secretPrefab = SecretFxTemplate();
        fx->pickupStarPrefab = PickupStarFxTemplate();
        fx->validationErrorPrefab = ValidationErrorTemplate();
        fx->errorContainer = &scene.CreateGameObject("ValidationErrors")->transform();
    }

    static std::shared_ptr<AnimationClip> Clip(const std::string& name, float seconds) {
        auto clip = std::make_shared<AnimationClip>(name);
        clip->SetCurve("", TransformProperty::LocalPosition, 0, AnimationCurve::Linear(0.0f, 0.0f, seconds, 0.0f));
        return clip;
    }
    static std::shared_ptr<const AnimatorController> CameraMoves() {
        AnimatorLayer layer{"Base Layer", {}, {}, "CamMenuStart"};
        layer.states = {{"CamMenuStart", Clip("CamMenuStart", kHoldSeconds)},
                        {"CamMenuZoomIn", Clip("CamMenuZoomIn", kMoveSeconds)},
                        {"CamGallery", Clip("CamGallery", kHoldSeconds)},
                        {"CamOpenGallery", Clip("CamOpenGallery", kMoveSeconds)},
                        {"CamCloseGallery", Clip("CamCloseGallery", kMoveSeconds)}};
        layer.transitions = {{"", "CamMenuStart", "setClosedGallery"}, {"", "CamGallery", "setOpenGallery"},
                             {"", "CamMenuZoomIn", "zoomIn"},          {"", "CamOpenGallery", "openGallery"},
                             {"", "CamCloseGallery", "closeGallery"}};
        auto controller = std::make_shared<AnimatorController>();
        controller->layers.push_back(std::move(layer));
        return controller;
    }

    void AddCamera(Scene& scene) {
        GameObject* camera = scene.CreateGameObject("Main Camera");
        camera->transform().SetLocalPosition(kCameraPosition);
        camera->AddComponent<Camera>()->isMain = true;
        cameraRig_ = scene.CreateGameObject("CameraRig")->AddComponent<Animator>();
        cameraRig_->SetController(CameraMoves());
    }

    static GameObject* AddTarget(Scene& scene, const std::string& name, Transform* parent, const Vec3& position,
                                 int layer, float size) {
        GameObject* object = scene.CreateGameObject(name, parent);
        object->transform().SetPosition(position);
        object->SetLayer(layer);
        object->AddComponent<BoxCollider>()->SetSize(Vec3(size));
        return object;
    }

    void AddWorld(Scene& scene) {
        menuLight_ = scene.CreateGameObject("MenuLight")->AddComponent<Light>();
        galleryLight_ = scene.CreateGameObject("GalleryLight")->AddComponent<Light>();
        godRays_ = scene.CreateGameObject("GodRays");

        GameObject* rainbow = scene.CreateGameObject("Rainbow");
        rainbow->transform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
        rainbow_ = rainbow->AddComponent<Rigidbody>();
        AddTarget(scene, "stjerne", &rainbow->transform(), kBoardPosition, kBoardLayer, 1.0f);

        islandsGroup_ = scene.CreateGameObject("Islands");
        islands_ = islandsGroup_->AddComponent<Rigidbody>();
        AddTarget(scene, "IslandsDragArea", &islandsGroup_->transform(), kIslandPosition + Vec3(0.0f, 0.0f, 0.5f),
                  kDragAreaLayer, 3.0f);
        GameObject* circus = AddTarget(scene, "Circus", &islandsGroup_->transform(), kIslandPosition, kIslandLayer, 1.0f);
        // The island's progress ring: the container waits below its laid-out place.
        auto* ring = scene.CreateGameObject("IslandRadialProgress", &circus->transform())->AddComponent<IslandRadialProgress>();
        ring->radialContainer = &scene.CreateGameObject("RadialContainer", &ring->transform())->transform();
        ring->radialContainer->SetLocalPosition(kRingLaidOut);
        rings_ = scene.CreateGameObject("Rings")->AddComponent<IslandRadialProgressController>();
        rings_->radialProgessElements.emplace_back(ring);

        GameObject* planet = scene.CreateGameObject("newPlanet");
        planet->SetLayer(kPieceLayer);
        planet->AddComponent<SphereCollider>()->SetRadius(1.5f);
        sphere_ = planet->AddComponent<Rigidbody>();
        planet_ = &planet->transform();
        // Beside the planet, not under it: the places keep the world positions the gallery gives them.
        galleryParent_ = &scene.CreateGameObject("GalleryParent")->transform();

        fadeBG_ = scene.CreateGameObject("FadeBG");
        fadeBG_->transform().SetLocalPosition({0.0f, 0.0f, -8.0f});
        fadeBG_->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilders::Quad(12.0f, 8.0f));
        fadeBG_->AddComponent<MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Material>("Fade", ShaderKind::Transparent));
        fadeBG_->SetActive(false);
        targetPlacer_ = &scene.CreateGameObject("TargetPlacer")->transform();
        targetPlacer_->SetPosition(kTargetPlacerPosition);
        targetPlacer_->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }

    Button* AddButton(Scene& scene, const std::string& name, Transform& parent, Vec2 position, Color32 colour) {
        Image* image = AddImage(scene, name, parent, colour);
        image->rectTransform()->SetSizeDelta({80.0f, 80.0f});
        image->rectTransform()->SetAnchoredPosition(position);
        return image->gameObject().AddComponent<Button>();
    }

    void AddCanvas(Scene& scene) {
        RectTransform& canvas = AddRect(scene, "Canvas", nullptr);
        canvas_ = canvas.gameObject().AddComponent<Canvas>();
        Image* backdrop = AddImage(scene, "Backdrop", canvas, kBackdropColour);
        backdrop->rectTransform()->SetSizeDelta({40.0f, 40.0f});
        backdrop->rectTransform()->SetAnchoredPosition({0.0f, 300.0f});
        backdrop->raycastTarget = false;
        openGallery_ = AddButton(scene, "OpenGalleryBtn", canvas, {400.0f, -300.0f}, Color32{200, 0, 0, 255});
        closeGallery_ = AddButton(scene, "CloseGalleryBtn", canvas, {400.0f, 300.0f}, Color32{0, 200, 0, 255});
        RectTransform& paging = AddRect(scene, "PearlsNavigation", &canvas);
        next_ = AddButton(scene, "PearlsNextBtn", paging, {300.0f, 0.0f}, Color32{0, 0, 200, 255});
        prev_ = AddButton(scene, "PearlsPrevBtn", paging, {-300.0f, 0.0f}, Color32{0, 0, 150, 255});
        pearlsNavigation_ = &paging.gameObject();

        RectTransform& panel = AddRect(scene, "InputContainer", &canvas);
        panel.SetAnchoredPosition({-400.0f, 0.0f});
        inputContainer_ = &panel.gameObject();
        // Laid out as the panel is, and never moved: where the panel was laid out.
        RectTransform& mark = AddRect(scene, "PanelMark", &canvas);
        mark.SetAnchoredPosition({-400.0f, 0.0f});
        panelMark_ = &mark;
        photoButton_ = AddButton(scene, "PhotoButton", panel, {0.0f, 120.0f}, Color32{250, 250, 0, 255});
        lightButton_ = AddButton(scene, "LightButton", panel, {0.0f, 0.0f}, Color32{250, 150, 0, 255});
        deleteButton_ = AddButton(scene, "DeleteButton", panel, {0.0f, -120.0f}, Color32{250, 0, 250, 255});
        closeInspection_ = AddButton(scene, "CloseButton", canvas, {-400.0f, 300.0f}, Color32{0, 250, 250, 255});
        closeInspection_->gameObject().SetActive(false);
        flash_ = AddImage(scene, "Flash", canvas, Color32{255, 255, 255, 255});
        flash_->rectTransform()->SetAnchors(Vec2(0.0f), Vec2(1.0f));
        flash_->rectTransform()->SetSizeDelta(Vec2(0.0f));
        flash_->raycastTarget = false;
    }

    void AddGallery(Scene& scene) {
        GameObject* object = scene.CreateGameObject("Gallery");
        object->AddComponent<UINavigation>();
        gallery_ = object->AddComponent<PopulateGallery>();
        gallery_->meltedPearl = MeshBuilders::RoundedTube(1.35f, 0.55f, 0.5f, 0.2f, 12);
        SetGalleryLooks(*gallery_, CreateGalleryMaterials(), kPieceLayer);
        gallery_->planetParent = planet_;
        gallery_->rainbowObj = &scene.CreateGameObject("RainbowObj")->transform();
        gallery_->rainbowRotator = &scene.CreateGameObject("RainbowRotator")->transform();
        gallery_->galleryParent = galleryParent_;
        gallery_->openGalleryBtn = &openGallery_->gameObject();
        gallery_->pearlsNextBtn = &next_->gameObject();
        gallery_->pearlsPrevBtn = &prev_->gameObject();

        spin_ = object->AddComponent<SpinGallery>();
        spin_->canvas = canvas_;
        spin_->gallerySphere = sphere_;
        spin_->galleryRainbow = rainbow_;
        spin_->islandsRotator = islands_;
        spin_->allowIslandRotation = allowIslandRotation_;
        spin_->inputContainer = inputContainer_;
        spin_->toggleLightBtn = &lightButton_->gameObject();
        spin_->boardMask = LayerBit(kBoardLayer);
        spin_->pearlMask = LayerBit(kPieceLayer);
        spin_->islandMask = LayerBit(kIslandLayer);
        spin_->islandsColliderMask = LayerBit(kDragAreaLayer);

        selection_ = object->AddComponent<PearlSelection>();
        selection_->targetPlacer = targetPlacer_;
        selection_->fadeBG = fadeBG_;
        selection_->closeBtn = &closeInspection_->gameObject();
        selection_->menuBtn = &closeGallery_->gameObject();
        selection_->pearlsNavigation = pearlsNavigation_;

        menu_ = object->AddComponent<MainMenuController>();
        menu_->camAnimator = withCameraAnimator_ ? cameraRig_ : nullptr;
        menu_->targetPlacer = targetPlacer_;
        menu_->openGalleryBtn = &openGallery_->gameObject();
        menu_->closeGalleryBtn = &closeGallery_->gameObject();
        menu_->pearlsNavigation = pearlsNavigation_;
        menu_->menuLight = menuLight_;
        menu_->galleryLight = galleryLight_;
        menu_->islands = islandsGroup_;
        menu_->rotatorWithBoards = &rainbow_->gameObject();
        menu_->godRays = godRays_;
        menu_->islandRadialProgressController = rings_;

        photo_ = object->AddComponent<TakeScreenshot>();
        photo_->excludedUI = {inputContainer_, &closeInspection_->gameObject()};
        photo_->flash = flash_;

        auto* menu = menu_;
        auto* selection = selection_;
        auto* photo = photo_;
        openGallery_->onClick.AddListener([menu] { menu->EnableGallery(true); });
        closeGallery_->onClick.AddListener([menu] { menu->EnableGallery(false); });
        closeInspection_->onClick.AddListener([selection] { selection->CloseSelection(false); });
        deleteButton_->onClick.AddListener([selection] { selection->DeletePearls(); });
        photoButton_->onClick.AddListener([photo] { photo->DoTakeScreenshot(); });
    }

    TemporaryFolder pictures_;
    LogCapture log_;
    // Set before OpenMenu.
    bool allowIslandRotation_ = false;
    bool withCameraAnimator_ = true;

    Animator* cameraRig_ = nullptr;
    Light* menuLight_ = nullptr;
    Light* galleryLight_ = nullptr;
    GameObject* godRays_ = nullptr;
    Rigidbody* rainbow_ = nullptr;
    GameObject* islandsGroup_ = nullptr;
    Rigidbody* islands_ = nullptr;
    IslandRadialProgressController* rings_ = nullptr;
    Rigidbody* sphere_ = nullptr;
    Transform* planet_ = nullptr;
    Transform* galleryParent_ = nullptr;
    GameObject* fadeBG_ = nullptr;
    Transform* targetPlacer_ = nullptr;
    Canvas* canvas_ = nullptr;
    Button* openGallery_ = nullptr;
    Button* closeGallery_ = nullptr;
    Button* next_ = nullptr;
    Button* prev_ = nullptr;
    GameObject* pearlsNavigation_ = nullptr;
    GameObject* inputContainer_ = nullptr;
    Transform* panelMark_ = nullptr;
    Button* photoButton_ = nullptr;
    Button* lightButton_ = nullptr;
    Button* deleteButton_ = nullptr;
    Button* closeInspection_ = nullptr;
    Image* flash_ = nullptr;
    LightControl* light_ = nullptr;
    PopulateGallery* gallery_ = nullptr;
    SpinGallery* spin_ = nullptr;
    PearlSelection* selection_ = nullptr;
    MainMenuController* menu_ = nullptr;
    TakeScreenshot* photo_ = nullptr;
};

}  // namespace kivo::test
