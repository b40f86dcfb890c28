#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace kivo {

// Layer of the peg colliders that swipes cast against.
inline constexpr int kPegLayer = 8;
// Layer that only the outline camera draws.
inline constexpr int kOutlineLayer = 9;

// Radius of a peg collider's sphere, centred on its peg: a swipe's sphere cast along a ray
// across the board then meets the peg nearest the ray first.
inline constexpr float kPegColliderRadius = 0.01f;

// Colour of a peg that no pattern tints.
inline constexpr Color32 kPegColor{236, 234, 228, 255};

// The looks of the pegs, shared by every peg and by the merged pegs.
struct PegMaterials {
    // Shows vertex colours, so a pattern tints a peg through its mesh.
    std::shared_ptr<Material> stud;
    std::shared_ptr<Material> studDark;
    std::shared_ptr<Material> shadow;
};

PegMaterials CreatePegMaterials();

// A visible peg: first child "Stud", a small rounded cylinder whose vertex colours are its
// colour, switching to its dark look with the light, then "QuadShadow", a soft round shadow on
// the plate below it. Rises from the board plane towards the camera.
Template PegTemplate(const PegMaterials& materials);

// A peg's touch target: the child "Collider" holds a sphere on the peg layer at the peg.
Template PegColliderTemplate();

// The colours of a bead's place on the outline until the pattern gives it the bead's own.
inline constexpr Color32 kSpotColour{250, 250, 247, 255};
inline constexpr Color32 kSpotRimColour{150, 150, 155, 255};

// One blob of the pattern outline, on the outline layer: "Blob", a soft white disc whose
// overlaps with its neighbours show the pattern's shape, and over it the bead's place, a disc
// "Spot" in a ring "SpotRim". They lie flat in the template's x–z plane so that the quarter turn
// about x it is placed with shows them to a camera that looks along +z.
Template OutlineBlobTemplate();

}  // namespace kivo
