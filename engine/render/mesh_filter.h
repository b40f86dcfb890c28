#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace kivo {

// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    // The mesh as assigned, possibly drawn by other objects too.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // This object's own mesh: a shared one is copied on first use, so that changing it (colouring
    // one bead) changes no other object. Without any mesh it is a new, empty one.
    const std::shared_ptr<Mesh>& mesh();
    // Takes the mesh as this object's own: it is not copied later.
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

}  // namespace kivo
