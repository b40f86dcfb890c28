#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kivo {

// The asset kind of the back plates at "Pegboards/<board>".
inline constexpr const char* kBackPlateKind = "backplate";

// One pegboard's back plate as the content build writes it (JSON):
//   {"board": name, "color": [r, g, b, a], "camPos": [x, y, z], "platePos": [x, y, z],
//    "plateRot": [x, y, z], "thickness": t, "outline": [[x, y], …], "triangles": [[i, j, k], …]}
// The outline is the plate's edge in its own frame, the triangles fill it.
struct BackPlateData {
    std::string board;
    Color32 color;
    Vec3 camPos{0.0f};
    Vec3 platePos{0.0f};
    Vec3 plateRot{0.0f};
    float thickness = 0.0f;
    std::vector<Vec2> outline;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

// Reads and checks a back plate; an error names the plate and what is wrong.
Result<BackPlateData> ReadBackPlate(std::string_view name, std::string_view json);

// The plate as a solid: the face at z = 0 looking at the builder camera (−z), the same face
// at z = thickness looking away, and the rim between them along the outline.
std::shared_ptr<Mesh> BackPlateMesh(const BackPlateData& plate);

// What every instance of one plate asset shares.
struct BackPlateAsset {
    BackPlateData data;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> darkMaterial;
};

// One plate object: its mesh in the plate's colour (darkened with the light) and its CamControl.
GameObject* BuildBackPlate(const BackPlateAsset& plate, Scene& scene);

// Makes "backplate" files loadable as object assets.
void RegisterBackPlateKind(AssetLoader& loader);

}  // namespace kivo
