#pragma once

#include <string>

#include "engine/core/world.h"

namespace kivo {

// The loaded scenes' objects as JSON, for scripts' state dumps: each scene (kept objects
// last) with its objects depth first, each with its slash path, whether it is active in the
// hierarchy, its world position and the screen rectangle it covers (pixels from the top-left
// corner; null when it covers none).
std::string SceneTreeJson(World& world);

}  // namespace kivo
