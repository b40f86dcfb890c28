#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace kivo {

class GameObject;
class Material;
class PopulateGallery;
class SpinGallery;
class Transform;

// The inspection of a finished piece: the tapped piece flies to a spot in front of the camera
// (1 s) and the world darkens behind it (from 1 s to 1.5 s); closing lightens the world, slides
// the panel out and flies the piece back (from 0.5 s to 1.5 s); deleting makes it vanish in a
// puff and removes it and its file once it is back.
//
// Sits on the menu's gallery object with SpinGallery and PopulateGallery, found there at start.
// The scene builder sets the first five fields.
class PearlSelection : public Behaviour {
public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kReturnDelaySeconds = 0.5f;
    // The darkening's alpha, 80 of 255.
    static constexpr float kFadeAlpha = 80.0f / 255.0f;

    // Where, and turned how, an inspected piece is shown.
    Ref<Transform> targetPlacer;
    // In front of the world, drawn by a MeshRenderer whose material's "_Color" is the darkening;
    // hidden while nothing is inspected.
    Ref<GameObject> fadeBG;
    // The inspection's close button; its click calls CloseSelection(false).
    Ref<GameObject> closeBtn;
    // The gallery view's close button, hidden during an inspection.
    Ref<GameObject> menuBtn;
    // The gallery's paging buttons, hidden during an inspection.
    Ref<GameObject> pearlsNavigation;

    // The inspected piece, until it is back in its place.
    Ref<GameObject> curSelection;
    // The piece's world rotation and position before the inspection.
    Quat origRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 origPos{0.0f};
    Ref<SpinGallery> spinGallery;
    Ref<PopulateGallery> populateGallery;
    // fadeBG's own material instance; none when fadeBG has no renderer, and then the backdrop
    // shows and goes without a fade.
    std::shared_ptr<Material> fadeMat;

    // Inspects the piece s, unless a piece is inspected already.
    void SelectPearls(GameObject* s);
    // Ends the inspection; with doDelete the piece and its file go once it has flown back. Does
    // nothing while the piece is already on its way back.
    void CloseSelection(bool doDelete);
    // Deletes the inspected piece: wired to the panel's confirmed delete button.
    void DeletePearls();
    // A piece is inspected, flying in or flying back.
    bool IsInspecting() const { return curSelection != nullptr; }
    // A piece is inspected and not yet on its way back.
    bool CanClose() const;

protected:
    void Start() override;

private:
    // Hides the darkening backdrop and slides the panel out, at the end of the lightening.
    void PutAwayBackdropAndPanel();
    void FinishReturn(GameObject& piece, bool doDelete);

    bool closing_ = false;
};

}  // namespace kivo
