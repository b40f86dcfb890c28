#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace kivo {

class Image;
class RectTransform;

struct LogoScreen {
    Image* background;
    Image* logo;
};

// The background stretched over parent and the logo "KIVO" above its middle: the start-up shows
// them from its first frame and the loading screen at the same place, so one passes into the other.
LogoScreen AddLogoScreen(Scene& scene, RectTransform& parent);

// The scene loader with its loading screen, on one object that the loading screen keeps
// across scene changes: a full-screen overlay canvas with the background, the logo and the
// animated loading graphic.
GameObject* CreateSceneLoaderObject(Scene& scene);

// Creates the kept loader, audio and atlas objects unless they exist: the start-up scene makes them
// once, and a scene opened directly (tests, the automation driver) gets them too.
void EnsureKeptObjects(Scene& scene);

}  // namespace kivo
