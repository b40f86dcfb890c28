#pragma once

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace kivo {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object: sub-mesh n with material n (the last
// material serves the sub-meshes beyond).
class MeshRenderer : public Renderer {
public:
    // The MeshFilter on the same object, or none.
    MeshFilter* meshFilter() const;

private:
    mutable Ref<MeshFilter> meshFilter_;
};

}  // namespace kivo
