#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/assets/asset_catalog.h"
#include "engine/core/game_object.h"
#include "scenes/menu_shapes.h"

namespace kivo {

// The free pegboards, in their order round the menu's rainbow ring: the first faces the camera
// when the menu opens, the second stands to its right and the last to its left. The boards face
// outwards, so those at the ring's sides are seen edge-on until the ring is turned.
inline constexpr std::array<std::string_view, 12> kRingBoards{"stjerne",    "hjerte",       "pony",    "sekskant",
                                                              "delfin",     "stor_firkant", "drage",   "papegoeje",
                                                              "sommerfugl", "prinsesse",    "firkant", "rund"};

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
