#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace kivo {

class Animator;
class Button;
class GameObject;
class IslandRadialProgressController;
class Light;
class PearlSelection;
class PopulateGallery;
class SeasonController;
class SpinGallery;
class Transform;

// The main menu's two views and the switches between them: the menu view (islands, board ring,
// light rays, menu music) and the gallery view (camera at the gallery sphere, gallery light,
// close and paging buttons, the gallery's ambience). It plays the scene's entry: a zoom-in on
// the islands after a normal load, or straight into the gallery with the piece just ironed
// under inspection. A switch locks the gallery's touch input for 2 s while the lights
// cross-fade at 0.5 per second; the back key closes an inspection, then the gallery, then quits.
//
// Sits on the menu's gallery object with PopulateGallery, SpinGallery and PearlSelection, found
// there at start. The scene builder sets the fields from camAnimator to seasonController; the
// open-gallery button's click calls EnableGallery(true), the close-gallery button's
// EnableGallery(false).
class MainMenuController : public Behaviour {
public:
    static constexpr float kGodRaysHideSeconds = 0.1f;
    static constexpr float kBoardsShowSeconds = 1.1f;
    static constexpr float kAmbienceStopSeconds = 1.8f;
    static constexpr float kSwitchSeconds = 2.0f;
    static constexpr float kButtonScaleSeconds = 0.5f;
    // Light intensity per second of the cross-fade.
    static constexpr float kLightFadeRate = 0.5f;

    // The camera's moves: triggers "setOpenGallery", "setClosedGallery", "zoomIn", "openGallery",
    // "closeGallery"; its state "CamMenuZoomIn" is the camera zoomed in on the islands. A move's
    // state that has played to its end (normalized time 1) means the camera stands still. Without
    // one the menu opens straight into the gallery view's entry.
    Ref<Animator> camAnimator;
    // Where an inspected piece is shown; the secret effect of the entry plays there.
    Ref<Transform> targetPlacer;
    // The two gallery buttons; each needs a Button component.
    Ref<GameObject> openGalleryBtn;
    Ref<GameObject> closeGalleryBtn;
    // The gallery's paging buttons.
    Ref<GameObject> pearlsNavigation;
    // Lights of the two views, intensities 0 to 1.
    Ref<Light> menuLight;
    Ref<Light> galleryLight;
    Ref<GameObject> islands;
    // The rotating ring of free pegboards.
    Ref<GameObject> rotatorWithBoards;
    // The menu view's light rays.
    Ref<GameObject> godRays;
    Ref<IslandRadialProgressController> islandRadialProgressController;
    Ref<SeasonController> seasonController;

    Ref<PopulateGallery> populateGallery;
    Ref<SpinGallery> spinGallery;
    Ref<PearlSelection> pearlSelection;
    // A light cross-fade towards the menu view, or towards the gallery view, is running.
    bool lerpMenuLight = false;
    bool lerpGalleryLight = false;
    // The gallery buttons' Button components, found at start.
    Ref<Button> openBtn;
    Ref<Button> closeBtn;

    // True opens the gallery view, false closes it.
    void EnableGallery(bool state);
    // The scene's entry, once the loading screen has gone.
    void LoadingComplete();
    bool IsCameraZoomedInOnIslands() const;

    Routine DisableGodRays();
    Routine EnableBoards();
    Routine DelayedAmbienceStop();
    Routine ReleaseInputLock();
    Routine DelayedStateChange(bool state);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUpGalleryView();
    void SetUpMenuView();
    void PresentNewPiece();
    void CompleteGrayscalePattern();
    void OpenGallery();
    void CloseGallery();
    void UpdateLights();
    void HandleBackKey();
    bool IsCameraStill() const;
    void SetLights(float menu, float gallery);
    // Makes the button non-interactive and scales it away, then hides it.
    static void ShrinkAway(GameObject& button, const Ref<Button>& clickable);
    static void GrowIn(GameObject& button);
};

}  // namespace kivo
