#pragma once

#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "scenes/menu_shapes.h"

namespace kivo {

// The nine islands, in their order along the menu's arc from left to right.
inline constexpr std::array<std::string_view, 9> kIslandNames{
    "Traffic", "Circus", "Princess", "Christmas", "Underwater", "Cloud", "Pirate", "Fluorescent", "Jungle"};

// The traffic island's moving parts, for its animation.
struct TrafficParts {
    Transform* carBody = nullptr;
    GameObject* redLight = nullptr;
    GameObject* greenLight = nullptr;
    Transform* redHighlight = nullptr;
    Transform* greenHighlight = nullptr;
};

struct MenuIsland {
    GameObject* island = nullptr;
    TrafficParts traffic;  // the traffic island's only
};

// About this far from an island's centre reach its shapes (its collider's radius).
inline constexpr float kIslandRadius = 0.8f;

// A floating island of that name, recognisable by its theme at a glance: a rock (or a cloud)
// under a ground disc in the theme's colours, and the theme's things on it, standing along +y
// with their fronts towards −z. An unknown name gets a plain grassy island.
MenuIsland BuildMenuIsland(ShapeKit& kit, std::string_view name, Transform& parent);

}  // namespace kivo
