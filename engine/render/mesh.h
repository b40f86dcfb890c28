#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace kivo {

class Mesh;

// One mesh placed by a matrix, for Mesh::CombineMeshes.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1.0f};
};

// Triangles over shared vertices, with 32-bit indices so that one mesh can hold more than
// 65,535 vertices. Each sub-mesh is an index list drawn with its own material. Front faces are
// wound clockwise as seen from the front (cross(b − a, c − a) points out of the front).
// Attributes are optional, but one that is present has an entry for every vertex.
class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    // A copy to change on its own (an object's own mesh).
    std::shared_ptr<Mesh> Clone() const;

    std::string name;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color32>& colors32() const { return colors32_; }

    // Other attributes stay only while their length still matches; index lists that would point
    // past the new vertices are emptied, with an error in the log. Bounds follow the vertices.
    void SetVertices(std::vector<Vec3> vertices);
    // Each of these takes one entry per vertex, or none; another length is refused with an error.
    bool SetNormals(std::vector<Vec3> normals);
    bool SetUVs(std::vector<Vec2> uv);
    bool SetColors32(std::vector<Color32> colors);
    // Every vertex gets the colour.
    void SetColor(Color32 color);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // The index list of a sub-mesh, three per triangle; empty for a sub-mesh that does not exist.
    std::span<const std::uint32_t> GetTriangles(int subMesh) const;
    // All sub-meshes' indices, in order.
    std::vector<std::uint32_t> triangles() const;
    // Refused with an error (and nothing changed) when the count is not a multiple of three or an
    // index is not a vertex. Setting sub-mesh n makes sure there are n + 1.
    bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    int indexCount() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateNormals();

    // Replaces this mesh by the given meshes, each moved by its matrix (normals by its
    // inverse transpose) and all their sub-meshes merged into one. Colours, normals and texture
    // coordinates are kept when any part has them: parts without colours count as white,
    // parts without the others as zero.
    void CombineMeshes(std::span<const CombineInstance> instances);

    void Clear();

    // Changes with every edit; the GL back-end uploads again when it differs.
    std::uint64_t version() const { return version_; }

private:
    template <class T>
    bool SetAttribute(std::vector<T>& attribute, std::vector<T> values, const char* what);
    void RecalculateBounds();
    void Changed() { ++version_; }

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<Color32> colors32_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace kivo
