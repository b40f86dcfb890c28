#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/progress/game_state.h"

namespace kivo {

class SelectPatternUIController;

// A pattern pack of an island: a button with the picture of one of its patterns, an optional
// glow behind it and an optional bead row (a ContentContainerUIProgress on its object or
// below). It owns the progress record of its patterns, keyed by its object's name on the
// current island, opens the selection screen when tapped and applies the unlocking rule
// when one of its patterns comes back finished from the builder.
//
// The island asset builder adds it and sets the fields below before creation ends; at
// creation (Awake) the pack registers its state, draws itself and binds its button. Its
// routines run on the island controller (IslandController), which must be in the scene.
class ContentContainer : public Behaviour {
public:
    // Before creation: the initial state authored in the asset (which patterns start unlocked
    // and which use the grayscale builder). After: the registered state, shared with the
    // game state; a stored state wins over the asset's.
    std::shared_ptr<ContentContainerState> state;
    // The selection screen multiplies each pattern button's scale and its sunbeams' by this.
    float selectablePatternsScaleFactor = 1.0f;
    // Degrees about the screen axis the selection screen turns each pattern button by.
    float selectablePatternsRotationOffset = 0.0f;
    Ref<Image> img;
    Ref<Button> btn;
    // Glow settings: the pack's glow picture (may be absent), the uniform scale the
    // selection screen gives each pattern's glow, and the glow strength per pattern index.
    Ref<Image> optionalGlowImage;
    float optionalGlowImageScale = 1.0f;
    std::vector<float> glowOpacity{1.0f, 1.0f, 1.0f};
    // Found at creation: the scene's selection screen.
    Ref<SelectPatternUIController> selectPatternUIController;

    Image* GetImage() const { return img.Get(); }
    Button* GetButton() const { return btn.Get(); }

    void LoadLastStateOrSetInitialState();
    // Picture, glow and beads from state.
    void UpdateUIFromCurrentState();
    void SetupButtonCallbacks();
    void ShowSelectPatternUiWithFocusOnLastPlayedPatternIndex();
    void ShowSelectPatternUi();

    std::int32_t GetCompletedPatternCount() const;
    // glowOpacity[index], or 0 outside it.
    float GetGlowOpacity(std::int32_t index) const;
    bool ContainsPatternThatUsePatternWithPath(std::string_view patternFile) const;
    // The first entry of that name, or none.
    std::shared_ptr<SelectablePatternState> GetSelectablePatternStateByPatternFile(std::string_view patternFile) const;
    // The unlocking rule for a pattern finished in the normal builder.
    void OnPatternCompleted(const std::string& patternFile);
    // Whether completing the pattern at index unlocks the next one: it exists and is locked.
    bool HasNewPatternBeenUnlocked(std::int32_t index) const;

    // The entries of state, none when it has no list.
    const std::vector<std::shared_ptr<SelectablePatternState>>* Patterns() const;
    // Logs once per pack that its stored state cannot show everything the screen asks for.
    void ReportIncompleteState(std::string_view what);

protected:
    void Awake() override;

private:
    // The entry at index, or none when the list has no such entry.
    std::shared_ptr<SelectablePatternState> PatternAt(std::int32_t index) const;
    void ShowSilhouetteOfFirstPattern();
    void ShowCompletedPattern(const SelectablePatternState& completed);
    Routine SetSpriteFromPath(Ref<Image> image, std::string spritePath);
    Routine SetGlowFromPath(Ref<ContentContainer> pack, std::string spritePath);
    void RunOnIslandController(Routine routine);

    bool reportedIncompleteState_ = false;
};

}  // namespace kivo
