#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/io/date_time.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "game/builder/manage_colours.h"
#include "game/frame/singleton.h"
#include "game/progress/ordered_string_map.h"

namespace kivo {

class Canvas;
class SendMail;

// The pattern of the builder's board and its preview: pattern pegs tinted in their bead's
// colour, an outline of the pattern's shape over the board with each bead's place in its colour, and every peg merged into one
// mesh (their shadows into another). In the creator mode it also exports the board as a new
// pattern: the pattern text and an image with the light on and one with it off, in the data
// folder's "Patterns" folder, then mailed by the SendMail beside it.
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

    // The board file of the pattern opened, set by board loading; empty on a free board.
    std::string patternPegBoard;
    // The exported beads' distinct colours in order of first use.
    std::vector<Color32> usedColors;
    // The exported beads and their mesh holders, index for index.
    std::vector<Ref<GameObject>> pearlObjs;
    std::vector<Ref<MeshFilter>> pearlFilters;
    std::string patternsFolder = "/Patterns/";
    std::string imgExtension = ".png";
    std::string configExtension = ".txt";
    // The data folder, without patternsFolder.
    std::string patternSavePath;
    // The export folder: patternSavePath + patternsFolder.
    std::string dirInfo;
    // The main camera's local position before the export.
    Vec3 oldCamPos{0.0f};
    Ref<SendMail> sendMail;
    // Hidden while the images are taken, as are the pegboard and the background camera.
    Ref<Canvas> canvas;
    Ref<GameObject> pegBoard;
    Ref<Camera> backgroundCamera;
    // The beads' parent, turned for the images.
    Ref<Transform> pearlsParent;

    // Collects the placed beads and starts the export; nothing on an empty board, nothing while
    // an export is running.
    void CreatePattern();
    Routine ScreenshotRoutine();
    // The full path of one exported file: the board's name, the infix, the export's date and
    // time and the extension.
    std::string GetFileNameForPatternComponent(const std::string& infix, const std::string& extension,
                                               const DateTime& moment) const;
    // Writes the whole screen as drawn this frame as an RGBA PNG file.
    Routine TakeAndSaveScreenShot(std::string fullPathWithFileName);
    // Writes the pattern text of the exported beads.
    Routine SavePatternConfiguration(std::string fullPathWithFileName);
    // Puts the board, the beads, the cameras and the input back as the designer left them.
    void ReturnToWorkingCondition();

    // Tints the pattern's pegs (not in grayscale mode), then CreateOutline.
    void ApplyPattern(bool grayscale);
    // Renders the outline of the pattern pegs, then CombinePegs.
    void CreateOutline();
    // Merges the pegs' studs and shadows and destroys the peg objects.
    void CombinePegs();
    // Compares the placed beads (usedPearls index for index with them) with patternDict and marks
    // every wrong, stray and missing bead once; true when the board matches exactly.
    bool ValidateResult(const std::vector<Ref<MeshFilter>>& usedPearls);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Marks a position unless this run has marked it already.
    void MarkError(const Vec3& location, const Vec3& marker);
    // Waits until a written file exists; a write that failed is reported and not waited for.
    Routine AwaitWritten(std::string path, Status written);
    // The board file shown: the free board of the shared context, or the opened pattern's.
    const std::string& ExportedPegBoard() const;
    // Keeps the designer's touches off the board and the buttons while an export runs.
    void LockInput(bool locked);

    // A coloured pattern shows each bead's place on the outline in the bead's colour.
    bool tintsPlaces_ = false;
    bool exporting_ = false;
    // The export holds bead input off.
    bool holdsInput_ = false;
};

}  // namespace kivo
