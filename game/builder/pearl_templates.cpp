#include "game/builder/pearl_templates.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "game/builder/template_parts.h"
#include "game/light/low_quality_glow.h"
#include "game/light/pearl_light_behaviour.h"

namespace kivo {
namespace {

constexpr int kSegments = 12;
constexpr float kOuterRadius = 1.2f;
constexpr float kInnerRadius = 0.55f;
constexpr float kHeight = 1.0f;
constexpr float kRimRounding = 0.2f;
constexpr float kMeltedRadius = 1.35f;
constexpr float kMeltedInnerRadius = 0.4f;
constexpr float kMeltedHeight = 0.5f;
// In template units, under the mesh holder: the glow reaches about half a bead beyond it.
constexpr float kGlowRadius = 2.2f;
constexpr int kGlowSegments = 16;
// In board units, under the bead.
constexpr float kShadowRadius = 0.024f;
constexpr int kShadowSegments = 12;
// Just in front of the plate, and of the peg shadows there.
constexpr Vec3 kShadowOffset{0.003f, -0.003f, -0.0007f};
// What the renderer draws a mesh without vertex colours in.
constexpr Color32 kUncolouredBody{255, 255, 255, 255};

// Regular and melted beads hang under the same offset: a melted one is lowered onto the
// regular bead's base (+z is away from the camera, towards the board).
std::shared_ptr<Mesh> OnTheRegularBase(std::shared_ptr<Mesh> melted, std::string name) {
    std::vector<Vec3> vertices = melted->vertices();
    for (Vec3& vertex : vertices) vertex.z += (kHeight - kMeltedHeight) * 0.5f;
    melted->SetVertices(std::move(vertices));
    melted->name = std::move(name);
    return melted;
}

}  // namespace

std::shared_ptr<Mesh> RegularPearlMesh() {
    std::shared_ptr<Mesh> mesh =
        MeshBuilders::RoundedTube(kOuterRadius, kInnerRadius, kHeight, kRimRounding, kSegments);
    mesh->name = "RegularPearl";
    return mesh;
}

std::shared_ptr<Mesh> MeltedPearlMesh() {
    // Rims rounded by half the height make the ring's edges fully round.
    return OnTheRegularBase(MeshBuilders::RoundedTube(kMeltedRadius, kMeltedInnerRadius, kMeltedHeight,
                                                      kMeltedHeight * 0.5f, kSegments),
                            "MeltedPearl");
}

std::shared_ptr<Mesh> GalleryPearlMesh() {
    return OnTheRegularBase(MeshBuilders::RoundedTubeFront(kMeltedRadius, kMeltedInnerRadius, kMeltedHeight,
                                                           kMeltedHeight * 0.5f, kSegments),
                            "GalleryPearl");
}

Template PearlTemplate(std::shared_ptr<Mesh> regularPearl, const BeadMaterials& materials) {
    std::shared_ptr<Mesh> glow = SoftDisc(kGlowRadius, kGlowSegments, Color32{255, 255, 255, 255}, Color32{255, 255, 255, 0});
    glow->name = "PearlGlow";
    auto glowMaterial = std::make_shared<Material>("Low Quality Glow Quad", ShaderKind::Additive);
    std::shared_ptr<Mesh> shadow = SoftDisc(kShadowRadius, kShadowSegments, Color32{0, 0, 0, 90}, Color32{0, 0, 0, 0});
    shadow->name = "PearlShadow";
    auto shadowMaterial = std::make_shared<Material>("Pearl Shadow", ShaderKind::Transparent);
    return [=, regularPearl = std::move(regularPearl)](Scene& scene) {
        GameObject* pearl = scene.CreateGameObject("Pearl");
        GameObject* body = AddMeshChild(scene, "PearlMesh", pearl->transform(), regularPearl, materials.lightMaterial);
        body->transform().SetLocalScale(Vec3(kPearlScale));
        // The tube's base on the board plane, its body towards the camera.
        body->transform().SetLocalPosition({0.0f, 0.0f, -kHeight * 0.5f * kPearlScale});

        // Behind the bead, towards the board.
        GameObject* glowQuad = AddMeshChild(scene, "Glow", body->transform(), glow, glowMaterial);
        glowQuad->transform().SetLocalPosition({0.0f, 0.0f, kHeight * 0.5f});
        glowQuad->SetActive(false);
        body->AddComponent<LowQualityGlow>()->lowQualityGlow = glowQuad;

        GameObject* shadowQuad = AddMeshChild(scene, "QuadShadow", pearl->transform(), shadow, shadowMaterial);
        shadowQuad->transform().SetLocalPosition(kShadowOffset);

        auto* light = body->AddComponent<PearlLightBehaviour>();
        light->lightMaterial = materials.lightMaterial;
        light->darkMaterial = materials.darkMaterial;
        light->fluorescentMaterialSimple = materials.fluorescentMaterialSimple;
        light->quadShadow = shadowQuad;
        return pearl;
    };
}

MeshFilter* PearlBody(const GameObject& pearl) {
    const Transform& root = pearl.transform();
    return root.childCount() > 0 ? root.GetChild(0)->gameObject().GetComponent<MeshFilter>() : nullptr;
}

Color32 PearlBodyColour(const MeshFilter& body) {
    const Mesh* mesh = body.sharedMesh().get();
    if (mesh == nullptr || mesh->colors32().empty()) return kUncolouredBody;
    return mesh->colors32().front();
}

Color32 PearlBodyColour(const GameObject& pearl) {
    const MeshFilter* body = PearlBody(pearl);
    return body != nullptr ? PearlBodyColour(*body) : kUncolouredBody;
}

}  // namespace kivo
