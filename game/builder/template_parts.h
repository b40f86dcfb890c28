#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kivo {

// Pieces the builder's object templates are made of.

// A child object that draws the mesh with the material.
GameObject* AddMeshChild(Scene& scene, const char* name, Transform& parent, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> material);

// A disc whose centre and rim have their own colours: soft edges through vertex alpha.
std::shared_ptr<Mesh> SoftDisc(float radius, int segments, Color32 centre, Color32 rim);

}  // namespace kivo
