#pragma once

#include <memory>
#include <span>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/mesh.h"

namespace kivo {

// Bead template units to piece units, as on the builder's board.
inline constexpr float kBeadMeshScale = 0.017f;

// The beads of a run as one mesh: per bead a copy of the template, scaled by kBeadMeshScale,
// moved to the bead's position and in the bead's colour; normals as in the template; every
// triangle of the template, of all its sub-meshes, in the one sub-mesh. positions and colors
// go index for index.
std::shared_ptr<Mesh> BuildBeadMesh(const Mesh& bead, std::span<const Vec3> positions,
                                    std::span<const Color32> colors);

}  // namespace kivo
