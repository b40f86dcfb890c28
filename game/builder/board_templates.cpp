#include "game/builder/board_templates.h"

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/builder/template_parts.h"
#include "game/light/switch_material_on_light_toggle.h"

namespace kivo {
namespace {

constexpr float kStudRadius = 0.0075f;
constexpr float kStudHeight = 0.012f;
constexpr float kStudRounding = 0.003f;
constexpr int kStudSegments = 10;
constexpr float kShadowRadius = 0.012f;
constexpr int kShadowSegments = 12;
constexpr float kBlobRadius = 0.034f;
constexpr int kBlobSegments = 16;
// The halo's middle: where neighbouring halos overlap, the pattern's shape turns a soft white.
constexpr Color32 kHaloMiddle{255, 255, 255, 120};
// A bead's place, a little smaller than the bead, so a placed bead covers it.
constexpr float kSpotRadius = 0.015f;
constexpr float kSpotRimRadius = 0.0185f;
constexpr int kSpotSegments = 20;
// The dark lowers the pegs to the deep blue-violet of the dark beads.
constexpr Color kDarkStud{0.24f, 0.2f, 0.42f, 1.0f};

// A peg's part: a peg lives only until board loading merges it, in the frame it was made, and is
// drawn as part of the merged mesh, so its own renderers stay off and a large board does not
// register and unregister two renderers per peg.
GameObject* AddPegPart(Scene& scene, const char* name, Transform& peg, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* part = AddMeshChild(scene, name, peg, std::move(mesh), std::move(material));
    part->GetComponent<MeshRenderer>()->SetEnabled(false);
    return part;
}

}  // namespace

PegMaterials CreatePegMaterials() {
    PegMaterials materials;
    materials.stud = std::make_shared<Material>("Peg", ShaderKind::Lit);
    materials.studDark = std::make_shared<Material>("Peg Dark", ShaderKind::Lit);
    materials.studDark->SetColor(kDarkStud);
    materials.shadow = std::make_shared<Material>("Peg Shadow", ShaderKind::Transparent);
    return materials;
}

Template PegTemplate(const PegMaterials& materials) {
    std::shared_ptr<Mesh> stud = MeshBuilders::RoundedCylinder(kStudRadius, kStudHeight, kStudRounding, kStudSegments);
    stud->name = "Stud";
    stud->SetColor(kPegColor);
    std::shared_ptr<Mesh> shadow = SoftDisc(kShadowRadius, kShadowSegments, Color32{0, 0, 0, 110}, Color32{0, 0, 0, 0});
    shadow->name = "QuadShadow";
    return [=](Scene& scene) {
        GameObject* peg = scene.CreateGameObject("Peg");
        GameObject* studObject = AddPegPart(scene, "Stud", peg->transform(), stud, materials.stud);
        studObject->transform().SetLocalPosition({0.0f, 0.0f, -kStudHeight * 0.5f});
        auto* look = studObject->AddComponent<SwitchMaterialOnLightToggle>();
        look->lightMaterial = materials.stud;
        look->darkMaterial = materials.studDark;
        GameObject* shadowObject = AddPegPart(scene, "QuadShadow", peg->transform(), shadow, materials.shadow);
        // Pegs are placed unturned (board loading keeps their world pose when it parents them), so
        // this falls to the lower right on screen, away from the light at the upper left.
        shadowObject->transform().SetLocalPosition({0.002f, -0.002f, -0.0005f});
        return peg;
    };
}

Template PegColliderTemplate() {
    return [](Scene& scene) {
        GameObject* target = scene.CreateGameObject("PegCollider");
        GameObject* collider = scene.CreateGameObject("Collider", &target->transform());
        collider->SetLayer(kPegLayer);
        collider->AddComponent<SphereCollider>()->SetRadius(kPegColliderRadius);
        return target;
    };
}

Template OutlineBlobTemplate() {
    std::shared_ptr<Mesh> blob = SoftDisc(kBlobRadius, kBlobSegments, kHaloMiddle, Color32{255, 255, 255, 0});
    blob->name = "OutlineBlob";
    std::shared_ptr<Mesh> rim = MeshBuilders::Disc(kSpotRimRadius, kSpotSegments);
    rim->SetColor(kSpotRimColour);
    std::shared_ptr<Mesh> spot = MeshBuilders::Disc(kSpotRadius, kSpotSegments);
    spot->SetColor(kSpotColour);
    // Drawn in this order whatever their depths: the halo, then each place's rim, then its colour.
    auto material = std::make_shared<Material>("Outline Blob", ShaderKind::Transparent);
    auto rimMaterial = std::make_shared<Material>("Outline Spot Rim", ShaderKind::Transparent);
    rimMaterial->SetRenderQueue(material->renderQueue() + 1);
    auto spotMaterial = std::make_shared<Material>("Outline Spot", ShaderKind::Transparent);
    spotMaterial->SetRenderQueue(material->renderQueue() + 2);
    return [=](Scene& scene) {
        GameObject* root = scene.CreateGameObject("OutlineBlob");
        for (const auto& [name, mesh, look] : {std::tuple{"Blob", blob, material}, std::tuple{"SpotRim", rim, rimMaterial},
                                               std::tuple{"Spot", spot, spotMaterial}}) {
            GameObject* disc = AddMeshChild(scene, name, root->transform(), mesh, look);
            disc->SetLayer(kOutlineLayer);
            disc->transform().SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));
        }
        return root;
    };
}

}  // namespace kivo
