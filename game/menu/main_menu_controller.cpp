#include "game/menu/main_menu_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/device/application.h"
#include "engine/input/input_system.h"
#include "engine/math/interpolation.h"
#include "engine/render/light.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fx_manager.h"
#include "game/finishing/populate_gallery.h"
#include "game/frame/public_static_vars.h"
#include "game/islands/island_radial_progress_controller.h"
#include "game/menu/pearl_selection.h"
#include "game/menu/season_controller.h"
#include "game/menu/spin_gallery.h"
#include "game/progress/game_state.h"
#include "game/progress/game_state_manager.h"
#include "game/scene_flow/loading_screen.h"

namespace kivo {
namespace {

// The gallery sphere's resting orientation, which both switches turn it back to.
const Vec3 kSphereOrientation{0.0f, 213.5f, 90.0f};

void SetTrigger(const Ref<Animator>& animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

AudioManager* Audio() { return AudioManager::Instance(); }

}  // namespace

void MainMenuController::Start() {
    populateGallery = gameObject().GetComponent<PopulateGallery>();
    spinGallery = gameObject().GetComponent<SpinGallery>();
    pearlSelection = gameObject().GetComponent<PearlSelection>();
    // The handler captures this, so OnDestroy has to remove it; the pointer passed first is the
    // key it is removed by.
    LoadingScreen::LoadingComplete.Add(this, [this] { LoadingComplete(); });
    // The Button components are kept so that ShrinkAway can block clicks and the back key can
    // invoke the close button's click.
    if (closeGalleryBtn) closeBtn = closeGalleryBtn->GetComponent<Button>();
    if (openGalleryBtn) openBtn = openGalleryBtn->GetComponent<Button>();

    if (PublicStaticVars::returningFromBuilder) {
        SetUpGalleryView();
    } else {
        SetUpMenuView();
    }
}

void MainMenuController::OnDestroy() { LoadingScreen::LoadingComplete.Remove(this); }

// A piece was just ironed: the gallery view at once.
void MainMenuController::SetUpGalleryView() {
    SetTrigger(camAnimator, "setOpenGallery");
    // HandleBackKey takes a visible open button to mean the menu view, so it has to be hidden here
    // or the back key would quit instead of closing the gallery.
    SetActiveIfAlive(openGalleryBtn, false);
    SetActiveIfAlive(closeGalleryBtn, true);
    SetActiveIfAlive(pearlsNavigation, true);
    if (spinGallery) spinGallery->SetGalleryState(true);
    if (populateGallery) populateGallery->ToggleGalleryContent(true);
    // Set outright with no fade flag raised, so UpdateLights leaves these values alone.
    SetLights(0.0f, 1.0f);
    if (seasonController) seasonController->ToggleSnow(true);
}

// The menu view, still behind the loading screen: the entry's zoom-in brings it to life.
void MainMenuController::SetUpMenuView() {
    SetTrigger(camAnimator, "setClosedGallery");
    // In the entry with a zoom-in, DelayedStateChange(false) lifts this lock two seconds after
    // LoadingComplete.
    if (spinGallery) spinGallery->inputLock = true;
    SetActiveIfAlive(openGalleryBtn, false);
    SetActiveIfAlive(closeGalleryBtn, false);
    SetActiveIfAlive(pearlsNavigation, false);
    if (populateGallery) populateGallery->ToggleGalleryContent(false);
    if (spinGallery) spinGallery->SetGalleryState(false);
    SetLights(1.0f, 0.0f);
    // The rays go after 0.1 s, and EnableBoards brings them back 1.1 s after loading completes, so
    // the hiding comes first.
    StartCoroutine(DisableGodRays());
    SetActiveIfAlive(rotatorWithBoards, false);
    if (seasonController) seasonController->ToggleSnow(false);
}

void MainMenuController::LoadingComplete() {
    if (PublicStaticVars::returningFromBuilder || !camAnimator) {
        PresentNewPiece();
    } else {
        SetTrigger(camAnimator, "zoomIn");
        if (AudioManager* audio = Audio()) audio->SFXpsExit();
        StartCoroutine(EnableBoards());
        // The entry ends like a closing of the gallery: the open button grows in if there are
        // pieces, the input lock is lifted and the islands play their intro.
        StartCoroutine(DelayedStateChange(false));
    }
    // This returns early unless returningFromBuilder is still set, so the flag may be cleared only
    // afterwards.
    CompleteGrayscalePattern();
    PublicStaticVars::returningFromBuilder = false;
}

// The first piece is the one just made. There may be none (an empty gallery, or a piece whose
// file could not be written): the gallery view then stays open for spinning and paging, with no
// inspection and no lock.
void MainMenuController::PresentNewPiece() {
    if (!populateGallery || !pearlSelection || !spinGallery) return;
    const Ref<GameObject> piece = populateGallery->ReturnFirstObj();
    if (!piece) {
        Log::Info("no new piece to present");
        return;
    }
    pearlSelection->SelectPearls(piece.Get());
    if (FXManager* fx = FXManager::Instance()) {
        if (targetPlacer) fx->DoSecretFX(targetPlacer->position());
    }
    // PearlSelection undoes both steps when the inspection closes: PutAwayBackdropAndPanel slides
    // the panel out and FinishReturn lifts the lock.
    spinGallery->ToggleInputContainer(true);
    spinGallery->inputLock = true;
}

// A pattern played in the grayscale builder counts as completed once its piece is made.
void MainMenuController::CompleteGrayscalePattern() {
    if (!PublicStaticVars::returningFromBuilder || !PublicStaticVars::grayScalePatternFromIsland) return;
    PublicStaticVars::grayScalePatternFromIsland->completed = true;
    // Dropping the reference keeps a later return from the builder from completing this pattern
    // again.
    PublicStaticVars::grayScalePatternFromIsland = nullptr;
    GameStateManager::Save();
}

void MainMenuController::EnableGallery(bool state) {
    // Locked before the camera starts to move; ReleaseInputLock lifts the lock after
    // kSwitchSeconds, the same wait as in DelayedStateChange.
    if (spinGallery) spinGallery->inputLock = true;
    StartCoroutine(ReleaseInputLock());
    if (state) {
        OpenGallery();
    } else {
        CloseGallery();
    }
    if (spinGallery) spinGallery->SetSphereOrientation(kSphereOrientation);
    StartCoroutine(DelayedStateChange(state));
}

void MainMenuController::OpenGallery() {
    SetTrigger(camAnimator, "openGallery");
    if (seasonController) seasonController->ToggleSnow(true);
    if (AudioManager* audio = Audio()) {
        audio->SFXpsEnter();
        audio->AmbiencePersonligSamling();
        audio->StopMenuMusic();
    }
    // Shown as the camera sets off. Closing hides the content only in DelayedStateChange, so the
    // pieces stay in sight during the move back.
    if (populateGallery) populateGallery->ToggleGalleryContent(true);
    if (openGalleryBtn) ShrinkAway(*openGalleryBtn, openBtn);
    // One cross-fade at a time: two running against each other would hold both lights still.
    lerpMenuLight = false;
    lerpGalleryLight = true;
}

void MainMenuController::CloseGallery() {
    SetTrigger(camAnimator, "closeGallery");
    if (seasonController) seasonController->ToggleSnow(false);
    if (AudioManager* audio = Audio()) {
        audio->SFXpsExit();
        audio->PlayMenuMusic();
    }
    StartCoroutine(DelayedAmbienceStop());
    if (spinGallery) spinGallery->SetGalleryState(false);
    if (closeGalleryBtn) ShrinkAway(*closeGalleryBtn, closeBtn);
    SetActiveIfAlive(pearlsNavigation, false);
    lerpGalleryLight = false;
    lerpMenuLight = true;
    // The islands are back before the camera arrives, whereas opening hides them only once its two
    // seconds are over.
    SetActiveIfAlive(islands, true);
}

void MainMenuController::ShrinkAway(GameObject& button, const Ref<Button>& clickable) {
    // Keeps a second click during the half-second shrink from starting another switch.
    if (clickable) clickable->interactable = false;
    Tweens()
        .Scale(button.transform(), 0.0f, kButtonScaleSeconds)
        .SetEase(Ease::InOutCubic)
        .OnComplete([object = Ref<GameObject>(&button), clickable] {
            // Restored for the next GrowIn, which does not touch interactable itself. Both Refs
            // are tested because the button may have been destroyed before the tween ended.
            if (clickable) clickable->interactable = true;
            if (object) object->SetActive(false);
        });
}

void MainMenuController::GrowIn(GameObject& button) {
    // The scale is zeroed before activation, so the button does not flash at its old size and the
    // tween has 0 to grow from.
    button.transform().SetLocalScale(Vec3(0.0f));
    button.SetActive(true);
    Tweens().Scale(button.transform(), 1.0f, kButtonScaleSeconds).SetEase(Ease::InOutCubic);
}

Routine MainMenuController::DisableGodRays() {
    co_await Seconds(kGodRaysHideSeconds);
    SetActiveIfAlive(godRays, false);
}

Routine MainMenuController::EnableBoards() {
    co_await Seconds(kBoardsShowSeconds);
    SetActiveIfAlive(rotatorWithBoards, true);
    SetActiveIfAlive(godRays, true);
}

Routine MainMenuController::DelayedAmbienceStop() {
    co_await Seconds(kAmbienceStopSeconds);
    if (AudioManager* audio = Audio()) audio->AmbienceStop();
}

Routine MainMenuController::ReleaseInputLock() {
    co_await Seconds(kSwitchSeconds);
    if (spinGallery) spinGallery->inputLock = false;
}

Routine MainMenuController::DelayedStateChange(bool state) {
    co_await Seconds(kSwitchSeconds);
    if (state) {
        if (spinGallery) spinGallery->SetGalleryState(true);
        if (closeGalleryBtn) GrowIn(*closeGalleryBtn);
        SetActiveIfAlive(pearlsNavigation, true);
        SetActiveIfAlive(islands, false);
    } else {
        // Without pieces the open button stays hidden, so an empty gallery is not offered.
        if (populateGallery && populateGallery->NumberOfGalleryItems() >= 1) {
            if (openGalleryBtn) GrowIn(*openGalleryBtn);
            populateGallery->ToggleGalleryContent(false);
        }
        // The scene's entry needs this release, since it starts no ReleaseInputLock; after
        // EnableGallery(false) that routine lifts the lock as well.
        if (spinGallery) spinGallery->inputLock = false;
    }
    if (islandRadialProgressController) {
        // Opening normally resets the island progress, but if the camera is in its zoomed-in state
        // after the wait, the islands are in view and get their intro instead.
        if (!state || IsCameraZoomedInOnIslands()) {
            islandRadialProgressController->HandleIntro();
        } else {
            islandRadialProgressController->DoReset();
        }
    }
}

bool MainMenuController::IsCameraZoomedInOnIslands() const {
    if (!camAnimator) return false;
    return camAnimator->GetCurrentAnimatorStateInfo(0).shortNameHash == Animator::StringToHash("CamMenuZoomIn");
}

void MainMenuController::Update() {
    UpdateLights();
    // A press during a camera move is dropped, not kept for later.
    if (Input::GetBackKeyDown() && IsCameraStill()) HandleBackKey();
}

void MainMenuController::UpdateLights() {
    if (!menuLight || !galleryLight) return;
    // At 0.5 per second a full fade from 0 to 1 takes 2 s, as long as a switch; a frame of 0.02 s
    // moves each light by 0.01.
    const float step = kLightFadeRate * Time::deltaTime();
    if (lerpMenuLight) {
        menuLight->intensity = MoveTowards(menuLight->intensity, 1.0f, step);
        galleryLight->intensity = MoveTowards(galleryLight->intensity, 0.0f, step);
        // The menu light's arrival ends the fade for both lights: SetLights starts them at 1 and 0
        // and they move by equal steps in opposite directions, so they arrive together even if a
        // fade is reversed halfway.
        if (menuLight->intensity >= 1.0f) lerpMenuLight = false;
    }
    if (lerpGalleryLight) {
        menuLight->intensity = MoveTowards(menuLight->intensity, 0.0f, step);
        galleryLight->intensity = MoveTowards(galleryLight->intensity, 1.0f, step);
        if (menuLight->intensity <= 0.0f) lerpGalleryLight = false;
    }
}

// Without an animator there are no camera moves to wait for.
bool MainMenuController::IsCameraStill() const {
    return !camAnimator || camAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
}

// One step back, as the screen's own control would go: an inspection is closed first, as its
// close button would (a piece on its way back takes the key to nothing, so that one press never
// closes the gallery under a flying piece), then the gallery view; the menu view quits. Nothing
// while the loading screen or a switch of views holds the menu's input. Decided: the menu view
// is the gallery's closed state, not the open-gallery button's being shown, which an empty
// gallery never shows; a key there would otherwise close a gallery that is not open.
void MainMenuController::HandleBackKey() {
    if (LoadingScreen::IsUp()) return;
    if (pearlSelection && pearlSelection->IsInspecting()) {
        pearlSelection->CloseSelection(false);
        return;
    }
    if (!spinGallery || spinGallery->inputLock) return;
    if (spinGallery->galleryMode) {
        if (closeBtn) closeBtn->onClick.Invoke();
        return;
    }
    Log::Info("app quit");
    Application::Quit();
}

void MainMenuController::SetLights(float menu, float gallery) {
    if (menuLight) menuLight->intensity = menu;
    if (galleryLight) galleryLight->intensity = gallery;
}

}  // namespace kivo
