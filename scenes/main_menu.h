#pragma once

#include "engine/core/scene.h"
#include "engine/math/types.h"

namespace kivo {

inline constexpr const char* kMainMenuScene = "MainMenu";

// The layers the menu's taps and drags cast against.
inline constexpr int kMenuBoardLayer = 20;
inline constexpr int kMenuPieceLayer = 21;
inline constexpr int kMenuIslandLayer = 22;
inline constexpr int kMenuIslandsDragLayer = 23;

// How much larger than on the builder's board the gallery shows a piece: the gallery's places
// are a tenth of their parent's size.
inline constexpr float kGalleryPieceScale = 12.0f;

// The main menu: the floating world seen by an animated camera (nine islands on an arc, the
// rainbow ring with the twelve free pegboards, light rays, the gallery planet with its rainbow
// and the ten places of the finished pieces, summer and winter scenery, snow), the menu and
// gallery lights, and the canvas with the gallery, paging and mute buttons and the inspection
// panel.
void BuildMainMenuScene(Scene& scene);

}  // namespace kivo
