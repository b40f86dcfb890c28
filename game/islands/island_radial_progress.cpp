/*
 * Computes an island's completed share from GameState and shows it as a ring's fill, with endless
 * sunbeam tweens once the share reaches 1. Start fills the ring, records the container's laid-out
 * position as the intro's target and then, if asked, hides the container. HandleIntro and
 * ResetScaleAndPosition share one sequence, and each kills it before touching the container.
 */
#include "game/islands/island_radial_progress.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/progress/game_state.h"

namespace kivo {
namespace {

// Completed patterns among the first three of the pack; a pattern without a state counts as
// not completed.
int CountCompleted(const ContentContainerState& pack) {
    if (!pack.selectablePatternStates.has_value()) return 0;
    const std::vector<std::shared_ptr<SelectablePatternState>>& patterns = *pack.selectablePatternStates;
    // Limits the range to the list's length: a pack with two patterns counts both, and a fourth
    // pattern is ignored.
    const std::size_t counted = std::min<std::size_t>(patterns.size(), IslandRadialProgress::kCountedPatternsPerPack);
    return static_cast<int>(std::count_if(patterns.begin(), patterns.begin() + static_cast<std::ptrdiff_t>(counted),
                                          [](const auto& pattern) { return pattern != nullptr && pattern->completed; }));
}

bool HasEveryCountedState(const ContentContainerState* pack) {
    if (pack == nullptr || !pack->selectablePatternStates.has_value()) return false;
    const auto& patterns = *pack->selectablePatternStates;
    // Must come before the all_of below, which reads three entries without checking the length.
    if (patterns.size() < IslandRadialProgress::kCountedPatternsPerPack) return false;
    return std::all_of(patterns.begin(), patterns.begin() + IslandRadialProgress::kCountedPatternsPerPack,
                       [](const auto& pattern) { return pattern != nullptr; });
}

}  // namespace

float IslandRadialProgress::CalculateProgressPercentage(std::string_view islandName) {
    const std::shared_ptr<IslandState>* island = GameState::Instance().islandStates.Find(islandName);
    if (island == nullptr || *island == nullptr) return 0.0f;
    const auto& packs = (*island)->contentContainerStates;
    if (packs.Empty()) return 0.0f;
    int completed = 0;
    std::string incomplete;
    for (const auto& [packName, pack] : packs) {
        if (pack != nullptr) completed += CountCompleted(*pack);
        // A null pack adds nothing to the count but is still named in the warning.
        if (!HasEveryCountedState(pack.get())) incomplete += (incomplete.empty() ? "" : ", ") + packName;
    }
    if (!incomplete.empty()) {
        Log::Warning(std::string("The progress of ").append(islandName).append(" lacks pattern states in ") + incomplete +
                     "; the ring counts those patterns as not completed.");
    }
    // Short and null packs weigh a full three here, so they hold the share below 1. Four packs
    // with six completed patterns give 6 / 12 = 0.5. The early return for an empty collection
    // keeps the divisor above zero.
    return static_cast<float>(completed) / static_cast<float>(packs.Count() * kCountedPatternsPerPack);
}

void IslandRadialProgress::Start() {
    const Transform* island = transform().parent();
    UpdateProgressFromIslandName(island != nullptr ? island->gameObject().name() : std::string());
    if (!radialContainer) return;
    // Must be read before the reset below moves the container, or the intro would end where it
    // starts.
    localTargetPosition = radialContainer->localPosition();
    if (hideOnStart) ResetScaleAndPosition();
}

void IslandRadialProgress::UpdateProgressFromIslandName(std::string_view islandName) {
    const float progress = CalculateProgressPercentage(islandName);
    if (progressRadial) progressRadial->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
    // The exact comparison works because a complete island divides equal numbers, such as 12 / 12,
    // which gives exactly 1.
    if (progress < 1.0f) return;
    if (sunbeams) sunbeams->gameObject().SetActive(true);
    if (progressRadial) progressRadial->gameObject().SetActive(true);
    if (progressRadialBackground) progressRadialBackground->gameObject().SetActive(false);
    StartSunbeams();
}

void IslandRadialProgress::StartSunbeams() {
    if (!sunbeams) return;
    Transform& beams = sunbeams->transform();
    Tweens().LocalRotate(beams, Vec3(0.0f, 0.0f, -180.0f), 20.0f, RotateMode::Full)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    // The target is worked out once from the current x scale: beams at 2 swell to 2.2 in two
    // seconds and shrink back in the next two.
    Tweens().Scale(beams, 1.1f * beams.localScale().x, 2.0f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::PingPong);
}

void IslandRadialProgress::HandleIntro() {
    if (!radialContainer) return;
    // Two sequences running together would both move the container, so a repeated call replaces
    // the earlier intro.
    intro_.Kill();
    intro_ = Tweens().CreateSequence();
    if (delayDuration > 0.0f) intro_.AppendInterval(delayDuration);
    intro_.Append(Tweens().LocalMove(*radialContainer, localTargetPosition, animationDuration).SetEase(moveEaseType));
    if (CanvasGroup* group = radialContainer->gameObject().GetComponent<CanvasGroup>()) {
        // Joined to the move, so both start after the delay and end together. scaleEaseType shapes
        // this fade; nothing is scaled. Without a CanvasGroup the ring only slides.
        intro_.Join(TweenAlpha(*group, 1.0f, animationDuration).SetEase(scaleEaseType));
    }
}

void IslandRadialProgress::ResetScaleAndPosition() {
    if (!radialContainer) return;
    // Stopped first, since a running intro would go on moving the container away from its origin.
    intro_.Kill();
    radialContainer->SetLocalPosition(localOriginPosition);
    if (CanvasGroup* group = radialContainer->gameObject().GetComponent<CanvasGroup>()) group->alpha = 0.0f;
}

}  // namespace kivo
