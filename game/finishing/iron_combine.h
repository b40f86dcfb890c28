#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/sprite.h"
#include "game/builder/iron_listener.h"
#include "game/finishing/simple_data.h"

namespace kivo {

class Button;
class Image;
class Slider;

// Where the ironing of a board stands. Ironing mode is on as soon as it is entered, while paper
// and iron are still coming in; only the first drag of the iron makes it final.
enum class IroningState {
    Building,     // beads are placed; the iron button checks the board
    IroningMode,  // paper and iron over the board, the iron not used yet: the button leaves again
    Leaving,      // iron and paper on their way home, until the paper is there
    Ironing,      // the iron has been dragged; its release finishes the piece
    Completing,   // beads melted, iron and paper on their way home
    Finished,     // the finish has run and asked for the next scene
};

// The ironing of the builder's board, on the builder's controller object. The iron button
// starts IronPearls; the iron's drag (PearlInteraction) reports IroningBegan and
// IroningStopped. Board loading hands it the board's back plate and the pattern outline; the
// scene sets the rest.
//
// The finish, once the paper is home after melting:
// - a coloured pattern: its "Pattern_" snapshot is deleted, to be saved with the completion
//   the island records, and UINavigation.GoToIsland(island);
// - a free board or a grayscale pattern: the piece file is written and the board's snapshot
//   deleted in one step (SimpleSerialization, WritePieceEndingSnapshot), the gallery ambience
//   starts and "MainMenu" is loaded with PublicStaticVars::returningFromBuilder set. When the
//   piece cannot be written the board is stored as its snapshot instead, so the child finds the
//   beads again.
class IronCombine : public IronListener {
public:
    // The pegboard's back plate, once it is placed.
    Ref<GameObject> boardObj;
    // The pattern outline over the board; none for a free pegboard until it is set.
    Ref<GameObject> outlineObj;
    // Shown while ironing.
    Ref<GameObject> ironingOverlay;
    Ref<GameObject> ironingPaper;
    Ref<GameObject> iron;
    // The iron button's image shows the mode through its override sprite.
    Ref<Image> ironBtnImg;
    std::shared_ptr<Sprite> enabledIronBtnImg;
    std::shared_ptr<Sprite> disabledIronBtnImg;
    Ref<Button> ironingBtn;
    // The moving root of board and beads, panned by navigation.
    Ref<Transform> pearlRoot;
    // Navigation's zoom slider: 0 is the unzoomed view.
    Ref<Slider> zoomSlider;

    // The result of the last validation that compared; a skipped check leaves it.
    bool patternValidation = false;
    // The placed beads' meshes, index for index with the bead objects; refreshed before Validation.
    std::vector<Ref<MeshFilter>> pearlMeshFilters;
    // The piece folder, opened (and cleared of unfinished writes) at creation.
    std::string pearlSavePath;
    // The full name of the last piece written; empty when the write failed.
    std::string fileName;
    SimpleData simpleData;
    // The board was turned before the bead positions were taken.
    bool ironRotation = false;
    // Home local positions of paper and iron, taken at creation.
    Vec3 cachedPaperPos{0.0f};
    Vec3 cachedIronPos{0.0f};
    // Paper and iron are over the board (until they are home again after leaving).
    bool isIroning = false;
    // The iron button has slid off screen: ironing mode can no longer be left.
    bool ironingBtnRemoved = false;

    IroningState state() const { return state_; }

    // The iron button: recentres the board, then enters or leaves ironing mode when the board
    // is valid, or shakes it and marks the errors when it is not.
    void IronPearls();
    // Every move of the iron's finger: the iron button slides away, the first time only.
    void IroningBegan() override;
    // The iron's finger has lifted after moving: the beads melt and the piece is finished.
    void IroningStopped() override;
    void EnableIroning();
    void DisableIroning();

    // True for a free board and a grayscale pattern; otherwise whether the board matches the
    // pattern, with the errors marked.
    bool Validation();

    // Collects the placed beads into simpleData, the board turned as the piece is shown, and
    // writes them as a new piece file that ends the board's snapshot (see
    // WritePieceEndingSnapshot); false, with the reason logged, fileName empty and the board
    // kept as its snapshot, when nothing was written.
    bool SimpleSerialization();
    bool HaveFlurouscentBeadsOnPegBoard() const;

protected:
    void Start() override;

private:
    Routine IronPearlsCoroutine();
    Routine IroningComplete();
    // Board and zoom back home over 1 s, when either is away.
    Routine Recentre();
    void ShakeBoard();
    // Iron home over 1.25 s, the paper over 1 s half a second later; then the callback.
    void SendHome(std::function<void()> whenPaperHome);
    void StopPaperAndIron();
    void Finish();
    void FinishPiece();

    IroningState state_ = IroningState::Building;
    // A press is waiting for the board to come home.
    bool recentring_ = false;
};

}  // namespace kivo
