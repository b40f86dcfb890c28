#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl_objects.h"

namespace kivo {

class Mesh;

// One vertex as the surface shaders read it. Meshes without an attribute get white colours,
// zero normals (lit by the ambient term alone) and zero texture coordinates.
struct GlSurfaceVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Points the bound vertex array's attributes at the bound array buffer of GlSurfaceVertex.
void SetSurfaceVertexLayout();

// A mesh on the GPU: its vertices, and all sub-meshes' indices one after the other.
struct GlMesh {
    struct SubMesh {
        std::size_t byteOffset = 0;
        GLsizei count = 0;
    };
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    std::vector<SubMesh> subMeshes;
    std::uint32_t generation = 0;  // of the mesh's object slot
    std::uint64_t version = 0;
};

// The meshes drawn so far, uploaded on first use and again after each change.
class GlMeshCache {
public:
    const GlMesh& Get(const Mesh& mesh);
    // Lets go of the buffers of meshes that no longer exist.
    void Sweep();
    std::size_t size() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, GlMesh& gpu);

    std::unordered_map<std::uint32_t, GlMesh> meshes_;  // by object slot
    std::vector<GlSurfaceVertex> vertexScratch_;
    std::vector<std::uint32_t> indexScratch_;
};

}  // namespace kivo
