/*
 * Swaps an object's mesh and tracks whether it is shared, so the first mesh() after SetSharedMesh
 * clones it and later calls return that copy.
 */
#include "engine/render/mesh_filter.h"

namespace kivo {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!ownsMesh_) {
        mesh_ = mesh_ != nullptr ? mesh_->Clone() : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = true;
}

}  // namespace kivo
