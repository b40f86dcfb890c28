#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace kivo {

// Procedural meshes for the content: low-poly, smooth-shaded, without colours (the game colours
// them). Round shapes turn about the z axis, the viewing axis of the board, and are centred on the
// origin; flat shapes lie in the xy plane facing −z, towards a camera that looks along +z.
namespace MeshBuilders {

// Width by height, with texture coordinates 0…1 from the bottom-left corner.
std::shared_ptr<Mesh> Quad(float width, float height);
// Vertex 0 is the centre and the rim follows, so a soft shadow is a centre colour and a rim
// colour; texture coordinates map the unit square onto the disc's bounding square.
std::shared_ptr<Mesh> Disc(float radius, int segments);
// Flat caps with sharp edges: 2 + 4 × segments vertices.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
// A cylinder whose rims are rounded by `rounding` (a peg): 2 + 4 × segments vertices.
std::shared_ptr<Mesh> RoundedCylinder(float radius, float height, float rounding, int segments);
// A short tube with rounded rims (a bead): 8 × segments vertices.
std::shared_ptr<Mesh> RoundedTube(float outerRadius, float innerRadius, float height, float rounding, int segments);
// The half of that tube that faces −z, from the outer to the inner wall's middle, for what is
// only ever seen from the front: 4 × segments vertices when the rims are fully round.
std::shared_ptr<Mesh> RoundedTubeFront(float outerRadius, float innerRadius, float height, float rounding,
                                       int segments);
// 2 + (rings − 1) × segments vertices.
std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings);
// A ring about the z axis: segments × tubeSegments vertices.
std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int tubeSegments);
// A cone whose tip points along +z, with a flat base: 2 + 2 × segments vertices.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments);
// A box with flat faces of that size: 24 vertices.
std::shared_ptr<Mesh> Box(const Vec3& size);

}  // namespace MeshBuilders

}  // namespace kivo
