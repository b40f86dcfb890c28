#pragma once

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace kivo {

class PatternCreator;

// The builder's pattern creator: the mail component beside PatternCreator, set from the run's
// creator settings, the save button "PatternSaveButton" next to the back button (hidden
// unless the creator mode is on), and the confirmation and error dialogs in the middle of the
// screen with their close buttons "ConfirmationCloseButton" and "ErrorCloseButton", all under
// controls (the canvas's safe area).
void AddPatternExport(Scene& scene, PatternCreator& creator, Canvas& canvas, Transform& controls, Transform& pegBoard,
                      Transform& pearlsParent, Camera& backgroundCamera);

}  // namespace kivo
