#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "game/builder/manage_colours.h"
#include "game/frame/singleton.h"
#include "game/progress/ordered_string_map.h"

namespace kivo {

// The pattern of the builder's board and its preview: pattern pegs tinted in their bead's
// colour, an outline of the pattern's shape over the board, and every peg merged into one
// mesh (their shadows into another).
class PatternCreator : public Singleton<PatternCreator> {
public:
    // Render target of the outline camera.
    static constexpr int kOutlineTextureSize = 1024;
    static constexpr int kOutlineDepthBits = 24;
    static constexpr int kOutlineAntiAliasing = 2;

    // Every peg of the board in creation order; the entries are gone once merged.
    std::vector<Ref<GameObject>> pegObjs;
    // Position key to bead colour, in the pattern text's order.
    OrderedStringMap<Color32> patternDict;
    // The palette's gray level of each pattern colour, taken in grayscale mode.
    GrayscaleDict grayscaleDict;
    // Receives the merged peg mesh; its child combinedShadow the merged shadows.
    Ref<GameObject> combinedPegs;
    Ref<GameObject> combinedShadow;
    // The overlay that shows the rendered outline; its material is outlineMat.
    Ref<GameObject> outline;
    // One blob of the outline, placed on each pattern peg.
    Template outlinePrefab;
    // Renders the blobs into the outline texture; inactive except while rendering.
    Ref<Camera> outlineCam;
    std::shared_ptr<Material> outlineMat;
    // The positions marked by the current validation run.
    std::vector<Vec3> validationErrorLocations;

    // Tints the pattern's pegs (not in grayscale mode), then CreateOutline.
    void ApplyPattern(bool grayscale);
    // Renders the outline of the pattern pegs, then CombinePegs.
    void CreateOutline();
    // Merges the pegs' studs and shadows and destroys the peg objects.
    void CombinePegs();
    // Compares the placed beads (usedPearls index for index with them) with patternDict and marks
    // every wrong, stray and missing bead once; true when the board matches exactly.
    bool ValidateResult(const std::vector<Ref<MeshFilter>>& usedPearls);

private:
    // Marks a position unless this run has marked it already.
    void MarkError(const Vec3& location, const Vec3& marker);
};

}  // namespace kivo
