#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"

namespace kivo {

// A designer's tool: merges the visible peg meshes below pegs into one new object at the world
// origin, a mesh named "RoundPegs"; shadows are left out and the merged objects deactivated.
class MeshCombinePegs : public Behaviour {
public:
    static constexpr const char* kCombinedMeshName = "RoundPegs";

    Ref<GameObject> pegs;
    // The meshes found by the last DoCombine.
    std::vector<Ref<MeshFilter>> pegMeshFilters;

    void DoCombine();
};

}  // namespace kivo
