/*
 * Makes the materials and object templates that a gallery draws its pieces with.
 * CreateGalleryMaterials takes the bead materials and adds additive glow materials of its own;
 * SetGalleryLooks then hands these, with the piece and glow templates, to a PopulateGallery.
 * Materials are passed on as shared pointers, so a change to one shows wherever it is used. A
 * template is a function that builds a new object in the given scene at each call.
 */
#include "game/finishing/gallery_templates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/finishing/pearl_properties.h"
#include "game/finishing/populate_gallery.h"
#include "game/light/bead_materials.h"
#include "game/light/combined_pearls_light_behaviour.h"

namespace kivo {
namespace {

constexpr float kGlowQuadSize = 0.1f;
constexpr int kGlowSpotSize = 32;

// White at the centre fading to nothing at the rim, in colour and alpha alike.
std::shared_ptr<Texture> SoftSpot() {
    auto spot = std::make_shared<Texture>(kGlowSpotSize, kGlowSpotSize);
    spot->name = "Soft Glow Spot";
    const float half = kGlowSpotSize / 2.0f;
    for (int y = 0; y < kGlowSpotSize; ++y) {
        for (int x = 0; x < kGlowSpotSize; ++x) {
            // Measured from the pixel's centre, 1 being the rim. Pixel (16, 16) lies 0.044 out and
            // gets 255 * 0.956 * 0.956, so 233. Corner (0, 0) lies 1.37 out; without the clamp to
            // zero, squaring its -0.37 would light it up again with 35.
            const float distance = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            const float fade = std::max(0.0f, 1.0f - distance);
            const auto level = static_cast<std::uint8_t>(std::lround(255.0f * fade * fade));
            spot->SetPixel(x, y, {level, level, level, level});
        }
    }
    return spot;
}

}  // namespace

GalleryMaterials CreateGalleryMaterials() {
    BeadMaterials beads = CreateBeadMaterials();
    GalleryMaterials gallery;
    gallery.pieceMaterial = beads.lightMaterial;
    gallery.pieceDarkMaterial = beads.darkMaterial;
    gallery.darkBeadMaterials.push_back(beads.darkMaterial);
    // The list's order is the dark bead, then the fluorescent beads, then the simple fluorescent
    // material, which lowQualityBeadFlourescentMaterial also points to.
    for (const FluorescentColorAndMaterial& fluorescent : beads.fluorescentColorsAndMaterials) {
        gallery.darkBeadMaterials.push_back(fluorescent.material);
    }
    gallery.darkBeadMaterials.push_back(beads.fluorescentMaterialSimple);
    gallery.lowQualityBeadFlourescentMaterial = beads.fluorescentMaterialSimple;
    // Colour and bead material are paired by index, so fluorescentColorsAndMaterials must follow
    // the order of kFluorescentBeadColours and be no shorter.
    for (std::size_t i = 0; i < kFluorescentBeadColours.size(); ++i) {
        gallery.lowQualityGlowMaterials.push_back({
            kFluorescentBeadColours[i].color,
            beads.fluorescentColorsAndMaterials[i].material,
            std::make_shared<Material>(kGalleryLowQualityGlowMaterialPrefix + std::string(kFluorescentBeadColours[i].name),
                                       ShaderKind::Additive),
        });
    }
    gallery.vertexColorGlow = std::make_shared<Material>("Main Menu Vertex Color Glow", ShaderKind::Additive);
    gallery.vertexColorGlow->SetMainTexture(SoftSpot());
    return gallery;
}

Template IronedPearlsTemplate(std::shared_ptr<Material> lightMaterial, std::shared_ptr<Material> darkMaterial,
                              int layer) {
    // Captured by value: the template keeps both materials alive and can be called after this
    // function has returned.
    return [lightMaterial, darkMaterial, layer](Scene& scene) {
        GameObject* root = scene.CreateGameObject("IronedPearls");
        root->SetLayer(layer);
        root->AddComponent<PearlProperties>();
        auto* light = root->AddComponent<CombinedPearlsLightBehaviour>();
        // Both are set here so that the behaviour has a light and a dark material even before any
        // beads are known.
        light->lightMaterialFallback = lightMaterial;
        light->darkMaterialFallback = darkMaterial;
        // Fitted to the picture when the piece is built.
        root->AddComponent<BoxCollider>();
        for (const char* name : {"CombinedPearls", "ExtraPearls"}) {
            GameObject* holder = scene.CreateGameObject(name, &root->transform());
            holder->SetLayer(layer);
            holder->AddComponent<MeshFilter>();
            holder->AddComponent<MeshRenderer>()->SetSharedMaterial(lightMaterial);
            // The MeshFilter has been given no mesh yet, so the holder starts switched off.
            holder->SetActive(false);
        }
        return root;
    };
}

Template LowQualityGlowTemplate() {
    // Made once, outside the lambda, so that all glows built by this template share one quad and
    // one material instead of allocating their own.
    auto quad = MeshBuilders::Quad(kGlowQuadSize, kGlowQuadSize);
    auto material = std::make_shared<Material>("Low Quality Glow Quad", ShaderKind::Additive);
    return [quad, material](Scene& scene) {
        GameObject* glow = scene.CreateGameObject("LowQualityGlow");
        glow->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        glow->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return glow;
    };
}

void SetGalleryLooks(PopulateGallery& gallery, const GalleryMaterials& materials, int layer) {
    gallery.ironedPearlsPrefab = IronedPearlsTemplate(materials.pieceMaterial, materials.pieceDarkMaterial, layer);
    gallery.darkBeadMaterials = materials.darkBeadMaterials;
    gallery.lowQualityBeadFlourescentMaterial = materials.lowQualityBeadFlourescentMaterial;
    gallery.lowQualityGlowPrefab = LowQualityGlowTemplate();
    gallery.lowQualityGlowMaterials = materials.lowQualityGlowMaterials;
    gallery.vertexColorGlow = materials.vertexColorGlow;
}

}  // namespace kivo
