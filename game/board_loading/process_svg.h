#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/streaming_asset_reader.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/math/types.h"
#include "game/builder/peg_layout.h"

namespace kivo {

class IronCombine;
class ManageColours;
class NavigationControl;
class PatternCreator;
class PearlInteraction;

// Builds the builder's board when the scene opens: the pattern text (for a pattern), the
// pegboard's SVG peg layout, one peg and one peg collider per peg, and the back plate; hands
// the pegs to bead placement, the palette and the pattern preview; then drops the board into
// view and switches bead input on. On the builder's controller object, beside IronCombine.
class ProcessSVG : public Behaviour {
public:
    static constexpr const char* kPatternFolder = "Patterns/";
    static constexpr const char* kSvgFolder = "SVG/";
    static constexpr const char* kBackPlateFolder = "Pegboards/";

    // SVG user units to board units.
    float scaleFactor = 1.0f;
    // Parent of the pegs, the peg colliders and, once placed, the back plate.
    Ref<Transform> pegBoard;
    // A visible peg, with the children "Stud" and "QuadShadow".
    Template pegPrefab;
    // A peg's touch target: its child carries a collider on the peg layer.
    Template pegColliderPrefab;
    Ref<IronCombine> ironCombine;

    // The running read of the SVG file.
    std::shared_ptr<const FileRead> www;
    // The SVG file, relative to the streaming-assets folder as the reader takes it.
    std::string dataPath;
    // The pegs of the SVG document, once it has been read.
    std::optional<PegLayout> xmlDoc;
    bool xmlReady = false;
    // The sections of the pattern text: board file, used colours, beads.
    std::vector<std::string> patternConfigContents;
    Ref<GameObject> backPlate;
    bool backPlateReady = false;
    bool pegsReady = false;

    void ReceivedPattern(const AssetResult<TextAsset>& handle);
    void InitSVG(const std::string& dataFileName);
    Routine AndroidXML();
    void SetupXML();
    void CreatePeg(Vec2 position);
    void PrepareValidationErrors(std::int32_t count);
    void LoadBackPlate(const std::string& plateName);
    void ReceivedBackplate(const InstanceResult& handle);
    Routine DoEntryAnimation();

    // The board could not be built; the builder is being left.
    bool loadFailed() const { return loadFailed_; }

protected:
    // The start sequence: at creation, so the loading screen waits for the board from the start.
    void Awake() override;
    // A builder left before its board was built does not hold the next scene's loading screen.
    void OnDestroy() override;

private:
    bool TakeSceneParts();
    void FailLoading(const std::string& error);
    Routine LeaveBuilder();

    // What the board is handed to, taken once at Awake: without any of them no board is built.
    Ref<PearlInteraction> beads_;
    Ref<PatternCreator> preview_;
    Ref<ManageColours> palette_;
    Ref<NavigationControl> navigation_;
    bool loadFailed_ = false;
};

}  // namespace kivo
