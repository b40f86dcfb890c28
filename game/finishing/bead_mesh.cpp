/*
 * Builds one mesh out of many beads: the output arrays are sized up front, and each bead then
 * fills its own slice of them, so a whole run can be drawn as a single object.
 */
#include "game/finishing/bead_mesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kivo {

std::shared_ptr<Mesh> BuildBeadMesh(const Mesh& bead, std::span<const Vec3> positions,
                                    std::span<const Color32> colors) {
    const std::vector<Vec3>& beadVertices = bead.vertices();
    const std::vector<Vec3>& beadNormals = bead.normals();
    const std::vector<std::uint32_t> beadIndices = bead.triangles();
    // The length of positions alone sets the bead count, so colors must hold at least as many
    // entries; no positions give a mesh with empty arrays.
    const std::size_t count = positions.size();

    const std::size_t v = beadVertices.size();
    const std::size_t n = beadNormals.size();
    const std::size_t t = beadIndices.size();
    std::vector<Vec3> vertices(count * v);
    std::vector<Vec3> normals(count * n);
    std::vector<Color32> vertexColors(count * v);
    std::vector<std::uint32_t> indices(count * t);
    for (std::size_t k = 0; k < count; ++k) {
        const Vec3 position = positions[k];
        Vec3* vertex = vertices.data() + k * v;
        for (std::size_t j = 0; j < v; ++j) vertex[j] = position + kBeadMeshScale * beadVertices[j];
        std::copy(beadNormals.begin(), beadNormals.end(), normals.begin() + k * n);
        std::fill_n(vertexColors.begin() + k * v, v, colors[k]);
        // Template indices count from 0, so each copy's are shifted to its own vertex slice: with
        // 100 template vertices the third bead (k = 2) gets offset 200, and its index 5 becomes
        // 205.
        const auto offset = static_cast<std::uint32_t>(k * v);
        std::uint32_t* index = indices.data() + k * t;
        for (std::size_t j = 0; j < t; ++j) index[j] = beadIndices[j] + offset;
    }

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors32(std::move(vertexColors));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace kivo
