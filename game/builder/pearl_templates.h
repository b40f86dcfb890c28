#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/light/bead_materials.h"

namespace kivo {

// Template units to board units: a regular bead is then about 0.041 wide, a little under the
// peg spacing.
inline constexpr float kPearlScale = 0.017f;

// A bead before melting: a short tube with rounded rims about the viewing axis, its hole over
// the peg, rising from the board plane towards the camera. Colourless: placing colours it.
std::shared_ptr<Mesh> RegularPearlMesh();

// A bead after melting: a flattened, rounded ring a little wider than the regular bead, so
// that neighbours overlap and a piece reads as one object; it rests on the board plane where
// the regular bead does.
std::shared_ptr<Mesh> MeltedPearlMesh();
// The melted bead's front half, towards the camera, in the same place: a gallery's pieces always
// face the camera, so their beads' backs are never seen and need not cost half the triangles.
std::shared_ptr<Mesh> GalleryPearlMesh();

// A pool bead "Pearl". Its first child "PearlMesh" draws the given mesh (its own copy once
// coloured) in the light material and carries the bead's PearlLightBehaviour and LowQualityGlow,
// whose glow quad "Glow" is its child, hidden; the second child "QuadShadow" is the soft shadow
// that the light hides in the dark.
Template PearlTemplate(std::shared_ptr<Mesh> regularPearl, const BeadMaterials& materials);

// The mesh of a bead's body, on its first child; null for an object without one.
MeshFilter* PearlBody(const GameObject& pearl);

// The colour a bead shows, for all that keeps or compares it (undo, snapshot, validation,
// export, piece file): its body mesh's first vertex colour. A mesh without vertex colours is
// drawn white, so it counts as white, as does a bead without a body mesh: what is kept is what
// the child saw.
Color32 PearlBodyColour(const MeshFilter& body);
Color32 PearlBodyColour(const GameObject& pearl);

}  // namespace kivo
