#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/types.h"

namespace kivo {

using Polygon = std::vector<glm::dvec2>;
using Triangle = std::array<int, 3>;

// How far the plate reaches past the outermost pegs along a straight edge, in peg spacings; a
// lone peg gets about 0.83 of that.
inline constexpr double kPlateMargin = 1.0;

// The rounded outline of a back plate around pegs given in peg spacings: the level line of the
// pegs' blurred density, so straight rows give straight edges, corners and gaps of one peg round
// over, and wider gaps stay open. Holes are left out (a plate is one piece). Counter-clockwise
// (positive area). Fails when the pegs do not make one plate.
Result<Polygon> PlateOutline(std::span<const glm::dvec2> pegs);

// Twice the enclosed area, positive when counter-clockwise (x right, y up).
double SignedArea(std::span<const glm::dvec2> polygon);

// Distance from a point to the polygon's edges.
double DistanceToOutline(std::span<const glm::dvec2> polygon, glm::dvec2 point);
bool Contains(std::span<const glm::dvec2> polygon, glm::dvec2 point);
// No two edges that are not neighbours meet.
bool IsSimple(std::span<const glm::dvec2> polygon);

// Ear clipping of a simple polygon; each triangle keeps the polygon's winding.
Result<std::vector<Triangle>> Triangulate(std::span<const glm::dvec2> polygon);

}  // namespace kivo
