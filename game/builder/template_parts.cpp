/*
 * Builds mesh-drawing child objects and vertex-coloured discs.
 */
#include "game/builder/template_parts.h"

#include <utility>
#include <vector>

#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace kivo {

GameObject* AddMeshChild(Scene& scene, const char* name, Transform& parent, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> material) {
    GameObject* child = scene.CreateGameObject(name, &parent);
    child->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    child->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return child;
}

std::shared_ptr<Mesh> SoftDisc(float radius, int segments, Color32 centre, Color32 rim) {
    std::shared_ptr<Mesh> disc = MeshBuilders::Disc(radius, segments);
    std::vector<Color32> colors(static_cast<std::size_t>(disc->vertexCount()), rim);
    // Every vertex starts with the rim colour and vertex 0 is then recoloured. This relies on
    // MeshBuilders::Disc putting the centre first; with another vertex order the bright spot would
    // sit on the rim.
    colors[0] = centre;
    disc->SetColors32(std::move(colors));
    return disc;
}

}  // namespace kivo
