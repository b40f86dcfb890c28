/*
 * Turns a back plate's JSON into a solid slab mesh with a light and a dark material, and builds
 * scene objects from them. RegisterBackPlateKind gives the loader both steps: the first reads,
 * checks and converts the data into an asset, the second puts that asset's mesh and materials on a
 * new object. ReadBackPlate checks the triangle indices against the outline, and BackPlateMesh
 * relies on this, as it indexes its vertices without a check of its own.
 */
#include "game/builder/back_plate.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/builder/cam_control.h"
#include "game/light/color_conversion.h"
#include "game/light/switch_material_on_light_toggle.h"

namespace kivo {
namespace {

using Json = nlohmann::json;

// The dark lowers the plate to a deep blue-violet shade of its colour.
constexpr Color kDarkTint{0.24f, 0.2f, 0.42f, 1.0f};

// Far beyond any board; a larger plate is damaged data.
constexpr std::size_t kMaxOutlinePoints = 100000;

// Whole numbers pass as well. The finite test refuses values too large for a float, such as 1e39,
// which would otherwise spread through the mesh as infinity.
bool ReadFloat(const Json& json, float& out) {
    if (!json.is_number()) return false;
    out = json.get<float>();
    return std::isfinite(out);
}

bool ReadVector(const Json& json, const char* name, Vec3& out) {
    const auto found = json.find(name);
    if (found == json.end()) return true;  // CamControl's vectors default to zero
    if (!found->is_array() || found->size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        // A bad entry can leave out half written; ReadBackPlate then returns a failure and drops
        // the data.
        if (!ReadFloat((*found)[static_cast<std::size_t>(i)], out[i])) return false;
    }
    return true;
}

bool ReadColor(const Json& json, Color32& out) {
    if (!json.is_array() || json.size() != 4) return false;
    std::uint8_t* channels[] = {&out.r, &out.g, &out.b, &out.a};
    for (std::size_t i = 0; i < 4; ++i) {
        // The range is tested in 64 bits before narrowing, so 300 is refused instead of wrapping
        // to 44. A fraction, even 255.0, is refused as well.
        if (!json[i].is_number_integer() || json[i].get<std::int64_t>() < 0 || json[i].get<std::int64_t>() > 255) {
            return false;
        }
        *channels[i] = static_cast<std::uint8_t>(json[i].get<int>());
    }
    return true;
}

bool ReadOutline(const Json& json, std::vector<Vec2>& out) {
    if (!json.is_array() || json.size() < 3 || json.size() > kMaxOutlinePoints) return false;
    for (const Json& point : json) {
        Vec2 p;
        if (!point.is_array() || point.size() != 2 || !ReadFloat(point[0], p.x) || !ReadFloat(point[1], p.y)) {
            return false;
        }
        out.push_back(p);
    }
    return true;
}

bool ReadTriangles(const Json& json, std::size_t pointCount, std::vector<std::array<std::uint32_t, 3>>& out) {
    if (!json.is_array() || json.empty()) return false;
    for (const Json& triangle : json) {
        if (!triangle.is_array() || triangle.size() != 3) return false;
        std::array<std::uint32_t, 3> indices{};
        for (std::size_t i = 0; i < 3; ++i) {
            // Negative and fractional indices fail the unsigned test. The bound is compared in 64
            // bits before narrowing: with four points 0 to 3 pass and 4 is refused.
            if (!triangle[i].is_number_unsigned() || triangle[i].get<std::uint64_t>() >= pointCount) return false;
            indices[i] = triangle[i].get<std::uint32_t>();
        }
        out.push_back(indices);
    }
    return true;
}

// Twice the outline's signed area: positive when it runs counter-clockwise with y up.
double SignedArea2(const std::vector<Vec2>& outline) {
    // The unit square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, and the same points in
    // reverse give -2. The modulo closes the outline from its last point to its first.
    double area = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[(i + 1) % outline.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area;
}

// Appends a triangle wound so that its front looks along facing.
void AddFacing(std::vector<std::uint32_t>& indices, const std::vector<Vec3>& vertices, std::uint32_t a,
               std::uint32_t b, std::uint32_t c, const Vec3& facing) {
    // Swapping b and c flips the normal. For (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1); with
    // facing (0,0,-1) the dot product is -1, so a, c, b is added. The data may therefore list its
    // triangles in either direction.
    const Vec3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(normal, facing) >= 0.0f) {
        indices.insert(indices.end(), {a, b, c});
    } else {
        indices.insert(indices.end(), {a, c, b});
    }
}

}  // namespace

Result<BackPlateData> ReadBackPlate(std::string_view name, std::string_view json) {
    using Outcome = Result<BackPlateData>;
    const std::string plate = "Back plate \"" + std::string(name) + "\"";
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into a failure.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Outcome::Failure(plate + " is not a JSON object");
    BackPlateData data;
    // Optional, as the name only labels the mesh and the materials.
    if (const auto board = root.find("board"); board != root.end() && board->is_string()) {
        data.board = board->get<std::string>();
    }
    // A missing key yields null, which the reader refuses, so colour, thickness, outline and
    // triangles are required, unlike the three vectors.
    if (!ReadColor(root.value("color", Json()), data.color)) {
        return Outcome::Failure(plate + ": \"color\" is not four channels 0…255");
    }
    if (!ReadVector(root, "camPos", data.camPos) || !ReadVector(root, "platePos", data.platePos) ||
        !ReadVector(root, "plateRot", data.plateRot)) {
        return Outcome::Failure(plate + ": camPos, platePos and plateRot must be three numbers each");
    }
    if (!ReadFloat(root.value("thickness", Json()), data.thickness) || data.thickness <= 0.0f) {
        return Outcome::Failure(plate + ": \"thickness\" is not a positive number");
    }
    if (!ReadOutline(root.value("outline", Json()), data.outline)) {
        return Outcome::Failure(plate + ": \"outline\" is not a list of at least three points [x, y]");
    }
    // Must follow the outline, whose size is the limit for the indices.
    if (!ReadTriangles(root.value("triangles", Json()), data.outline.size(), data.triangles)) {
        return Outcome::Failure(plate + ": \"triangles\" is not a list of index triples into the outline");
    }
    return Outcome::Success(std::move(data));
}

std::shared_ptr<Mesh> BackPlateMesh(const BackPlateData& plate) {
    const std::vector<Vec2>& outline = plate.outline;
    // Front vertices take indices 0 to n - 1 and back vertices n to 2n - 1, so adding n to a front
    // index gives the point behind it. With four points, triangle 0, 1, 2 has the back triangle 4,
    // 5, 6.
    const auto n = static_cast<std::uint32_t>(outline.size());
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
    for (const Vec2& p : outline) {
        vertices.emplace_back(p.x, p.y, 0.0f);
        normals.emplace_back(0.0f, 0.0f, -1.0f);
    }
    for (const Vec2& p : outline) {
        vertices.emplace_back(p.x, p.y, plate.thickness);
        normals.emplace_back(0.0f, 0.0f, 1.0f);
    }
    for (const auto& t : plate.triangles) {
        AddFacing(indices, vertices, t[0], t[1], t[2], Vec3(0.0f, 0.0f, -1.0f));
        AddFacing(indices, vertices, n + t[0], n + t[1], n + t[2], Vec3(0.0f, 0.0f, 1.0f));
    }
    // The rim gets its own vertices, so its normals point outwards and the faces stay flat.
    const float outward = SignedArea2(outline) >= 0.0 ? 1.0f : -1.0f;
    // One quad for each edge. On a counter-clockwise square the bottom edge (1,0) gives the normal
    // (0,-1), which points out; a clockwise outline needs the sign turned round. A square with two
    // triangles ends up with 8 + 16 = 24 vertices and 12 + 24 = 36 indices.
    for (std::uint32_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i];
        const Vec2 b = outline[(i + 1) % n];
        const Vec2 edge = b - a;
        const float length = glm::length(edge);
        // A repeated point, such as a last one equal to the first, makes an edge of no length; it
        // has no direction and would divide by zero below.
        if (length <= 0.0f) continue;
        const Vec3 normal = Vec3(edge.y, -edge.x, 0.0f) * (outward / length);
        // Taken before the four corners are pushed, so first to first + 3 are this quad's own
        // vertices.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const Vec3& corner : {Vec3(a, 0.0f), Vec3(b, 0.0f), Vec3(b, plate.thickness), Vec3(a, plate.thickness)}) {
            vertices.push_back(corner);
            normals.push_back(normal);
        }
        AddFacing(indices, vertices, first, first + 1, first + 2, normal);
        AddFacing(indices, vertices, first, first + 2, first + 3, normal);
    }
    auto mesh = std::make_shared<Mesh>("BackPlate " + plate.board);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

GameObject* BuildBackPlate(const BackPlateAsset& plate, Scene& scene) {
    GameObject* object = scene.CreateGameObject("BackPlate");
    object->AddComponent<MeshFilter>()->SetSharedMesh(plate.mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(plate.material);
    auto* look = object->AddComponent<SwitchMaterialOnLightToggle>();
    look->lightMaterial = plate.material;
    look->darkMaterial = plate.darkMaterial;
    // ProcessSVG refuses a plate without this component, and reads the camera and plate placement
    // from it.
    auto* placement = object->AddComponent<CamControl>();
    placement->camPos = plate.data.camPos;
    placement->platePos = plate.data.platePos;
    placement->plateRot = plate.data.plateRot;
    return object;
}

void RegisterBackPlateKind(AssetLoader& loader) {
    loader.RegisterObjectKind<BackPlateAsset>(
        kBackPlateKind,
        [](const AssetSource& source) -> Result<std::shared_ptr<BackPlateAsset>> {
            Result<BackPlateData> data = ReadBackPlate(source.address, source.text());
            if (!data.Ok()) return Result<std::shared_ptr<BackPlateAsset>>::Failure(data.error);
            auto asset = std::make_shared<BackPlateAsset>();
            // The data moves into the asset first; the mesh, names and colours below must read
            // asset->data, since data.value has been emptied.
            asset->data = std::move(data.value);
            asset->mesh = BackPlateMesh(asset->data);
            asset->material = std::make_shared<Material>("BackPlate " + asset->data.board);
            const Color color = ToDisplayColor(asset->data.color);
            asset->material->SetColor(color);
            asset->darkMaterial = std::make_shared<Material>("BackPlate Dark " + asset->data.board);
            // The tint multiplies the converted colour and leaves alpha alone: a display colour of
            // (1, 1, 1) becomes (0.24, 0.2, 0.42).
            asset->darkMaterial->SetColor(
                Color{color.r * kDarkTint.r, color.g * kDarkTint.g, color.b * kDarkTint.b, color.a});
            return Result<std::shared_ptr<BackPlateAsset>>::Success(std::move(asset));
        },
        BuildBackPlate);
}

}  // namespace kivo
