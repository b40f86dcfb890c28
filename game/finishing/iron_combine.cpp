/*
 * Runs the ironing of a finished board, from the button press to the change of scene. A press
 * brings the board home and checks it, then enters or leaves ironing mode; the first drag and its
 * end arrive through IroningBegan and IroningStopped, after which paper and iron go home and
 * Finish either returns to the island or writes the board as a piece. state_ follows these phases,
 * while isIroning decides what a press does. The steps are chained by coroutines and tween
 * callbacks, so killing a paper move also cancels the step waiting for it.
 */
#include "game/finishing/iron_combine.h"

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/log.h"
#include "engine/device/busy_indicator.h"
#include "engine/math/rotation.h"
#include "engine/render/material.h"
#include "engine/store/preferences.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/audio/audio_manager.h"
#include "game/audio/fx_manager.h"
#include "game/builder/board_frame.h"
#include "game/builder/extend_listener.h"
#include "game/builder/navigation_control.h"
#include "game/builder/pearl_interaction.h"
#include "game/builder/pearl_templates.h"
#include "game/builder/persistent_builder.h"
#include "game/finishing/pattern_creator.h"
#include "game/finishing/piece_commit.h"
#include "game/finishing/piece_kept_cue.h"
#include "game/finishing/piece_file.h"
#include "game/frame/public_static_vars.h"
#include "game/light/pearl_light_behaviour.h"
#include "game/scene_flow/scene_loader.h"
#include "game/scene_flow/ui_navigation.h"

namespace kivo {
namespace {

// The one pattern whose grayscale board from an island lies turned over.
constexpr std::string_view kTurnedGrayscalePattern = "delfin_09_16_2015_13_08_28";

// Where paper and iron come to rest over the board: the paper on its centre.
constexpr Vec3 kPaperOverBoard = kBoardCentre;
constexpr Vec3 kIronOverBoard{-2.5f, -3.96f, PearlInteraction::kIronHeight};
constexpr float kPaperSeconds = 1.0f;
constexpr float kIronSeconds = 1.25f;
// The second of the two moves waits this long after the first starts.
constexpr float kFollowDelay = 0.5f;
constexpr float kRecentreSeconds = 1.0f;
// A root closer than this (squared) to the origin counts as home.
constexpr float kHomeDistanceSquared = 1e-10f;
constexpr float kShakeDistance = 0.015f;
constexpr float kShakeSeconds = 0.15f;
constexpr int kShakeLoops = 4;
constexpr float kErrorsSeconds = 2.5f;
// The iron button's holder slides this far left, in canvas units, at the first drag.
constexpr float kButtonAway = -240.0f;
constexpr float kStarInFront = 0.1f;
constexpr float kMeltSeconds = 1.0f;

// Empty references are skipped, since a bead in the list may be gone by now.
void ReparentAll(const std::vector<Ref<GameObject>>& beads, Transform* parent) {
    for (const Ref<GameObject>& bead : beads) {
        if (bead) bead->transform().SetParent(parent, true);
    }
}

void ShowButtonSprite(const Ref<Image>& image, const std::shared_ptr<Sprite>& sprite) {
    if (image) image->SetOverrideSprite(sprite);
}

void ShowBuilderButtons(bool visible) {
    if (NavigationControl* navigation = NavigationControl::Instance()) navigation->SetUIVisible(visible);
}

void PlayPaperSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXpaper();
}

}  // namespace

void IronCombine::Start() {
    pearlSavePath = PearlSavePath();
    OpenPieceFolder(pearlSavePath);
    SetActiveIfAlive(ironingOverlay, false);
    // SendHome returns paper and iron to these places, so they have to be noted before the first
    // move.
    if (ironingPaper) cachedPaperPos = ironingPaper->transform().localPosition();
    if (iron) cachedIronPos = iron->transform().localPosition();
}

// A second press while the board is still on its way home would check it a second time when it
// arrives and leave ironing mode at once: it is ignored.
void IronCombine::IronPearls() {
    if (recentring_) return;
    StartCoroutine(IronPearlsCoroutine());
}

Routine IronCombine::IronPearlsCoroutine() {
    if (ExtendListener* panels = ExtendListener::Instance()) panels->Close();
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXback();
    // Set before the wait and cleared right after it: IronPearls drops presses only while the
    // board is travelling.
    recentring_ = true;
    Routine recentring = Recentre();
    co_await recentring;
    recentring_ = false;

    PearlInteraction* pearls = PearlInteraction::Instance();
    if (pearls == nullptr || pearls->GetCurPearls() <= 0) co_return;
    // Fetched anew at each press, because Validation compares exactly this list with the pattern.
    pearlMeshFilters = pearls->GetPearlMeshFilters(false);
    if (Validation()) {
        // The button is a toggle, and the board is checked on the way out as well as on the way
        // in.
        if (isIroning) {
            DisableIroning();
        } else {
            EnableIroning();
        }
        co_return;
    }
    Log::Info("DID NOT VALIDATE");
    ShakeBoard();
    if (FXManager* effects = FXManager::Instance()) effects->RemoveErrors(kErrorsSeconds);
}

Routine IronCombine::Recentre() {
    // Compares squared lengths, which spares a root: 1e-10 squared stands for a distance of
    // 0.00001.
    const bool rootAway = pearlRoot && glm::dot(pearlRoot->position(), pearlRoot->position()) >= kHomeDistanceSquared;
    const bool zoomed = zoomSlider && zoomSlider->value() != 0.0f;
    // A board already at home gets no empty one-second wait; the caller goes straight on to the
    // check.
    if (!rootAway && !zoomed) co_return;
    TweenManager& tweens = Tweens();
    Sequence group = tweens.CreateSequence();
    if (rootAway) {
        group.Insert(0.0f, tweens.Move(*pearlRoot, Vec3(0.0f), kRecentreSeconds).SetEase(Ease::InOutCubic));
    }
    // Inserted at time 0 like the root's move, so both run side by side and the wait is one
    // second, not two.
    if (zoomed) {
        Slider* slider = zoomSlider.Get();
        auto value = [slider] { return slider->value(); };
        auto setValue = [slider](float v) { slider->SetValue(v); };
        group.Insert(0.0f, tweens.To<float>(slider, value, setValue, 0.0f, kRecentreSeconds).SetEase(Ease::InOutCubic));
    }
    co_await group;
}

// Swings around local zero and ends there instead of at a remembered position. That fits because
// IronPearlsCoroutine calls it only after Recentre has brought the root home.
void IronCombine::ShakeBoard() {
    if (!pearlRoot) return;
    TweenManager& tweens = Tweens();
    Transform& root = *pearlRoot;
    tweens.CreateSequence()
        .Append(tweens.LocalMove(root, {kShakeDistance, 0.0f, 0.0f}, kShakeSeconds).SetEase(Ease::InOutCubic))
        .Append(tweens.LocalMove(root, {-kShakeDistance, 0.0f, 0.0f}, kShakeSeconds)
                    .SetEase(Ease::InOutCubic)
                    .SetLoops(kShakeLoops, LoopType::PingPong))
        .Append(tweens.LocalMove(root, Vec3(0.0f), kShakeSeconds).SetEase(Ease::InOutCubic));
}

void IronCombine::EnableIroning() {
    if (PearlInteraction* pearls = PearlInteraction::Instance()) {
        pearls->ironingMode = true;
        pearls->EndHistory();
    }
    ShowButtonSprite(ironBtnImg, enabledIronBtnImg);
    SetActiveIfAlive(ironingOverlay, true);
    isIroning = true;
    state_ = IroningState::IroningMode;
    ShowBuilderButtons(false);
    PlayPaperSound();

    // Earlier moves must go first, or they would pull against the new ones and their callbacks
    // could still fire.
    StopPaperAndIron();
    TweenManager& tweens = Tweens();
    if (iron) iron->transform().SetLocalRotation(kIdentityRotation);
    if (ironingPaper) {
        Ref<GameObject> outline = outlineObj;
        tweens.LocalMove(ironingPaper->transform(), kPaperOverBoard, kPaperSeconds)
            .SetEase(Ease::InOutCubic)
            .OnComplete([outline] { SetActiveIfAlive(outline, false); });
    }
    // The paper lands after 1 second; the iron starts at 0.5 and arrives at 1.75, so it comes down
    // on paper already in place.
    if (iron) {
        tweens.LocalMove(iron->transform(), kIronOverBoard, kIronSeconds)
            .SetDelay(kFollowDelay)
            .SetEase(Ease::InOutCubic);
    }
}

// Only the paper's arrival ends the mode: until then isIroning stays true, so another press comes
// back here and restarts the way home instead of entering ironing again.
void IronCombine::DisableIroning() {
    if (PearlInteraction* pearls = PearlInteraction::Instance()) pearls->ironingMode = false;
    ShowButtonSprite(ironBtnImg, disabledIronBtnImg);
    SetActiveIfAlive(outlineObj, true);
    PlayPaperSound();
    state_ = IroningState::Leaving;

    // The component may be gone when the paper arrives, so the callback holds a checked reference
    // and not a bare this.
    Ref<IronCombine> self(this);
    SendHome([self] {
        if (!self) return;
        SetActiveIfAlive(self->ironingOverlay, false);
        self->isIroning = false;
        self->state_ = IroningState::Building;
        ShowBuilderButtons(true);
    });
}

// Sends the iron off first and the paper after it: the iron is home at 1.25 seconds, the paper at
// 0.5 + 1 = 1.5, so whenPaperHome runs when both have arrived.
void IronCombine::SendHome(std::function<void()> whenPaperHome) {
    StopPaperAndIron();
    TweenManager& tweens = Tweens();
    if (iron) tweens.LocalMove(iron->transform(), cachedIronPos, kIronSeconds).SetEase(Ease::InOutCubic);
    // Without a paper there is no move to wait for, yet the callback must still run:
    // IroningComplete relies on it to reach Finish.
    if (!ironingPaper) {
        whenPaperHome();
        return;
    }
    tweens.LocalMove(ironingPaper->transform(), cachedPaperPos, kPaperSeconds)
        .SetDelay(kFollowDelay)
        .SetEase(Ease::InOutCubic)
        .OnComplete(std::move(whenPaperHome));
}

// A move still under way is dropped with its callback: leaving before the paper has landed must
// not hide the outline afterwards.
void IronCombine::StopPaperAndIron() {
    TweenManager& tweens = Tweens();
    if (ironingPaper) tweens.Kill(ironingPaper.Get());
    if (iron) tweens.Kill(iron.Get());
}

void IronCombine::IroningBegan() {
    // The button's move is relative, so a second run would push the holder another 240 units, to
    // -480. The flag lets only the first drag through.
    if (ironingBtnRemoved) return;
    ironingBtnRemoved = true;
    state_ = IroningState::Ironing;
    Transform* holder = ironingBtn ? ironingBtn->transform().parent() : nullptr;
    if (holder == nullptr) return;
    Tweens().LocalMove(*holder, {kButtonAway, 0.0f, 0.0f}, kIronSeconds).SetRelative().SetEase(Ease::InOutCubic);
}

void IronCombine::IroningStopped() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SFXstopIroning();
    StartCoroutine(IroningComplete());
}

// Closes the input, lets the beads melt for a second and sends paper and iron home. With a paper,
// Finish runs about 1 + 1.5 = 2.5 seconds after the drag ended.
Routine IronCombine::IroningComplete() {
    state_ = IroningState::Completing;
    PearlInteraction* pearls = PearlInteraction::Instance();
    // Held to the end: the scene changes once the piece is finished.
    if (pearls != nullptr) pearls->inputGate.Take(InputOffReason::ironing);
    if (ironingBtn) ironingBtn->interactable = false;
    if (pearls != nullptr) pearlMeshFilters = pearls->GetPearlMeshFilters(true);
    if (FXManager* effects = FXManager::Instance(); effects != nullptr && iron) {
        effects->PickupStarFX(iron->transform().position() - Vec3(0.0f, 0.0f, kStarInFront));
    }
    Seconds melting(kMeltSeconds);
    co_await melting;

    Ref<IronCombine> self(this);
    SendHome([self] {
        if (self) self->Finish();
    });
}

void IronCombine::Finish() {
    state_ = IroningState::Finished;
    SetActiveIfAlive(ironingOverlay, false);
    // Set before the branch, so both ways out of the builder carry it.
    PublicStaticVars::returningFromBuilder = true;
    // The same condition as in Validation: a board that passes unchecked becomes a piece, while
    // one checked against its pattern counts as a completion for the island.
    if (PublicStaticVars::patternFile.empty() || PublicStaticVars::doGrayScalePattern) {
        FinishPiece();
        return;
    }
    // Not saved on its own: the island's save of the completion writes both at once, so a kill
    // in between leaves the board and no completion, never neither.
    Preferences::Instance().DeleteKey("Pattern_" + PublicStaticVars::patternFile);
    if (UINavigation* navigation = UINavigation::Instance()) navigation->GoToIsland(PublicStaticVars::island);
}

void IronCombine::FinishPiece() {
    BusyIndicator::Start();
    // The scene changes whether or not this succeeds; written only decides between the warning and
    // the cue below.
    const bool written = SimpleSerialization();
    Log::Info("Done");
    BusyIndicator::Stop();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->AmbienceStop();
        audio->AmbiencePersonligSamling();
    }
    if (const std::string key = PersistentBuilder::SnapshotKey(); !written && !key.empty()) {
        Log::Warning("The piece could not be written; its beads are kept on the board \"" + key + "\" instead.");
    }
    if (PieceKeptCue* cue = PieceKeptCue::Instance(); written && cue != nullptr) cue->ShowOnceKept();
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadLevel("MainMenu");
}

bool IronCombine::Validation() {
    // A free board and a grayscale pattern have no colours to match, so they pass without asking
    // PatternCreator, and patternValidation keeps its last value.
    if (PublicStaticVars::patternFile.empty() || PublicStaticVars::doGrayScalePattern) return true;
    PatternCreator* pattern = PatternCreator::Instance();
    // Without the pattern there is nothing the board could match.
    patternValidation = pattern != nullptr && pattern->ValidateResult(pearlMeshFilters);
    return patternValidation;
}

bool IronCombine::HaveFlurouscentBeadsOnPegBoard() const {
    const PearlInteraction* pearls = PearlInteraction::Instance();
    if (pearls == nullptr) return false;
    // One fluorescent bead is enough, and the search stops there. The answer decides whether
    // SimpleSerialization adds the combined data.
    for (const Ref<GameObject>& bead : pearls->GetPearlObjects()) {
        const PearlLightBehaviour* light = bead ? bead->GetComponentInChildren<PearlLightBehaviour>(true) : nullptr;
        if (light != nullptr && light->IsFluorescent()) return true;
    }
    return false;
}

// Collects the beads' positions and colours and writes them as a piece; true when a file name came
// back. The order matters: snapshot first, then turn the board, read the beads, turn it back and
// write.
bool IronCombine::SimpleSerialization() {
    // The lists below are appended to, so leftovers of an earlier run would be written again.
    simpleData = SimpleData{};
    PearlInteraction* pearls = PearlInteraction::Instance();
    const std::vector<Ref<GameObject>> beads = pearls != nullptr ? pearls->GetPearlObjects() : std::vector<Ref<GameObject>>{};
    // Taken before the board turns: the snapshot holds the positions the builder shows.
    const std::string snapshot = PersistentBuilder::PrepareData(beads);
    Transform* plate = boardObj ? &boardObj->transform() : nullptr;
    Transform* beadParent = pearls != nullptr ? pearls->pearlParent.Get() : nullptr;

    const float zAngle = plate != nullptr ? WrapDegrees(plate->localEulerAngles().z) : 0.0f;
    // A plate turned by 90 degrees about z is not flat and is normally read as it lies; only
    // kTurnedGrayscalePattern, opened from an island, is turned in that case too.
    const bool flat = zAngle < 1.0f;
    ironRotation = plate != nullptr && beadParent != nullptr &&
                   (flat || (PublicStaticVars::patternFile == kTurnedGrayscalePattern &&
                             PublicStaticVars::grayScalePatternFromIsland != nullptr));
    Quat remembered = kIdentityRotation;
    if (ironRotation) {
        // The beads turn with the plate; their positions under the bead parent are then the
        // turned board's.
        ReparentAll(beads, plate);
        // Noted before the next line overwrites it; a plate that is not flat gets it back at the
        // end.
        remembered = plate->localRotation();
        plate->SetLocalRotation(flat ? Euler(0.0f, 180.0f, 90.0f) : Euler(180.0f, 0.0f, 180.0f));
        ReparentAll(beads, beadParent);
    }

    for (const Ref<GameObject>& bead : beads) {
        // Skipped for both lists at once, so that element i of pos and of colors keep describing
        // the same bead.
        if (!bead) continue;
        simpleData.pos.emplace_back().Fill(bead->transform().localPosition());
        simpleData.colors.emplace_back().Fill(PearlBodyColour(*bead));
    }
    // One fluorescent bead brings all beads in here, grouped by the name of their dark material,
    // in addition to the plain lists. A bead without a dark material goes under the empty name.
    if (HaveFlurouscentBeadsOnPegBoard()) {
        FluorescentCombinedData combined;
        for (const Ref<GameObject>& bead : beads) {
            if (!bead) continue;
            const PearlLightBehaviour* light = bead->GetComponentInChildren<PearlLightBehaviour>(true);
            bool highQuality = false;
            const std::shared_ptr<Material> dark = light != nullptr ? light->GetDarkMaterial(highQuality) : nullptr;
            SerializableVector3Color32 entry;
            // Read while the board is still turned, so these positions agree with those in
            // simpleData.pos.
            entry.serializableVector3.Fill(bead->transform().localPosition());
            entry.serializableColor32.Fill(PearlBodyColour(*bead));
            combined.Append(dark != nullptr ? dark->name : std::string(), entry);
        }
        simpleData.fluroscentCombinedData = std::move(combined);
    }

    if (ironRotation) {
        // The beads hang under the plate again before it turns, so they turn back with it. A flat
        // plate gets a fixed rotation, not the remembered one.
        ReparentAll(beads, plate);
        plate->SetLocalRotation(flat ? Euler(0.0f, 180.0f, 0.0f) : remembered);
    }
    if (pearls != nullptr) {
        simpleData.offsetX = pearls->plateOffset.x;
        simpleData.offsetY = pearls->plateOffset.y;
    }

    // Start normally fills the path; an empty one gets a second try here before the piece is
    // written.
    if (pearlSavePath.empty()) {
        pearlSavePath = PearlSavePath();
        OpenPieceFolder(pearlSavePath);
    }
    fileName = WritePieceEndingSnapshot(pearlSavePath, simpleData, PersistentBuilder::SnapshotKey(), snapshot);
    // An empty name means that nothing was written, which FinishPiece reports.
    return !fileName.empty();
}

}  // namespace kivo
