#include "game/builder/pearl_interaction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/device/screen.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fx_manager.h"
#include "game/builder/drawer_btn.h"
#include "game/builder/extend_listener.h"
#include "game/builder/invariant_number.h"
#include "game/builder/manage_colours.h"
#include "game/builder/material_button.h"
#include "game/builder/navigation_control.h"
#include "game/builder/iron_listener.h"
#include "game/builder/pearl_templates.h"
#include "game/frame/input_helper.h"
#include "game/frame/public_static_vars.h"
#include "game/light/pearl_light_behaviour.h"

namespace kivo {
namespace {

// A bead counts as the one on a peg when its board position is this close.
constexpr float kSamePositionSquared = 0.00001f * 0.00001f;
// A move counts when the finger went farther than this, in pixels along x or y, since the last frame.
constexpr float kMoveThreshold = 1.0f;
std::string PositionText(const Vec3& position) {
    std::string text = "(";
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) text += ", ";
        text += FormatInvariantG7(position[axis]);
    }
    text += ')';
    return text;
}

}  // namespace

std::size_t BoardPositionHash::operator()(const Vec2& position) const noexcept {
    // Adding zero turns −0 into +0, which compares equal and must hash alike.
    const auto x = std::bit_cast<std::uint32_t>(position.x + 0.0f);
    const auto y = std::bit_cast<std::uint32_t>(position.y + 0.0f);
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(x) << 32) | y);
}

void PearlInteraction::Awake() {
    ironCombine = gameObject().GetComponent<IronListener>();
    if (rootObj) origRootOffset = rootObj->position();
}

void PearlInteraction::Ready() {
    ManageColours* colours = ManageColours::Instance();
    if (colours != nullptr) colours->Init();

    sortedPegs.clear();
    sortedPegs.reserve(pegPoints.size());
    for (const auto& [peg, occupied] : pegPoints) sortedPegs.push_back(peg);
    pegGrid_.Build(sortedPegs);

    pearlPool.reserve(pearlPool.size() + sortedPegs.size());
    for (std::size_t i = 0; i < sortedPegs.size(); ++i) {
        GameObject* bead = Instantiate(pearlPrefab, Vec3(0.0f), kIdentityRotation, pearlParent.Get());
        if (bead != nullptr) bead->SetActive(false);
        pearlPool.emplace_back(bead);
    }

    if (colours != nullptr) {
        pearlColors = colours->availableColors;
        pearlColorButtons = colours->GetPearlColorBtnSelection();
    }
    poolReady_ = true;
    SetColor(0);
}

void PearlInteraction::EnableInput() {
    inputGate.GiveBack(InputOffReason::landing);
    if (NavigationControl* navigation = NavigationControl::Instance()) navigation->EnableSlider(true);
}

void PearlInteraction::Update() {
    for (const Touch& touch : InputHelper::GetTouches()) {
        BoardTouch* finger = nullptr;
        if (touch.phase == TouchPhase::Began) {
            // A new touch closes the step of the touches before it.
            history_.EndStep();
            finger = &touches_.Begin(touch.fingerId, touch.position);
            finger->followed = ready();
        } else {
            finger = touches_.Find(touch.fingerId);
        }
        // A handler may switch input off; the frame's later touches then wait. A touch that began
        // while input was off is never followed, even once input is back.
        if (finger != nullptr && finger->followed && ready()) Dispatch(touch, *finger);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            touches_.End(touch.fingerId);
            history_.EndStep();  // a tap, a swipe or a drag is one step
        }
    }
}

void PearlInteraction::Dispatch(const Touch& touch, BoardTouch& finger) {
    switch (touch.phase) {
        case TouchPhase::Began:
            TouchBegan(finger, touch.position);
            break;
        case TouchPhase::Moved:
            TouchMoved(finger, touch.position, touch.deltaPosition);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            TouchEnded(finger, touch.position);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

// A touch that begins on a control (any UI element under the finger) is that control's alone:
// it may drag a bead out of the palette or slide the drawer, but it never places, deletes or
// swipes beads on the board, nor takes the iron, whatever happens to the control meanwhile.
void PearlInteraction::TouchBegan(BoardTouch& finger, Vec2 position) {
    if (ironingMode && ironFingerId != -1) return;
    ClearAssignment();
    isDragging = false;
    dragNew = false;
    if (scrollRect) scrollRect->vertical = true;
    EventSystem::current().RaycastAll(position, uiHits_);
    finger.onBoard = uiHits_.empty();
    if (ironingMode) {
        if (finger.onBoard) SetIroningAssignment(finger.fingerId, position);
    } else {
        SetUIAssignment(finger.fingerId, position);
    }
}

void PearlInteraction::TouchMoved(BoardTouch& finger, Vec2 position, Vec2 delta) {
    if (CanvasUnitsFromRightEdge(position) <= PaletteBand()) return;
    if (std::abs(delta.x) <= kMoveThreshold && std::abs(delta.y) <= kMoveThreshold) return;
    if (scrollRect) scrollRect->vertical = false;
    isDragging = true;
    if (assignment || drawerAssignment) {
        MoveAssignment(finger.fingerId, position);
    } else if (!ironingMode && finger.onBoard) {
        SwipeAlong(finger, position);
    }
}

void PearlInteraction::TouchEnded(const BoardTouch& finger, Vec2 position) {
    if (drawerAssignment) EndDrawerAssignment(isDragging);
    if (ironingMode) {
        EndIronTouch(finger.fingerId, position);
        return;
    }
    if (assignment && isDragging) {
        EndAssignment(finger.fingerId, position);
        return;
    }
    // A bead picked up and never drawn out of the palette stays in the pool: the pick-up ends
    // with its finger, so a later move of another finger cannot carry it off.
    if (dragNew) {
        assignment = nullptr;
        dragNew = false;
    }
    if (finger.onBoard) InputEnded(position);
}

// Only the iron's own finger counts, and only by its own moves: another finger's move must not
// turn a touch that never moved the iron into the end of ironing. A touch on the iron that
// lifts without moving it lets the iron go, so the next touch can take it, and ironing goes on.
void PearlInteraction::EndIronTouch(std::int32_t fingerId, Vec2 position) {
    if (ironFingerId == -1 || fingerId != ironFingerId) return;
    if (ironMoved_ && assignment) {
        EndAssignment(fingerId, position);
    } else {
        ironFingerId = -1;
    }
}

Vec2 PearlInteraction::FindClosestPeg(Vec2 pos, Vec2 screenPos) {
    const Vec3 pan = PanDisplacement();
    pos += Vec2(pan.x, pan.y);
    float distanceSquared = 0.0f;
    const int nearest = pegGrid_.Nearest(sortedPegs, pos, distanceSquared);
    if (nearest < 0) {
        outOfBounds = true;
        return pos;
    }
    if (distanceSquared > kMaxPegDistanceSquared) {
        outOfBounds = true;
    } else if (CanvasUnitsFromRightEdge(screenPos) < kPaletteBand) {
        outOfBounds = true;  // over the palette; no notch allowance here
    }
    return sortedPegs[static_cast<std::size_t>(nearest)];
}

void PearlInteraction::InputEnded(Vec2 pos) {
    outOfBounds = false;
    const Vec3 world = BoardPlanePoint(pos);
    const Vec2 peg = FindClosestPeg(BoardPosition(world), pos);
    if (isDragging || outOfBounds) return;
    const auto found = pegPoints.find(peg);
    if (found == pegPoints.end()) return;
    if (selectedInputType == InputTypes::draw && !found->second) {
        PlaceNextBead(peg, false);
    } else if (selectedInputType == InputTypes::delete_ && found->second) {
        DeleteBeadOn(peg);
    }
}

// The path from where the finger was last followed is cast at points close enough that it
// passes over no peg unseen; the touch's first counted move also casts the point where it began,
// so a swipe fills its starting peg. The pegs are gathered before any bead moves, so the casts
// of one move see the board as it stood.
void PearlInteraction::SwipeAlong(BoardTouch& finger, Vec2 pos) {
    const Vec2 from = finger.pathEnd;
    const float length = glm::distance(Vec2(BoardPlanePoint(from)), Vec2(BoardPlanePoint(pos)));
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kSwipeStep)));
    swipedPegs_.clear();
    for (int step = finger.swiping ? 1 : 0; step <= steps; ++step) {
        const Vec2 point = glm::mix(from, pos, static_cast<float>(step) / static_cast<float>(steps));
        if (CanvasUnitsFromRightEdge(point) <= PaletteBand()) continue;
        const std::optional<Vec2> peg = SwipedPeg(point);
        if (peg && (swipedPegs_.empty() || swipedPegs_.back() != *peg)) swipedPegs_.push_back(*peg);
    }
    finger.swiping = true;
    finger.pathEnd = pos;
    for (const Vec2& peg : swipedPegs_) InputInProgress(peg);
}

// Of the pegs the sphere cast finds, the one nearest the finger's point on the board: the cast
// reaches more than a peg's width, and the first peg it touches is the one nearest the camera's
// axis, which may lie a peg or two beside the finger.
std::optional<Vec2> PearlInteraction::SwipedPeg(Vec2 pos) {
    Camera* camera = Camera::main();
    if (camera == nullptr) return std::nullopt;
    ray = camera->ScreenPointToRay(pos);
    Physics::SphereCastAll(ray, kSwipeRadius, kSwipeLength, pegMask, swipeHits_);
    const Vec2 finger(BoardPlanePoint(pos));
    const Transform* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const RaycastHit& each : swipeHits_) {
        // The collider sits on a child of the peg's touch target, which carries the peg's position.
        const Transform* collider = each.transform();
        if (collider == nullptr) continue;
        const Transform* target = collider->parent() != nullptr ? collider->parent() : collider;
        const Vec2 away = Vec2(target->position()) - finger;
        const float distance = glm::dot(away, away);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = target;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) return std::nullopt;
    const Vec3& local = nearest->localPosition();
    const Vec2 peg(local.x, local.y);
    if (!pegPoints.contains(peg)) {
        Log::Warning("Not found: " + PositionText(local));
        return std::nullopt;
    }
    return peg;
}

void PearlInteraction::InputInProgress(Vec2 peg) {
    const auto found = pegPoints.find(peg);
    if (found == pegPoints.end()) return;
    if (selectedInputType == InputTypes::draw && !found->second) {
        PlaceNextBead(peg, true);
    } else if (selectedInputType == InputTypes::delete_ && found->second) {
        DeleteBeadOn(peg);
    }
}

void PearlInteraction::PlaceNextBead(Vec2 peg, bool rotationFirst) {
    if (curMaterial < 0 || curMaterial >= static_cast<std::int32_t>(pearlColors.size())) return;
    PutBead(peg, pearlColors[static_cast<std::size_t>(curMaterial)], curPearl, rotationFirst, true);
}

void PearlInteraction::PutBead(Vec2 peg, Color32 color, std::int32_t index, bool rotationFirst, bool withSound) {
    if (curPearl >= static_cast<std::int32_t>(pearlPool.size()) || index < 0 || index > curPearl) return;
    const auto free = pearlPool.begin() + curPearl;
    GameObject* bead = free->Get();
    if (bead == nullptr) return;
    bead->SetActive(true);
    ColourBead(*bead, color);
    DropBead(bead->transform(), peg, rotationFirst, withSound);
    std::rotate(pearlPool.begin() + index, free, free + 1);
    ++curPearl;
    if (!replaying_) history_.Record({true, peg, color, index});
}

void PearlInteraction::TakeBead(std::int32_t index, bool withSound) {
    if (index < 0 || index >= curPearl) return;
    const auto placed = pearlPool.begin() + index;
    GameObject* bead = placed->Get();
    if (bead == nullptr) return;
    const Vec3 at = bead->transform().localPosition();
    const Vec2 peg(at.x, at.y);
    const Color32 color = PearlBodyColour(*bead);
    if (withSound) {
        if (AudioManager* audio = AudioManager::Instance()) audio->SFXdeleteBead();
    }
    ReturnToPool(bead->transform());
    std::rotate(placed, placed + 1, pearlPool.end());
    --curPearl;
    pegPoints[peg] = false;
    if (!replaying_) history_.Record({false, peg, color, index});
}

void PearlInteraction::DropBead(Transform& bead, Vec2 peg, bool rotationFirst, bool withSound) {
    if (withSound) {
        if (AudioManager* audio = AudioManager::Instance()) audio->SFXbead();
    }
    bead.SetLocalPosition({peg.x, peg.y, kDropHeight});
    const Quat rest = bead.localRotation();
    Random& random = Random::Default();
    const Vec3 tilt(static_cast<float>(random.Range(-20, 20)), static_cast<float>(random.Range(-5, 5)),
                    static_cast<float>(random.Range(-15, 15)));
    bead.SetLocalRotation(rest * Euler(tilt));

    TweenManager& tweens = Tweens();
    auto turnBack = [&] { tweens.LocalRotate(bead, rest, kDropSeconds).SetEase(Ease::InOutCubic); };
    auto settle = [&] { tweens.LocalMove(bead, Vec3(peg, 0.0f), kDropSeconds).SetEase(Ease::InOutCubic); };
    if (rotationFirst) {
        turnBack();
        settle();
    } else {
        settle();
        turnBack();
    }
    pegPoints[peg] = true;
}

// A bead still dropping sits at its peg's x and y already, only higher: matching the board
// position alone finds it, and returning it stops its drop.
void PearlInteraction::DeleteBeadOn(Vec2 peg) {
    for (std::int32_t i = 0; i < curPearl; ++i) {
        GameObject* bead = pearlPool[static_cast<std::size_t>(i)].Get();
        if (bead == nullptr) continue;
        const Vec3& at = bead->transform().localPosition();
        const Vec2 away = Vec2(at.x, at.y) - peg;
        if (glm::dot(away, away) > kSamePositionSquared) continue;
        TakeBead(i, true);
        break;
    }
    pegPoints[peg] = false;
}

void PearlInteraction::Undo() {
    if (ironingMode || (assignment && dragNew)) return;
    if (std::optional<std::vector<BeadChange>> step = history_.TakeUndo()) Replay(*step, false);
}

void PearlInteraction::Redo() {
    if (ironingMode || (assignment && dragNew)) return;
    if (std::optional<std::vector<BeadChange>> step = history_.TakeRedo()) Replay(*step, true);
}

void PearlInteraction::Replay(const std::vector<BeadChange>& step, bool forwards) {
    replaying_ = true;
    bool withSound = true;
    for (std::size_t n = 0; n < step.size(); ++n) {
        const BeadChange& change = step[forwards ? n : step.size() - 1 - n];
        const bool put = change.put == forwards;
        if (!CanApply(change, put)) {
            Log::Error("The builder's undo history does not match its board any more; it is cleared.");
            history_.Clear();
            break;
        }
        if (put) {
            PutBead(change.peg, change.color, change.index, false, withSound);
        } else {
            TakeBead(change.index, withSound);
        }
        withSound = false;  // one sound a step, not one a bead
    }
    replaying_ = false;
}

bool PearlInteraction::CanApply(const BeadChange& change, bool put) const {
    const auto peg = pegPoints.find(change.peg);
    if (peg == pegPoints.end() || peg->second != !put) return false;
    if (put) return change.index <= curPearl && curPearl < static_cast<std::int32_t>(pearlPool.size());
    if (change.index >= curPearl) return false;
    const GameObject* bead = pearlPool[static_cast<std::size_t>(change.index)].Get();
    if (bead == nullptr) return false;
    const Vec3& at = bead->transform().localPosition();
    return Vec2(at.x, at.y) == change.peg;
}

// A drop still running is finished at once, so the bead is upright and never drifts back
// onto a peg that counts as free. A free bead rests inactive: nothing shows it, so it is not
// drawn (a large board has hundreds of them).
void PearlInteraction::ReturnToPool(Transform& bead) {
    Tweens().Kill(&bead, true);
    bead.SetLocalPosition(Vec3(0.0f));
    bead.gameObject().SetActive(false);
}

void PearlInteraction::SetColor(std::int32_t colorNum) { SelectColor(colorNum, false); }

void PearlInteraction::SelectColor(std::int32_t colorNum, bool silently) {
    if (isDragging) return;
    if (colorNum < 0 || colorNum >= static_cast<std::int32_t>(pearlColors.size())) {
        Log::Error("There is no bead colour " + std::to_string(colorNum) + " in a palette of " +
                   std::to_string(pearlColors.size()) + ".");
        return;
    }
    HideSelections();
    curMaterial = colorNum;
    ShowSelection(curMaterial);
    if (colorsReady) {
        if (!silently) {
            if (AudioManager* audio = AudioManager::Instance()) audio->SFXselectColor();
        }
    } else {
        colorsReady = true;
    }
    SetInputType(InputTypes::draw);
}

void PearlInteraction::SetColorForBead(GameObject& bead) {
    if (curMaterial < 0 || curMaterial >= static_cast<std::int32_t>(pearlColors.size())) return;
    ColourBead(bead, pearlColors[static_cast<std::size_t>(curMaterial)]);
}

void PearlInteraction::ColourBead(GameObject& bead, Color32 color) {
    if (PearlLightBehaviour* light = bead.GetComponentInChildren<PearlLightBehaviour>(true)) light->SetColor(color);
    if (MeshFilter* filter = PearlBody(bead)) filter->mesh()->SetColor(color);
}

void PearlInteraction::SetInputType(InputTypes iType) {
    if (ExtendListener* panels = ExtendListener::Instance()) panels->Close();
    AudioManager* audio = AudioManager::Instance();
    switch (iType) {
        case InputTypes::delete_:
            if (audio != nullptr) audio->SFXdeletePearls();
            if (selectedInputType == InputTypes::delete_) {
                selectedInputType = InputTypes::draw;
                ShowDeleteSprite(disabledDeleteBtnImg);
                ShowSelection(curMaterial);
            } else {
                selectedInputType = InputTypes::delete_;
                ShowDeleteSprite(enabledDeleteBtnImg);
                HideSelections();
            }
            break;
        case InputTypes::deleteAll:
            if (audio != nullptr) audio->SFXdelete();
            selectedInputType = InputTypes::deleteAll;
            DeleteAll();
            ShowDeleteSprite(disabledDeleteBtnImg);
            break;
        case InputTypes::draw:
            selectedInputType = InputTypes::draw;
            ShowDeleteSprite(disabledDeleteBtnImg);
            ShowSelection(curMaterial);
            break;
    }
}

void PearlInteraction::DeleteAll() {
    // The last bead first, so each leaves from the end of the placed beads and undoing puts
    // them back in their order.
    while (curPearl > 0) TakeBead(curPearl - 1, false);
    history_.EndStep();
    for (const Ref<GameObject>& bead : pearlPool) {
        if (bead) ReturnToPool(bead->transform());
    }
    for (auto& [peg, occupied] : pegPoints) occupied = false;
    // A bead being dragged went back with the others; dropping it later would count a bead
    // that is not next in the pool.
    if (dragNew) {
        assignment = nullptr;
        dragNew = false;
    }
    CloseDeleteConfirmation();
}

void PearlInteraction::CloseDeleteConfirmation() {
    if (ExtendListener* panels = ExtendListener::Instance()) panels->Close();
    Invoke(kDeleteAllSeconds, [this] { SetInputType(InputTypes::draw); });
}

void PearlInteraction::HideAllInput() {
    for (const Ref<Image>& button : inputButtons) {
        if (button) button->gameObject().SetActive(false);
    }
    for (const Ref<GameObject>& object : {doneBtn, sendBtn, materialDrawer}) {
        if (object) object->SetActive(false);
    }
}

void PearlInteraction::ShowDeleteSprite(const std::shared_ptr<Sprite>& sprite) {
    if (!deleteBtnImg) return;
    deleteBtnImg->SetSprite(sprite);
    deleteBtnImg->SetNativeSize();
}

void PearlInteraction::ShowSelection(std::int32_t colorNum) {
    if (colorNum < 0 || colorNum >= static_cast<std::int32_t>(pearlColorButtons.size())) return;
    if (const Ref<GameObject>& selection = pearlColorButtons[static_cast<std::size_t>(colorNum)]) {
        selection->SetActive(true);
    }
}

void PearlInteraction::HideSelections() {
    for (const Ref<GameObject>& selection : pearlColorButtons) {
        if (selection) selection->SetActive(false);
    }
}

// Positions that are no free peg, beads beyond the pool, colours outside the palette and the
// entries of the longer list are left out with one log line: the rest of the board comes back, and every placed bead keeps
// sitting on its own peg.
Routine PearlInteraction::AutoPopulate(std::vector<Vec2> pos, std::vector<std::int32_t> color) {
    auto waiting = [this] { return !poolReady_; };
    if (waiting()) {
        While pool(waiting);
        co_await pool;
    }
    // Lists of different lengths describe their common beads; the rest count as left out.
    const std::size_t count = std::min(pos.size(), color.size());
    std::size_t skipped = std::max(pos.size(), color.size()) - count;
    for (std::size_t j = 0; j < count; ++j) {
        const auto peg = pegPoints.find(pos[j]);
        const bool validColor = color[j] >= 0 && color[j] < static_cast<std::int32_t>(pearlColors.size());
        if (peg == pegPoints.end() || peg->second || !validColor ||
            curPearl >= static_cast<std::int32_t>(pearlPool.size())) {
            ++skipped;
            continue;
        }
        GameObject* bead = pearlPool[static_cast<std::size_t>(curPearl)].Get();
        if (bead == nullptr) {
            ++skipped;
            continue;
        }
        // The child chose none of these colours: restoring selects them without a sound.
        SelectColor(color[j], true);
        bead->SetActive(true);
        bead->transform().SetLocalPosition(Vec3(pos[j], 0.0f));
        peg->second = true;
        SetColorForBead(*bead);
        ++curPearl;
    }
    if (skipped > 0) {
        Log::Warning("A saved board had " + std::to_string(skipped) +
                     " beads that are not on a free peg of this board or not in its palette; they are left out.");
    }
}

std::vector<Ref<GameObject>> PearlInteraction::GetPearlObjects() const {
    return std::vector<Ref<GameObject>>(pearlPool.begin(), pearlPool.begin() + curPearl);
}

std::vector<Ref<MeshFilter>> PearlInteraction::GetPearlMeshFilters(bool melt) {
    std::vector<Ref<MeshFilter>> filters;
    filters.reserve(static_cast<std::size_t>(curPearl));
    for (std::int32_t i = 0; i < curPearl; ++i) {
        GameObject* bead = pearlPool[static_cast<std::size_t>(i)].Get();
        MeshFilter* filter = bead != nullptr ? PearlBody(*bead) : nullptr;
        if (filter != nullptr) {
            const Color32 color = PearlBodyColour(*filter);
            filter->SetSharedMesh(melt ? meltedPearl : regularPearl);
            filter->mesh()->SetColor(color);
        }
        filters.emplace_back(filter);
    }
    return filters;
}

void PearlInteraction::SetUIAssignment(std::int32_t /*fingerID*/, Vec2 pos) {
    EventSystem::current().RaycastAll(pos, uiHits_);
    if (uiHits_.empty() || uiHits_.front().gameObject == nullptr) return;
    // A touch on any part of a control counts as on the control: its images may lie over it.
    const GameObject& topmost = *uiHits_.front().gameObject;
    MaterialButton* colourButton = topmost.GetComponentInParent<MaterialButton>();
    if (colourButton != nullptr && curPearl < static_cast<std::int32_t>(pearlPool.size())) {
        assignment = pearlPool[static_cast<std::size_t>(curPearl)];
        dragNew = true;
        SetColor(colourButton->GetColorID());
        if (assignment) {
            assignment->SetActive(true);
            SetColorForBead(*assignment);
        }
    }
    if (DrawerBtn* drawer = topmost.GetComponentInParent<DrawerBtn>()) {
        drawerAssignment = drawer;
        drawer->SetOrigin(pos.x);
    }
}

void PearlInteraction::SetIroningAssignment(std::int32_t fingerID, Vec2 pos) {
    Camera* camera = Camera::main();
    if (camera == nullptr) return;
    ray = camera->ScreenPointToRay(pos);
    if (ironFingerId != -1) return;
    if (!Physics::Raycast(ray, kIronRayLength, ironMask, hit)) return;
    ironFingerId = fingerID;
    ironMoved_ = false;
    const Vec3 w = camera->ScreenToWorldPoint({pos.x, pos.y, kIronDepth});
    assignment = &hit.transform()->gameObject();
    // The iron stays under the finger from the grab on, even when it was still coming in.
    Tweens().Kill(&assignment->transform());
    const Vec3& at = assignment->transform().localPosition();
    ironingOffset = {at.x - w.x, at.y - w.y};
}

// In ironing mode the slot holds the iron; the drawer moves in either mode.
void PearlInteraction::MoveAssignment(std::int32_t fingerID, Vec2 pos) {
    if (!ironingMode && dragNew && assignment) {
        const Vec3 world = BoardPlanePoint(pos);
        assignment->transform().SetPosition({world.x - offset.x, world.y - offset.y, kDropHeight});
    }
    if (ironingMode && fingerID != -1 && fingerID == ironFingerId && assignment) MoveIron(pos);
    if (drawerAssignment) drawerAssignment->MoveDrawer(pos.x);
}

void PearlInteraction::MoveIron(Vec2 pos) {
    Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const Vec3 w = camera->ScreenToWorldPoint({pos.x, pos.y, kIronDepth});
    if (ironCombine) ironCombine->IroningBegan();
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXstartIroning();
    ironMoved_ = true;
    Transform& held = assignment->transform();
    held.SetLocalPosition({w.x + ironingOffset.x, w.y + ironingOffset.y, kIronHeight});
    const std::optional<float> turn = IronTilt(Vec2(held.localPosition()));
    if (!turn) return;
    const float maxDegrees = kIronTurnDegreesPerSecond * gameObject().world().deltaTime();
    held.SetLocalRotation(RotateTowards(held.localRotation(), Euler(0.0f, 0.0f, *turn), maxDegrees));
}

std::optional<float> PearlInteraction::IronTilt(Vec2 ironPosition) {
    const float x = ironPosition.x;
    const float y = ironPosition.y;
    const bool left = x < -3.05f;
    const bool right = x > -2.95f;
    const bool top = y > -3.95f;
    const bool bottom = y < -4.05f;
    if (left && top) return -30.0f;
    if (right && top) return -45.0f;
    if (left && bottom) return 20.0f;
    if (right && bottom) return 0.0f;
    return std::nullopt;  // in a band between the quarters: the iron keeps its angle
}

void PearlInteraction::EndAssignment(std::int32_t fingerID, Vec2 pos) {
    if (ironingMode) {
        if (!ready() || ironFingerId == -1 || fingerID != ironFingerId) return;
        Log::Info("ironing ended");
        if (ironCombine) ironCombine->IroningStopped();
        inputGate.Take(InputOffReason::ironing);
        ironFingerId = -1;
        return;
    }
    if (!ready() || !dragNew || !assignment) return;
    GameObject& dragged = *assignment;
    Transform& bead = dragged.transform();
    outOfBounds = false;
    const Vec3 world = BoardPlanePoint(pos) - offset;
    const Vec2 peg = FindClosestPeg(BoardPosition(world), pos);
    const auto found = pegPoints.find(peg);
    assignment = nullptr;
    if (outOfBounds || found == pegPoints.end() || found->second) {
        if (FXManager* effects = FXManager::Instance()) effects->DoPuffFX(bead.position());
        ReturnToPool(bead);
        return;
    }
    // The dragged bead is the free one at curPearl, coloured when it was picked up.
    PutBead(peg, PearlBodyColour(dragged), curPearl, false, true);
}

void PearlInteraction::EndDrawerAssignment(bool wasDragged) {
    if (!wasDragged && drawerAssignment) drawerAssignment->ToggleDrawer();
    drawerAssignment = nullptr;
}

// A second finger empties the slot; a bead it held was drawn out of the palette by then and
// would stay where it was last drawn, so it goes back to the pool with a puff.
void PearlInteraction::ClearAssignment() {
    if (assignment && dragNew && isDragging) {
        Transform& bead = assignment->transform();
        if (FXManager* effects = FXManager::Instance()) effects->DoPuffFX(bead.position());
        ReturnToPool(bead);
    }
    assignment = nullptr;
}

Vec3 PearlInteraction::BoardPlanePoint(Vec2 screenPos) const {
    Camera* camera = Camera::main();
    if (camera == nullptr) return Vec3(0.0f);
    const float depth = -camera->transform().localPosition().z;
    return camera->ScreenToWorldPoint({screenPos.x, screenPos.y, depth});
}

// The board frame is the world turned half a turn about the viewing axis: negating undoes the
// turn, so a panned board, whose points may have positive world coordinates, still maps right.
Vec2 PearlInteraction::BoardPosition(const Vec3& world) { return {-world.x, -world.y}; }

float PearlInteraction::PaletteBand() {
    return PublicStaticVars::hasNotch ? PublicStaticVars::builderNotchOffset + kPaletteBand : kPaletteBand;
}

float PearlInteraction::CanvasUnitsFromRightEdge(Vec2 screenPos) const {
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return (static_cast<float>(Screen::width()) - screenPos.x) / scale;
}

Vec3 PearlInteraction::PanDisplacement() const { return rootObj ? rootObj->position() - origRootOffset : Vec3(0.0f); }

}  // namespace kivo
