/*
 * Flies a gallery piece to the inspection spot and back. curSelection and closing_ hold the state:
 * nothing selected, selected, or selected and closing; SelectPearls and CloseSelection return
 * early unless it fits. CloseSelection starts the return, and FinishReturn, run when the move
 * ends, gives back buttons and input, removes the piece if asked and clears the state.
 * DeletePearls takes the same path with the piece hidden first.
 */
#include "game/menu/pearl_selection.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_tweens.h"
#include "engine/tween/tween_manager.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fx_manager.h"
#include "game/builder/extend_listener.h"
#include "game/finishing/pearl_properties.h"
#include "game/finishing/populate_gallery.h"
#include "game/light/light_control.h"
#include "game/menu/spin_gallery.h"

namespace kivo {
namespace {

Color Black(float alpha) { return Color{0.0f, 0.0f, 0.0f, alpha}; }

}  // namespace

void PearlSelection::Start() {
    spinGallery = gameObject().GetComponent<SpinGallery>();
    populateGallery = gameObject().GetComponent<PopulateGallery>();
    if (fadeBG) {
        if (auto* renderer = fadeBG->GetComponent<MeshRenderer>()) fadeMat = renderer->material();
    }
}

bool PearlSelection::CanClose() const { return IsInspecting() && !closing_; }

void PearlSelection::SelectPearls(GameObject* s) {
    // A second piece is refused while one is out, because origPos and origRot hold a single
    // resting place.
    if (s == nullptr || !targetPlacer || IsInspecting()) return;
    // Made transparent before the backdrop appears, so the world does not look dark while the
    // piece is still flying in.
    if (fadeMat) fadeMat->SetColor(Black(0.0f));
    SetActiveIfAlive(fadeBG, true);
    SetActiveIfAlive(closeBtn, true);
    SetActiveIfAlive(menuBtn, false);
    SetActiveIfAlive(pearlsNavigation, false);

    curSelection = s;
    closing_ = false;
    Transform& piece = s->transform();
    // Read before the tweens move the piece, since CloseSelection flies it back to exactly these
    // values.
    origRot = piece.rotation();
    origPos = piece.position();
    Tweens().Move(piece, targetPlacer->position(), kFlightSeconds).SetEase(Ease::InOutCubic);
    Tweens().Rotate(piece, targetPlacer->rotation(), kFlightSeconds).SetEase(Ease::InOutCubic);
    // The world darkens once the piece has arrived.
    if (fadeMat) {
        TweenMaterialColor(*fadeMat, "_Color", Black(kFadeAlpha), kFadeSeconds)
            .SetDelay(kFlightSeconds)
            .SetEase(Ease::InOutCubic);
    }
}

void PearlSelection::CloseSelection(bool doDelete) {
    if (!CanClose()) return;
    closing_ = true;
    GameObject& piece = *curSelection;
    // A close during the flight in turns the piece round where it is, and keeps a darkening
    // still waiting for its delay from coming after the lightening.
    Tweens().Kill(&piece.transform());
    if (fadeMat) {
        Tweens().Kill(fadeMat.get());
        TweenMaterialColor(*fadeMat, "_Color", Black(0.0f), kFadeSeconds)
            .SetEase(Ease::InOutCubic)
            .OnComplete([this, self = Ref<PearlSelection>(this)] {
                if (self) PutAwayBackdropAndPanel();
            });
    } else {
        // Nothing to lighten: the backdrop and the panel go at once.
        PutAwayBackdropAndPanel();
    }
    // The flight starts at 0.5 s, as the lightening ends, and lands at 1.5 s. The rotation below
    // has the same timing, so the move's completion stands for both.
    Tweens()
        .Move(piece.transform(), origPos, kFlightSeconds)
        .SetDelay(kReturnDelaySeconds)
        .SetEase(Ease::InOutCubic)
        .OnComplete([this, self = Ref<PearlSelection>(this), returned = Ref<GameObject>(&piece), doDelete] {
            if (self && returned) FinishReturn(*returned, doDelete);
        });
    LightControl* light = LightControl::Find();
    // ToggleLight flips the state, so without the test a close in a lit scene would turn the light
    // off.
    if (light != nullptr && !light->IsLightOn()) light->ToggleLight(false);
    Tweens().Rotate(piece.transform(), origRot, kFlightSeconds).SetDelay(kReturnDelaySeconds).SetEase(Ease::InOutCubic);
    SetActiveIfAlive(closeBtn, false);
    if (FXManager* fx = FXManager::Instance()) fx->StopSecretFX();
}

void PearlSelection::PutAwayBackdropAndPanel() {
    SetActiveIfAlive(fadeBG, false);
    if (spinGallery) spinGallery->ToggleInputContainer(false);
}

void PearlSelection::FinishReturn(GameObject& piece, bool doDelete) {
    SetActiveIfAlive(menuBtn, true);
    SetActiveIfAlive(pearlsNavigation, true);
    if (spinGallery) spinGallery->inputLock = false;
    if (doDelete && populateGallery) {
        const auto* properties = piece.GetComponent<PearlProperties>();
        populateGallery->RemovePearlObj(&piece, properties != nullptr ? properties->GetFilePath() : std::string());
    }
    // Cleared last, so IsInspecting keeps a new selection out until the removal is done.
    curSelection = nullptr;
    closing_ = false;
}

void PearlSelection::DeletePearls() {
    // Tested here as well as in CloseSelection, so that a refused delete plays no sound and hides
    // nothing.
    if (!CanClose()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXdelete();
    if (ExtendListener* extensions = ExtendListener::Instance()) extensions->Close();
    // Only hidden for now: the piece still makes its return flight unseen, and FinishReturn
    // removes it at the end.
    curSelection->SetActive(false);
    if (FXManager* fx = FXManager::Instance()) {
        if (targetPlacer) fx->DoPuffFX(targetPlacer->position());
    }
    CloseSelection(true);
}

}  // namespace kivo
