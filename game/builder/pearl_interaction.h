#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/input/touch.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "game/builder/bead_input_gate.h"
#include "game/builder/board_touches.h"
#include "game/builder/board_history.h"
#include "game/builder/peg_grid.h"
#include "game/frame/singleton.h"

namespace kivo {

class Canvas;
class DrawerBtn;
class Image;
class IronListener;
class MeshFilter;
class ScrollRect;

enum class InputTypes {
    draw = 0,
    delete_ = 1,  // "delete" is a keyword
    deleteAll = 2,
};

// Board positions as keys: equal positions hash alike, -0 and +0 included.
struct BoardPositionHash {
    std::size_t operator()(const Vec2& position) const noexcept;
};
// Every peg of the board and whether a bead sits on it.
using PegPoints = std::unordered_map<Vec2, bool, BoardPositionHash>;

// Bead placement: the board's peg occupancy and a pool of bead objects, one per peg, and the
// touches that place, swipe, drag and delete beads. Pegs and beads share the board frame: a
// peg's key is its local (x, y) under the pegboard, a bead on it sits at (x, y, 0) under
// pearlParent; board (x, y) lies at world (−x, −y) while the board is not panned.
class PearlInteraction : public Singleton<PearlInteraction> {
public:
    static constexpr int kPegLayer = 8;
    static constexpr int kIronLayer = 12;
    // Canvas units along the right screen edge that belong to the palette.
    static constexpr float kPaletteBand = 100.0f;
    // Squared board distance beyond which a touch is on no peg.
    static constexpr float kMaxPegDistanceSquared = 0.001f;
    static constexpr float kDropSeconds = 0.5f;
    static constexpr float kDropHeight = -0.05f;
    static constexpr float kSwipeRadius = 0.05f;
    static constexpr float kSwipeLength = 10.0f;
    // Board units between the points at which a swipe's path is cast: well under the pegs'
    // pitch (0.044), so the path crosses no peg unseen.
    static constexpr float kSwipeStep = 0.01f;
    static constexpr float kDeleteAllSeconds = 0.5f;
    // The iron is taken at this depth in front of the camera and held at this height.
    static constexpr float kIronDepth = 2.15f;
    static constexpr float kIronHeight = -0.2f;
    static constexpr float kIronRayLength = 10.0f;
    static constexpr float kIronTurnDegreesPerSecond = 75.0f;

    // Its scale factor turns screen pixels into canvas units.
    Ref<Canvas> canvas;
    // The palette's scroll view; it does not scroll vertically while a finger drags.
    Ref<ScrollRect> scrollRect;
    std::shared_ptr<Mesh> meltedPearl;
    std::shared_ptr<Mesh> regularPearl;
    InputTypes selectedInputType = InputTypes::draw;
    // Parent of every pool bead; its local frame is the board frame.
    Ref<Transform> pearlParent;
    // A bead: its first child holds the coloured mesh.
    Template pearlPrefab;
    // The palette colours in palette order.
    std::vector<Color32> pearlColors;
    // The selection highlights of the palette buttons, in palette order.
    std::vector<Ref<GameObject>> pearlColorButtons;
    std::vector<Ref<Image>> inputButtons;
    Ref<Image> deleteBtnImg;
    std::shared_ptr<Sprite> enabledDeleteBtnImg;
    std::shared_ptr<Sprite> disabledDeleteBtnImg;
    Ref<GameObject> doneBtn;
    Ref<GameObject> sendBtn;
    Ref<GameObject> materialDrawer;
    Ref<GameObject> ironObj;
    // Root of the board, moved by panning.
    Ref<Transform> rootObj;
    // Filled by board loading before Ready.
    PegPoints pegPoints;
    // Every peg position, in the nearest-peg grid's cell order.
    std::vector<Vec2> sortedPegs;
    // One bead per peg: the placed beads first.
    std::vector<Ref<GameObject>> pearlPool;
    // Placed beads; the index of the next free bead.
    std::int32_t curPearl = 0;
    // Index of the selected colour in pearlColors.
    std::int32_t curMaterial = -1;
    // Touches are handled only while it is open; the board's landing holds it at first.
    BeadInputGate inputGate;
    // The iron is out: touches go to the iron.
    bool ironingMode = false;
    Vec2 ironingOffset{0.0f};
    // Set by the last nearest-peg search when the touch was on no peg or over the palette.
    bool outOfBounds = false;
    // The ironing beside bead input (IronCombine).
    Ref<IronListener> ironCombine;
    // World position of rootObj when the scene started.
    Vec3 origRootOffset{0.0f};
    // The current touch has moved.
    bool isDragging = false;
    // A colour has been selected once; later selections play a sound.
    bool colorsReady = false;
    // The dragged object: a bead from the palette, or the iron.
    Ref<GameObject> assignment;
    Ref<DrawerBtn> drawerAssignment;
    // A dragged bead shows this far up and to the left of the finger.
    Vec3 offset{0.04f, -0.04f, 0.0f};
    // The dragged bead is a new one from the palette.
    bool dragNew = false;
    Ray ray;
    RaycastHit hit;
    LayerMask pegMask = LayerBit(kPegLayer);
    LayerMask ironMask = LayerBit(kIronLayer);
    // The back plate's position, set by board loading.
    Vec3 plateOffset{0.0f};
    // The finger holding the iron, −1 for none.
    std::int32_t ironFingerId = -1;

    // Builds the palette buttons and the bead pool once the pegs exist; selects the first colour.
    void Ready();
    // The board has landed: touches count and the zoom slider works.
    void EnableInput();
    // No part of the builder holds bead input off.
    bool ready() const { return inputGate.IsOpen(); }
    void SetInputType(InputTypes iType);
    void SetColor(std::int32_t colorNum);
    // Gives the bead the selected colour, its light behaviour included.
    void SetColorForBead(GameObject& bead);
    // Gives the bead that colour, its light behaviour included.
    void ColourBead(GameObject& bead, Color32 color);
    void DeleteAll();
    // Closes the open button panels and returns to drawing after a moment.
    void CloseDeleteConfirmation();
    void HideAllInput();
    // Restores a saved board at once, without animation or sound, once the pool exists.
    Routine AutoPopulate(std::vector<Vec2> pos, std::vector<std::int32_t> color);

    // Undo and redo step through the board's changes since the builder opened: every tap,
    // swipe, drag and delete-all is one step. Not while the iron is out or a bead is dragged.
    void Undo();
    void Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Ironing has started: nothing before it can be undone any more.
    void EndHistory() { history_.Clear(); }

    std::int32_t GetCurPearls() const { return curPearl; }
    // The placed beads in pool order.
    std::vector<Ref<GameObject>> GetPearlObjects() const;
    // Gives every placed bead the melted or the regular mesh in its colour; their mesh holders
    // in pool order, index for index with GetPearlObjects.
    std::vector<Ref<MeshFilter>> GetPearlMeshFilters(bool melt);
    void SetIroningMode(bool value) { ironingMode = value; }

    // The nearest peg to a board position taken without the pan; sets outOfBounds when it is
    // farther than about 0.0316 or the screen position is over the palette band.
    Vec2 FindClosestPeg(Vec2 pos, Vec2 screenPos);
    // The turn about z the iron leans towards at a local position; none inside the 0.1-wide
    // bands around x = −3 and y = −4, where it keeps its angle.
    static std::optional<float> IronTilt(Vec2 ironPosition);

    // The drag operations the touch dispatch hands touches to.
    void SetUIAssignment(std::int32_t fingerID, Vec2 pos);
    void SetIroningAssignment(std::int32_t fingerID, Vec2 pos);
    void MoveAssignment(std::int32_t fingerID, Vec2 pos);
    void EndAssignment(std::int32_t fingerID, Vec2 pos);
    void EndDrawerAssignment(bool wasDragged);

protected:
    void Awake() override;
    void Update() override;

private:
    void Dispatch(const Touch& touch, BoardTouch& finger);
    void TouchBegan(BoardTouch& finger, Vec2 position);
    void TouchMoved(BoardTouch& finger, Vec2 position, Vec2 delta);
    void TouchEnded(const BoardTouch& finger, Vec2 position);
    // Tap step: places or deletes one bead at the touch.
    void InputEnded(Vec2 pos);
    // Follows a swipe's path to the screen position, peg by peg in the order crossed.
    void SwipeAlong(BoardTouch& finger, Vec2 pos);
    // The peg a swipe is over at a screen position, if any.
    std::optional<Vec2> SwipedPeg(Vec2 pos);
    // Swipe step: places or deletes the bead on a peg the swipe crossed.
    void InputInProgress(Vec2 peg);
    // Follows the finger from where the iron was grabbed, tilting it by the quarter it is in.
    void MoveIron(Vec2 pos);
    void EndIronTouch(std::int32_t fingerId, Vec2 position);

    void SelectColor(std::int32_t colorNum, bool silently);

    // The world point under a screen position at the depth of the board plane.
    Vec3 BoardPlanePoint(Vec2 screenPos) const;
    // The board position of a world point on the unpanned board.
    static Vec2 BoardPosition(const Vec3& world);
    // Canvas units along the right edge where moves count for nothing, the notch's included.
    static float PaletteBand();
    float CanvasUnitsFromRightEdge(Vec2 screenPos) const;
    // Places the free bead at curPearl on the peg in the selected colour.
    void PlaceNextBead(Vec2 peg, bool rotationFirst);
    // Every change of the placed beads goes through these two, so the history sees each one.
    // PutBead drops the free bead at curPearl on the peg in the colour as placed bead `index`;
    // TakeBead returns placed bead `index` to the pool.
    void PutBead(Vec2 peg, Color32 color, std::int32_t index, bool rotationFirst, bool withSound);
    void TakeBead(std::int32_t index, bool withSound);
    void DropBead(Transform& bead, Vec2 peg, bool rotationFirst, bool withSound);
    void DeleteBeadOn(Vec2 peg);
    // Makes the step's changes (forwards) or takes them back (backwards), with one sound.
    void Replay(const std::vector<BeadChange>& step, bool forwards);
    // Whether the change can be made on the board as it is.
    bool CanApply(const BeadChange& change, bool put) const;
    // A bead back to the pool's resting place, its drop stopped.
    void ReturnToPool(Transform& bead);
    // Empties the drag slot; a bead drawn out of the palette goes back with a puff.
    void ClearAssignment();
    void ShowDeleteSprite(const std::shared_ptr<Sprite>& sprite);
    void ShowSelection(std::int32_t colorNum);
    void HideSelections();
    Vec3 PanDisplacement() const;

    PegGrid pegGrid_;
    BoardTouches touches_;
    BoardHistory history_;
    // Undo or redo is changing the board: those changes are no new step.
    bool replaying_ = false;
    // Ready has built the pool.
    bool poolReady_ = false;
    // The iron's finger has moved it since the grab.
    bool ironMoved_ = false;
    std::vector<RaycastResult> uiHits_;
    std::vector<RaycastHit> swipeHits_;
    // The pegs one move of a swipe crossed, in order.
    std::vector<Vec2> swipedPegs_;
};

}  // namespace kivo
