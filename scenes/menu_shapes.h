#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kivo {

// Where a shape sits under its parent.
struct Placement {
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
    Vec3 eulerAngles{0.0f};
};

// The menu world is built from low-poly shapes in vertex colours: one lit material draws them
// all, so the world costs few materials however many shapes it has.
class ShapeKit {
public:
    explicit ShapeKit(Scene& scene);

    Scene& scene() const { return scene_; }
    const std::shared_ptr<Material>& litMaterial() const { return lit_; }

    // An object of that name drawing the mesh, coloured, with the lit material.
    GameObject* Add(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, Color32 colour,
                    const Placement& placement = {});
    // The same drawn with a material of its own.
    GameObject* AddWith(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, const Placement& placement = {});
    // An empty object placed under parent.
    GameObject* Group(const std::string& name, Transform* parent, const Placement& placement = {});

    // Shapes standing on the xz plane (the lathe shapes turned to stand along +y).
    GameObject* Ball(const std::string& name, Transform* parent, float radius, Color32 colour, Vec3 position,
                     Vec3 scale = Vec3(1.0f));
    GameObject* Post(const std::string& name, Transform* parent, float radius, float height, Color32 colour,
                     Vec3 position, int segments = 10);
    GameObject* Spire(const std::string& name, Transform* parent, float radius, float height, Color32 colour,
                      Vec3 position, int segments = 10);
    GameObject* Block(const std::string& name, Transform* parent, Vec3 size, Color32 colour, Vec3 position,
                      Vec3 eulerAngles = Vec3(0.0f));

private:
    Scene& scene_;
    std::shared_ptr<Material> lit_;
};

}  // namespace kivo
