#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/assets/asset_catalog.h"
#include "engine/core/game_object.h"
#include "scenes/menu_shapes.h"

namespace kivo {

// The free pegboards, in their order round the menu's rainbow ring.
inline constexpr std::array<std::string_view, 12> kRingBoards{
    "firkant", "rund",   "hjerte",     "stjerne", "sekskant",  "pony",
    "delfin",  "drage",  "papegoeje",  "sommerfugl", "prinsesse", "stor_firkant"};

// A small copy of the free pegboard `name` for the ring: the object of that name carries a box
// collider over the board on `layer` (a tap opens the board), and one mesh beneath it shows the
// back plate and the pegs as the builder lays them out, facing −z and centred on the object.
// The peg layout is read from its SVG among the streaming assets and the plate from
// "Pegboards/<name>", at once while the scene is built, like the start-up's logo sound: the
// ring is whole when the loading screen leaves. A board whose files cannot be read is logged and
// shows a plain plate, still tappable.
GameObject* BuildRingBoard(ShapeKit& kit, const AssetCatalog& catalog, std::string_view name, Transform& parent,
                           int layer);

}  // namespace kivo
