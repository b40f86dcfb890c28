#pragma once

#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "tools/pegboards/board_pegs.h"
#include "tools/pegboards/board_source.h"
#include "tools/pegboards/plate_outline.h"

namespace kivo {

// The camera sits this far right of the board centre, which puts the board left of the palette.
inline constexpr float kCameraRightOfBoard = 0.2f;
inline constexpr float kPlateThickness = 0.01f;

// A back plate asset, the file at address "Pegboards/<board>", kind "backplate". Its JSON:
//   {"board": "stjerne",
//    "color": [r, g, b, a],                 the plate's colour, 0…255
//    "camPos": [x, y, z], "platePos": [x, y, z], "plateRot": [x, y, z],   CamControl's vectors
//    "thickness": t,                        board units
//    "outline": [[x, y], …],                the plate's edge in its own frame, board units
//    "triangles": [[i, j, k], …]}           the face inside the outline, indices into it
// The plate's origin is the board centre. The outline and every triangle are wound clockwise
// seen from −z, the engine's front-face winding for a face that looks at the builder camera.
// The mesh: the triangles at z = 0 with normal (0, 0, −1) as the front, the same triangles
// reversed at z = thickness with normal (0, 0, 1) as the back, and for each outline edge a quad
// from z = 0 to z = thickness with the edge's outward normal, (−dy, dx) for the edge (dx, dy).
struct BackPlate {
    std::string board;
    Color32 color;
    Vec3 camPos{0.0f};
    Vec3 platePos{0.0f};
    Vec3 plateRot{0.0f};
    float thickness = kPlateThickness;
    Polygon outline;  // rounded as written
    std::vector<Triangle> triangles;
};

// The plate's local z angle under the board, as the piece writer reads it: its pieces are turned
// when it is below 1°.
float PlateTurnAngle(Vec3 plateRot);

// The plate around a board's pegs; fails when the pegs make no single plate that holds them all
// with a rim, or when plateRot lies too near the writer's 1° band edge to be decided reliably.
Result<BackPlate> MakeBackPlate(const BoardSource& board, const std::vector<SvgPoint>& pegs);

std::string BackPlateJson(const BackPlate& plate);

}  // namespace kivo
