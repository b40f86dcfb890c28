/*
 * Keeps a triangle mesh consistent while its parts are replaced one at a time. The length of
 * vertices_ is the measure: an attribute that is present matches it and every index lies below it,
 * which lets RecalculateNormals and CombineMeshes index without checks. Vertices therefore go in
 * first, then attributes and triangles. Edits that succeed end in Changed, so a differing version
 * tells a user of the data to read it again. Bounds follow the vertices by themselves, normals
 * only on request.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace kivo {
namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

}  // namespace

// The copy counts its versions from 0, so equal numbers on two meshes do not mean equal contents.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(name);
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->uv_ = uv_;
    copy->colors32_ = colors32_;
    copy->subMeshes_ = subMeshes_;
    copy->bounds_ = bounds_;
    return copy;
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    const std::size_t count = vertices_.size();
    // A list of the right length is kept even if the shape changed, so old normals stay until they
    // are set or recalculated.
    if (normals_.size() != count) normals_.clear();
    if (uv_.size() != count) uv_.clear();
    if (colors32_.size() != count) colors32_.clear();
    for (std::size_t i = 0; i < subMeshes_.size(); ++i) {
        auto& indices = subMeshes_[i];
        // One bad index empties the whole list: going from 8 vertices to 4 empties a sub-mesh that
        // uses index 4 and keeps one that uses only 0 to 3.
        if (std::any_of(indices.begin(), indices.end(), [&](std::uint32_t index) { return index >= count; })) {
            Log::Error("Mesh \"" + name + "\": sub-mesh " + std::to_string(i) + " points past the " +
                       std::to_string(count) + " new vertices and was emptied.");
            indices.clear();
        }
    }
    RecalculateBounds();
    Changed();
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& attribute, std::vector<T> values, const char* what) {
    if (!values.empty() && values.size() != vertices_.size()) {
        Log::Error("Mesh \"" + name + "\": " + std::to_string(values.size()) + " " + what + " for " +
                   std::to_string(vertices_.size()) + " vertices; they were not set.");
        return false;
    }
    attribute = std::move(values);
    Changed();
    return true;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) { return SetAttribute(normals_, std::move(normals), "normals"); }

bool Mesh::SetUVs(std::vector<Vec2> uv) { return SetAttribute(uv_, std::move(uv), "texture coordinates"); }

bool Mesh::SetColors32(std::vector<Color32> colors) { return SetAttribute(colors32_, std::move(colors), "colours"); }

void Mesh::SetColor(Color32 color) {
    colors32_.assign(vertices_.size(), color);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    // Shrinking drops index lists from the end, growing adds empty ones, and a negative count acts
    // as 0.
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
    Changed();
}

// The span looks into the mesh's own list, so it must not be used after the triangles or the
// sub-mesh count change.
std::span<const std::uint32_t> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    all.reserve(static_cast<std::size_t>(indexCount()));
    for (const auto& indices : subMeshes_) all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) {
        Log::Error("Mesh \"" + name + "\": there is no sub-mesh " + std::to_string(subMesh) + ".");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh \"" + name + "\": " + std::to_string(indices.size()) +
                   " indices are not whole triangles; they were not set.");
        return false;
    }
    const auto count = vertices_.size();
    const auto outside = std::find_if(indices.begin(), indices.end(), [&](std::uint32_t index) { return index >= count; });
    if (outside != indices.end()) {
        Log::Error("Mesh \"" + name + "\": index " + std::to_string(*outside) + " is not one of the " +
                   std::to_string(count) + " vertices; the triangles were not set.");
        return false;
    }
    // Setting sub-mesh 2 of a mesh that has one grows the list to three and leaves sub-mesh 1
    // empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    Changed();
    return true;
}

int Mesh::indexCount() const {
    std::size_t count = 0;
    for (const auto& indices : subMeshes_) count += indices.size();
    return static_cast<int>(count);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    bounds_ = Bounds{vertices_.front(), vertices_.front()};
    for (const Vec3& vertex : vertices_) bounds_.Encapsulate(vertex);
}

// Each vertex takes the sum of its triangles' area-weighted normals.
void Mesh::RecalculateNormals() {
    std::vector<Vec3> normals(vertices_.size(), Vec3(0.0f));
    for (const auto& indices : subMeshes_) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec3& a = vertices_[indices[i]];
            // The cross product is left at its full length, twice the triangle's area: a right
            // angle with legs 2 and 3 adds a vector of length 6, so large faces count for more.
            const Vec3 face = glm::cross(vertices_[indices[i + 1]] - a, vertices_[indices[i + 2]] - a);
            for (std::size_t k = 0; k < 3; ++k) normals[indices[i + k]] += face;
        }
    }
    for (Vec3& normal : normals) {
        const float length = glm::length(normal);
        // A vertex in no triangle, or whose faces cancel out, gets a zero normal instead of a
        // division by zero.
        normal = length > 0.0f ? normal / length : Vec3(0.0f);
    }
    normals_ = std::move(normals);
    Changed();
}

// The first pass totals the sizes and finds which attributes any part has; the second appends each
// part to local lists. The members are replaced only at the end, so this mesh may itself be among
// the instances.
void Mesh::CombineMeshes(std::span<const CombineInstance> instances) {
    std::size_t vertexTotal = 0;
    std::size_t indexTotal = 0;
    bool anyNormals = false;
    bool anyUv = false;
    bool anyColors = false;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const Mesh* part = instances[i].mesh.get();
        if (part == nullptr) {
            Log::Warning("Mesh \"" + name + "\": combine instance " + std::to_string(i) + " has no mesh; skipped.");
            continue;
        }
        vertexTotal += part->vertices_.size();
        indexTotal += static_cast<std::size_t>(part->indexCount());
        anyNormals |= !part->normals_.empty();
        anyUv |= !part->uv_.empty();
        anyColors |= !part->colors32_.empty();
    }

    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color32> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(vertexTotal);
    indices.reserve(indexTotal);
    if (anyNormals) normals.reserve(vertexTotal);
    if (anyUv) uv.reserve(vertexTotal);
    if (anyColors) colors.reserve(vertexTotal);

    for (const CombineInstance& instance : instances) {
        const Mesh* part = instance.mesh.get();
        if (part == nullptr) continue;
        // A part's indices count from its own first vertex: with 4 vertices already placed, its
        // index 2 becomes 6.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // Under a scale of 2 along x the normal (1, 1, 0) becomes (0.5, 1, 0), which is still at
        // right angles to the stretched surface; its length is set back to 1 below.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(instance.transform)));
        for (const Vec3& vertex : part->vertices_) vertices.push_back(Vec3(instance.transform * Vec4(vertex, 1.0f)));
        if (anyNormals) {
            // The part's vertices are already in, so resizing to their count pads exactly this
            // part: after 4 vertices, a part of 3 without normals takes the list from 4 to 7. The
            // optional lists below rely on the same order.
            if (part->normals_.empty()) normals.resize(vertices.size(), Vec3(0.0f));
            for (const Vec3& normal : part->normals_) {
                const Vec3 moved = normalMatrix * normal;
                const float length = glm::length(moved);
                normals.push_back(length > 0.0f ? moved / length : Vec3(0.0f));
            }
        }
        if (anyUv) {
            if (part->uv_.empty()) uv.resize(vertices.size(), Vec2(0.0f));
            uv.insert(uv.end(), part->uv_.begin(), part->uv_.end());
        }
        if (anyColors) {
            if (part->colors32_.empty()) colors.resize(vertices.size(), kWhite);
            colors.insert(colors.end(), part->colors32_.begin(), part->colors32_.end());
        }
        // A mirroring matrix turns the winding over; swapping two corners keeps fronts in front.
        const bool mirrored = glm::determinant(glm::mat3(instance.transform)) < 0.0f;
        for (const auto& subMesh : part->subMeshes_) {
            for (std::size_t i = 0; i + 2 < subMesh.size(); i += 3) {
                indices.push_back(base + subMesh[i]);
                indices.push_back(base + subMesh[mirrored ? i + 2 : i + 1]);
                indices.push_back(base + subMesh[mirrored ? i + 1 : i + 2]);
            }
        }
    }

    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    colors32_ = std::move(colors);
    // One sub-mesh remains even when nothing was combined, then without indices.
    subMeshes_.assign(1, std::move(indices));
    RecalculateBounds();
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors32_.clear();
    subMeshes_.clear();
    bounds_ = Bounds{};
    Changed();
}

}  // namespace kivo
