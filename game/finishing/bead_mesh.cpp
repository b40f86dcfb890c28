/*
 * Bakes a run of beads into a single mesh by appending a moved, scaled and coloured copy of the
 * template for each position. No positions give a mesh with empty lists.
 */
#include "game/finishing/bead_mesh.h"

#include <cstdint>
#include <vector>

namespace kivo {

// Reserved and filled by appending: a page of pieces is megabytes of vertices, and filling
// them with zeros first would touch every page twice.
std::shared_ptr<Mesh> BuildBeadMesh(const Mesh& bead, std::span<const Vec3> positions,
                                    std::span<const Color32> colors) {
    const std::vector<Vec3>& beadVertices = bead.vertices();
    const std::vector<Vec3>& beadNormals = bead.normals();
    const std::vector<std::uint32_t> beadIndices = bead.triangles();
    const std::size_t count = positions.size();
    const std::size_t v = beadVertices.size();

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color32> vertexColors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(count * v);
    normals.reserve(count * beadNormals.size());
    vertexColors.reserve(count * v);
    indices.reserve(count * beadIndices.size());
    for (std::size_t k = 0; k < count; ++k) {
        const Vec3 position = positions[k];
        for (const Vec3& vertex : beadVertices) vertices.push_back(position + kBeadMeshScale * vertex);
        // Scaling evenly and moving do not change a direction, so the normals are copied as they
        // are.
        normals.insert(normals.end(), beadNormals.begin(), beadNormals.end());
        // colors is read at k without a check, so it must be at least as long as positions.
        vertexColors.insert(vertexColors.end(), v, colors[k]);
        // Each copy's triangles must point at its own vertices: with a 100-vertex template, index
        // 5 of bead 2 becomes 205.
        const auto offset = static_cast<std::uint32_t>(k * v);
        for (const std::uint32_t index : beadIndices) indices.push_back(index + offset);
    }

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors32(std::move(vertexColors));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace kivo
