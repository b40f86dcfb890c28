#pragma once

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "game/light/fluorescent_color_and_material.h"

namespace kivo {

class PopulateGallery;

// The gallery's piece looks for the main menu. The dark-mode materials bear the names of the
// builder's bead materials, the names that piece files carry.
struct GalleryMaterials {
    // A piece in the light, in its beads' colours; the fallbacks of a piece without fluorescent
    // beads.
    std::shared_ptr<Material> pieceMaterial;
    std::shared_ptr<Material> pieceDarkMaterial;
    // Every dark-mode bead material the builder writes: the dark bead, the fluorescent beads,
    // and the simple fluorescent material (lowQualityBeadFlourescentMaterial).
    std::vector<std::shared_ptr<Material>> darkBeadMaterials;
    std::shared_ptr<Material> lowQualityBeadFlourescentMaterial;
    // Per fluorescent colour its glow material, named "Main Menu Low Quality Bead Glow " and
    // the colour's name.
    std::vector<FluorescentColorAndMaterial> lowQualityGlowMaterials;
    // Additive, in vertex colours through a soft round spot.
    std::shared_ptr<Material> vertexColorGlow;
};

// New materials each call.
GalleryMaterials CreateGalleryMaterials();

// A piece: the root "IronedPearls" on the given layer with PearlProperties, a
// CombinedPearlsLightBehaviour with the two fallback materials and a box collider that a
// tap can hit, and two inactive mesh holders "CombinedPearls" and "ExtraPearls" drawn with the
// light material.
Template IronedPearlsTemplate(std::shared_ptr<Material> lightMaterial, std::shared_ptr<Material> darkMaterial,
                              int layer);

// Gives the gallery its piece looks: the piece template on the given layer, the glow template
// and the materials.
void SetGalleryLooks(PopulateGallery& gallery, const GalleryMaterials& materials, int layer);

// One glow quad facing the camera, a little wider than a melted bead; its material is not
// used, the combined glow draws with vertexColorGlow.
Template LowQualityGlowTemplate();

}  // namespace kivo
