/*
 * Folds the meshes found under one peg root into a single mesh object. One walk over the mesh
 * filters fills both the list of merge parts and pegMeshFilters; the second list then drives the
 * switching off, and the new object is made last. Without a peg root a run only empties the list.
 */
#include "game/finishing/mesh_combine_pegs.h"

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace kivo {

void MeshCombinePegs::DoCombine() {
    pegMeshFilters.clear();
    if (!pegs) return;
    std::vector<CombineInstance> parts;
    std::shared_ptr<Material> material;
    for (MeshFilter* filter : pegs->GetComponentsInChildren<MeshFilter>()) {
        if (filter->gameObject().name() == "QuadShadow" || filter->sharedMesh() == nullptr) continue;
        pegMeshFilters.emplace_back(filter);
        parts.push_back({filter->sharedMesh(), filter->transform().localToWorldMatrix()});
        // The merged object has one material, the first one found; later pegs' materials are
        // dropped.
        if (const auto* renderer = filter->gameObject().GetComponent<MeshRenderer>(); renderer != nullptr && !material) {
            material = renderer->sharedMaterial();
        }
    }
    // Deactivated only once all are found: a deactivated parent would hide its children's meshes.
    for (const Ref<MeshFilter>& filter : pegMeshFilters) filter->gameObject().SetActive(false);

    auto mesh = std::make_shared<Mesh>(kCombinedMeshName);
    mesh->CombineMeshes(parts);
    GameObject* merged = gameObject().scene()->CreateGameObject(kCombinedMeshName);
    merged->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    merged->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
}

}  // namespace kivo
