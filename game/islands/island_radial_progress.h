#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace kivo {

class Image;
class Transform;

// An island's progress ring in the main menu: a radial image filled with the share of the
// island's counted patterns that are completed, which gains turning, breathing sunbeams when
// the island is complete. The ring object's parent is named after its island. It computes its
// progress once, just before its first frame.
//
// The scene builder sets every field but localTargetPosition (read from the container at start).
class IslandRadialProgress : public Behaviour {
public:
    // Patterns counted per pack: list indices 0, 1 and 2.
    static constexpr int kCountedPatternsPerPack = 3;

    // The ring, a radial-fill image; its fill amount is the progress.
    Ref<Image> progressRadial;
    // The empty ring behind it, hidden once the island is complete.
    Ref<Image> progressRadialBackground;
    // Shown and animated once the island is complete.
    Ref<Image> sunbeams;

    // The intro.
    // Start hidden at localOriginPosition, for the menu's intro to slide in.
    bool hideOnStart = true;
    // The moving, fading group that holds the ring; its object carries a CanvasGroup.
    Ref<Transform> radialContainer;
    // Where the intro ends: the container's local position as laid out (taken at start).
    Vec3 localTargetPosition{0.0f};
    // Where the container waits while hidden and where the intro starts.
    Vec3 localOriginPosition{0.0f};
    float delayDuration = 0.0f;
    float animationDuration = 0.5f;
    Ease moveEaseType = Ease::InOutCubic;
    Ease scaleEaseType = Ease::InOutCubic;

    // The share of the island's counted patterns that are completed; 0 for an island without
    // a progress entry. A stored pack whose list is absent or shorter than three counts what it
    // has, and such packs are named in one log line per call.
    static float CalculateProgressPercentage(std::string_view islandName);
    void UpdateProgressFromIslandName(std::string_view islandName);
    // Slides and fades the ring in, after delayDuration; not waited for.
    void HandleIntro();
    // Hides the ring at once, stopping an intro on its way.
    void ResetScaleAndPosition();

protected:
    void Start() override;

private:
    void StartSunbeams();

    Sequence intro_;
};

}  // namespace kivo
