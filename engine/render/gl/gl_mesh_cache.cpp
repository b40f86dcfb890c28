/*
 * Keeps a GPU copy of each mesh, keyed by the mesh's object slot. Get compares the stored
 * generation and version with the mesh's own and has Upload rebuild the copy when either differs.
 * Upload interleaves the vertex attributes and joins the sub-meshes' indices in scratch vectors,
 * which keep their memory from one mesh to the next. Everything here except size() may call GL, so
 * the context must be current.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include "engine/render/mesh.h"

namespace kivo {

void SetSurfaceVertexLayout() {
    constexpr GLsizei kStride = sizeof(GlSurfaceVertex);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    // The attribute numbers 0 to 3 have to agree with the inputs of the vertex shaders.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GlSurfaceVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GlSurfaceVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GlSurfaceVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes to the range 0 to 1, so 255 reads as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, at(offsetof(GlSurfaceVertex, color)));
}

const GlMesh& GlMeshCache::Get(const Mesh& mesh) {
    // Adds an empty entry for a slot not seen before. Other insertions do not move it, so the
    // returned reference holds until Sweep erases the entry.
    GlMesh& gpu = meshes_[mesh.SlotIndex()];
    // A slot can be reused by another mesh, which the generation reveals; the version reveals a
    // change to the same mesh.
    if (!gpu.vertexArray || gpu.generation != mesh.SlotGeneration() || gpu.version != mesh.version()) {
        Upload(mesh, gpu);
    }
    return gpu;
}

void GlMeshCache::Sweep() {
    // Looks up slot and generation together, so an entry also goes when its slot now holds a
    // different object. Erasing it deletes its GL names.
    std::erase_if(meshes_, [](const auto& entry) { return Object::Lookup(entry.first, entry.second.generation) == nullptr; });
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gpu) {
    const auto& positions = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uv();
    const auto& colors = mesh.colors32();
    // The positions set the vertex count: shorter attribute arrays are filled up with defaults
    // below, and surplus entries are ignored.
    vertexScratch_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        GlSurfaceVertex& v = vertexScratch_[i];
        const Vec3 normal = i < normals.size() ? normals[i] : Vec3(0.0f);
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0.0f);
        const Color32 color = i < colors.size() ? colors[i] : Color32{255, 255, 255, 255};
        v = GlSurfaceVertex{{positions[i].x, positions[i].y, positions[i].z},
                            {normal.x, normal.y, normal.z},
                            {uv.x, uv.y},
                            {color.r, color.g, color.b, color.a}};
    }
    indexScratch_.clear();
    gpu.subMeshes.clear();
    for (int subMesh = 0; subMesh < mesh.subMeshCount(); ++subMesh) {
        const auto indices = mesh.GetTriangles(subMesh);
        // Recorded before the indices are appended, so it is where this sub-mesh starts: after one
        // of 6 indices, the next begins at byte 24.
        gpu.subMeshes.push_back({indexScratch_.size() * sizeof(std::uint32_t), static_cast<GLsizei>(indices.size())});
        indexScratch_.insert(indexScratch_.end(), indices.begin(), indices.end());
    }

    if (!gpu.vertexArray) {
        gpu.vertexArray = Make<GlVertexArray>(glGenVertexArrays);
        gpu.vertices = Make<GlBuffer>(glGenBuffers);
        gpu.indices = Make<GlBuffer>(glGenBuffers);
        // The vertex array is bound before the buffers because it records the attribute layout and
        // the index buffer that are set while it is bound.
        glBindVertexArray(gpu.vertexArray.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
        SetSurfaceVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    } else {
        glBindVertexArray(gpu.vertexArray.get());
        // The index buffer comes back with the vertex array, but the array buffer is not part of
        // that state and needs binding again.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    }
    // Replaces the whole store, so the mesh may have grown or shrunk since the last upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(GlSurfaceVertex)),
                 vertexScratch_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    // Marks the copy as current; without these two lines Get would upload the mesh on every call.
    gpu.generation = mesh.SlotGeneration();
    gpu.version = mesh.version();
}

}  // namespace kivo
