/*
 * Makes the menu world's objects out of meshes, colours and placements. The shape helpers choose a
 * mesh and pass it to Add, which colours it and goes on through AddWith to Group, where the scene
 * object is created and placed. Objects made by Add share the kit's one lit material, so their
 * colours have to live in the mesh vertices.
 */
#include "scenes/menu_shapes.h"

#include <utility>

#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace kivo {
namespace {

// The lathe shapes turn about z; a quarter turn about x stands them up along +y.
constexpr Vec3 kStandUp{-90.0f, 0.0f, 0.0f};

}  // namespace

ShapeKit::ShapeKit(Scene& scene) : scene_(scene), lit_(std::make_shared<Material>("Menu World", ShaderKind::Lit)) {}

GameObject* ShapeKit::Add(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, Color32 colour,
                          const Placement& placement) {
    // This colours the given mesh itself and must come before the move below, which empties the
    // pointer. One mesh passed twice with two colours would show the second on both objects.
    mesh->SetColor(colour);
    return AddWith(name, parent, std::move(mesh), lit_, placement);
}

GameObject* ShapeKit::AddWith(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material, const Placement& placement) {
    GameObject* object = Group(name, parent, placement);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

GameObject* ShapeKit::Group(const std::string& name, Transform* parent, const Placement& placement) {
    GameObject* object = scene_.CreateGameObject(name, parent);
    object->transform().SetLocalPosition(placement.position);
    object->transform().SetLocalScale(placement.scale);
    object->transform().SetLocalEulerAngles(placement.eulerAngles);
    return object;
}

// Position is the ball's centre, whereas Post and Spire take the point they stand on.
GameObject* ShapeKit::Ball(const std::string& name, Transform* parent, float radius, Color32 colour, Vec3 position,
                           Vec3 scale) {
    return Add(name, parent, MeshBuilders::Sphere(radius, 14, 8), colour, {position, scale, kStandUp});
}

// The mesh is centred on its origin, so it is raised by half its height to put its foot at
// position: a post 0.3 tall at y = 0 gets its centre at 0.15.
GameObject* ShapeKit::Post(const std::string& name, Transform* parent, float radius, float height, Color32 colour,
                           Vec3 position, int segments) {
    return Add(name, parent, MeshBuilders::Cylinder(radius, height, segments), colour,
               {position + Vec3(0.0f, height * 0.5f, 0.0f), Vec3(1.0f), kStandUp});
}

GameObject* ShapeKit::Spire(const std::string& name, Transform* parent, float radius, float height, Color32 colour,
                            Vec3 position, int segments) {
    return Add(name, parent, MeshBuilders::Cone(radius, height, segments), colour,
               {position + Vec3(0.0f, height * 0.5f, 0.0f), Vec3(1.0f), kStandUp});
}

// Position is the box's centre, so a block standing on the ground needs y at half its height, such
// as 0.11 for a height of 0.22.
GameObject* ShapeKit::Block(const std::string& name, Transform* parent, Vec3 size, Color32 colour, Vec3 position,
                            Vec3 eulerAngles) {
    return Add(name, parent, MeshBuilders::Box(size), colour, {position, Vec3(1.0f), eulerAngles});
}

}  // namespace kivo
