#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/device/photo_album.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/audio/fx_manager.h"
#include "game/finishing/populate_gallery.h"
#include "game/finishing/simple_data_stream.h"
#include "game/islands/island_radial_progress.h"
#include "game/islands/island_radial_progress_controller.h"
#include "game/light/light_control.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/pearl_selection.h"
#include "game/menu/spin_gallery.h"
#include "game/menu/take_screenshot.h"
#include "scenes/main_menu.h"
#include "scenes/ui_parts.h"
#include "tests/game/finishing/piece_samples.h"
#include "tests/game/frame/frame_fixture.h"

namespace kivo::test {

// The real main menu scene (its boards without their files, so each keeps a plain plate) over
// the kept loader and audio objects of FrameFixture and the gallery's piece files in the data
// folder; the entry is started by raising LoadingComplete. The members are the scene's own
// parts, found once it is built.
class MenuFixture : public FrameFixture {
protected:
    MenuFixture() {
        SetPersistentDataPath(data_.path());
        PhotoAlbum::SetPicturesFolder(pictures_.path());
        world_.scenes().Register(kMainMenuScene, [this](Scene& scene) {
            BuildMainMenuScene(scene);
            FindParts();
            panelMark_ = &MarkOf(scene, *AsRectTransform(&inputContainer_->transform()));
        });
    }
    ~MenuFixture() override {
        PhotoAlbum::SetPicturesFolder("");
        SetPersistentDataPath({});
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }

    // Loads the menu and runs its first frame (every Start), behind where the overlay would be.
    void OpenMenu() {
        Open(kMainMenuScene);
        world_.Step();
    }
    // The loading screen has gone.
    void CompleteLoading() { LoadingScreen::LoadingComplete.Raise(); }
    void EnterMenu() {
        OpenMenu();
        CompleteLoading();
    }

    // Pieces named by successive days, oldest first; returns their paths.
    std::vector<std::string> WritePieces(int count) { return WriteDailyPieces(data_.path(), count, 3); }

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
    // Where the object's collider shows on the screen.
    Vec2 ScreenPointOf(std::string_view name) const {
        const GameObject& object = *Named(name);
        const Collider& collider = *object.GetComponent<Collider>();
        return ScreenPoint(object.transform().TransformPoint(collider.center()));
    }
    // The middle of a gallery piece's picture, where a tap picks it.
    Vec2 PictureOf(const GameObject& piece) const {
        const Transform& combined = *piece.transform().Find("CombinedPearls");
        const Vec3 centre = combined.gameObject().GetComponent<MeshFilter>()->sharedMesh()->bounds().Center();
        return ScreenPoint(combined.TransformPoint(centre));
    }
    void StepSeconds(double seconds) { world_.StepSeconds(seconds); }
    // Runs until the time since mark has reached seconds.
    void StepTo(double mark, double seconds) {
        while (world_.time() < mark + seconds - 1e-9) world_.Step();
    }

    std::string CameraState() const {
        const int hash = cameraRig_->GetCurrentAnimatorStateInfo(0).shortNameHash;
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
    Vec3 RingHidden() const { return rings_->radialProgessElements[0]->localOriginPosition; }
    // Where the scene lays out the inspection panel, which the menu slides from there.
    Vec3 PanelLaidOut() const { return panelMark_->position(); }
    Vec3 TargetPlace() const { return targetPlacer_->position(); }
    GameObject* FirstPiece() const { return gallery_->ReturnFirstObj().Get(); }

    TemporaryFolder pictures_;
    LogCapture log_;
    // Set before OpenMenu.
    bool withCameraAnimator_ = true;

    // Where the scene lays out the first island's progress ring, before the menu moves it.
    Vec3 ringLaidOut_{0.0f};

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
    RectTransform* panelMark_ = nullptr;
    Button* openGallery_ = nullptr;
    Button* closeGallery_ = nullptr;
    GameObject* inputContainer_ = nullptr;
    Button* photoButton_ = nullptr;
    Button* deleteButton_ = nullptr;
    Button* deleteConfirm_ = nullptr;
    Button* closeInspection_ = nullptr;
    Image* flash_ = nullptr;
    LightControl* light_ = nullptr;
    PopulateGallery* gallery_ = nullptr;
    SpinGallery* spin_ = nullptr;
    PearlSelection* selection_ = nullptr;
    MainMenuController* menu_ = nullptr;
    TakeScreenshot* photo_ = nullptr;

private:
    // An element laid out as the given one is, and never moved.
    static RectTransform& MarkOf(Scene& scene, const RectTransform& laidOut) {
        RectTransform& mark = AddRect(scene, laidOut.gameObject().name() + "Mark", laidOut.parent());
        mark.SetAnchors(laidOut.anchorMin(), laidOut.anchorMax());
        mark.SetPivot(laidOut.pivot());
        mark.SetSizeDelta(laidOut.sizeDelta());
        mark.SetAnchoredPosition(laidOut.anchoredPosition());
        return mark;
    }

    void FindParts() {
        menu_ = FindObjectOfType<MainMenuController>();
        spin_ = FindObjectOfType<SpinGallery>();
        selection_ = FindObjectOfType<PearlSelection>();
        gallery_ = FindObjectOfType<PopulateGallery>();
        photo_ = FindObjectOfType<TakeScreenshot>();
        light_ = FindObjectOfType<LightControl>();
        cameraRig_ = menu_->camAnimator.Get();
        if (!withCameraAnimator_) menu_->camAnimator = nullptr;
        menuLight_ = menu_->menuLight.Get();
        galleryLight_ = menu_->galleryLight.Get();
        godRays_ = menu_->godRays.Get();
        islandsGroup_ = menu_->islands.Get();
        rings_ = menu_->islandRadialProgressController.Get();
        targetPlacer_ = menu_->targetPlacer.Get();
        rainbow_ = spin_->galleryRainbow.Get();
        islands_ = spin_->islandsRotator.Get();
        sphere_ = spin_->gallerySphere.Get();
        canvas_ = spin_->canvas.Get();
        inputContainer_ = spin_->inputContainer.Get();
        planet_ = gallery_->planetParent.Get();
        galleryParent_ = gallery_->galleryParent.Get();
        fadeBG_ = selection_->fadeBG.Get();
        flash_ = photo_->flash.Get();
        openGallery_ = ButtonNamed("OpenGalleryButton");
        closeGallery_ = ButtonNamed("CloseGalleryButton");
        photoButton_ = ButtonNamed("PhotoButton");
        deleteButton_ = ButtonNamed("DeleteButton");
        deleteConfirm_ = ButtonNamed("DeleteConfirmButton");
        closeInspection_ = ButtonNamed("CloseInspectionButton");
        ringLaidOut_ = RingPosition();
    }
};

}  // namespace kivo::test
