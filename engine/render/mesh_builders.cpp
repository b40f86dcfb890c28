/*
 * Builds simple solid and flat shapes as new meshes. The round solids are written as an outline of
 * radius and z, which Lathe turns about the z axis into rings of vertices and strips of triangles;
 * the flat shapes and the box list their corners themselves. Vertices go into a mesh before
 * normals, texture coordinates and triangles, because the mesh checks those against the vertex
 * count. Only Quad and Disc get texture coordinates. No state is kept between calls.
 */
#include "engine/render/mesh_builders.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kivo::MeshBuilders {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Three is the fewest corners that enclose an area; smaller requests are raised to it.
constexpr int kMinSegments = 3;

// A point of a shape's outline in the (radius, z) half-plane, with its outward normal there.
struct ProfilePoint {
    float r;
    float z;
    float normalR;
    float normalZ;
};

// 0 degrees points away from the axis and 90 degrees towards +z. The normal is the unit direction
// from the arc's centre, so it stays valid even with a radius of 0.
ProfilePoint OnArc(float centerR, float centerZ, float radius, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centerR + radius * std::cos(a), centerZ + radius * std::sin(a), std::cos(a), std::sin(a)};
}

// Adds just the two ends of the arc, so the geometry between them is one straight bevel; it looks
// round because the differing normals are blended across it. Falling angles keep the outline
// clockwise, as Lathe needs. With radius 0 both ends coincide and Lathe treats them as a sharp
// edge.
void AddArc(std::vector<ProfilePoint>& profile, float centerR, float centerZ, float radius, float fromDegrees,
            float toDegrees) {
    profile.push_back(OnArc(centerR, centerZ, radius, fromDegrees));
    profile.push_back(OnArc(centerR, centerZ, radius, toDegrees));
}

// Turns the outline about the z axis. The outline runs clockwise in the (radius, z) plane, so that
// its outward normal is its direction turned a quarter counter-clockwise; a point on the axis
// becomes one vertex (a pole).
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments, bool closed) {
    // Rings have no doubled seam vertex, which works because these meshes carry no texture
    // coordinates.
    segments = std::max(segments, kMinSegments);
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> firstOfPoint;  // the first vertex of each profile point
    std::vector<bool> isPole;
    for (const ProfilePoint& p : profile) {
        firstOfPoint.push_back(static_cast<std::uint32_t>(vertices.size()));
        const bool pole = p.r <= 0.0f;
        isPole.push_back(pole);
        for (int j = 0; j < (pole ? 1 : segments); ++j) {
            const float angle = kTau * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            vertices.emplace_back(p.r * c, p.r * s, p.z);
            normals.push_back(glm::normalize(Vec3(p.normalR * c, p.normalR * s, p.normalZ)));
        }
    }
    // Wraps j, so the last segment joins the first: with 8 segments, j + 1 = 8 gives vertex 0 of
    // the ring again. A pole answers with its single vertex for every j.
    auto at = [&](std::size_t point, int j) {
        return firstOfPoint[point] + (isPole[point] ? 0u : static_cast<std::uint32_t>(j % segments));
    };
    std::vector<std::uint32_t> indices;
    // A closed outline has one more edge, from its last point back to its first. An open one must
    // not be empty, since the subtraction is unsigned.
    const std::size_t edges = closed ? profile.size() : profile.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        const std::size_t next = (i + 1) % profile.size();
        // Two points at one place with different normals make a hard edge: each keeps its own
        // ring, and no triangles are needed between them. The comparison is exact, so both must be
        // computed to the same value.
        if (profile[i].r == profile[next].r && profile[i].z == profile[next].z) continue;  // a crease
        for (int j = 0; j < segments; ++j) {
            // Each strip segment is two triangles, wound to face along the outward normal. At a
            // pole one of them would have two equal corners and is left out, so an edge between
            // two poles yields nothing.
            if (!isPole[i]) indices.insert(indices.end(), {at(i, j), at(next, j), at(i, j + 1)});
            if (!isPole[next]) indices.insert(indices.end(), {at(i, j + 1), at(next, j), at(next, j + 1)});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> Quad(float width, float height) {
    const float x = width * 0.5f;
    const float y = height * 0.5f;
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}});
    // The front faces -z, matching the clockwise winding of the triangles below.
    mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Mesh> Disc(float radius, int segments) {
    segments = std::max(segments, kMinSegments);
    std::vector<Vec3> vertices{Vec3(0.0f)};
    std::vector<Vec2> uv{Vec2(0.5f)};
    std::vector<std::uint32_t> indices;
    for (int j = 0; j < segments; ++j) {
        const float angle = kTau * static_cast<float>(j) / static_cast<float>(segments);
        vertices.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
        uv.emplace_back(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
        const auto rim = static_cast<std::uint32_t>(j + 1);
        // The centre is vertex 0, so rim vertices start at 1. With 8 segments the last one has rim
        // 8 and nextRim 8 % 8 + 1 = 1.
        const auto nextRim = static_cast<std::uint32_t>((j + 1) % segments + 1);
        indices.insert(indices.end(), {0u, nextRim, rim});
    }
    auto mesh = std::make_shared<Mesh>("Disc");
    // Taken before the move below, which leaves the vector's size unspecified.
    const auto count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::vector<Vec3>(count, Vec3(0, 0, -1)));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

// The rim points appear twice, once with the cap's normal and once with the wall's, to keep both
// edges sharp. With 16 segments that makes 4 rings and 2 poles: 66 vertices.
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    const float top = height * 0.5f;
    auto mesh = Lathe({{0, top, 0, 1},
                       {radius, top, 0, 1},
                       {radius, top, 1, 0},
                       {radius, -top, 1, 0},
                       {radius, -top, 0, -1},
                       {0, -top, 0, -1}},
                      segments, false);
    mesh->name = "Cylinder";
    return mesh;
}

std::shared_ptr<Mesh> RoundedCylinder(float radius, float height, float rounding, int segments) {
    const float top = height * 0.5f;
    // Keeps the two bevels from crossing the axis or each other. Radius and height must not be
    // negative, as std::clamp needs an upper limit no lower than 0.
    rounding = std::clamp(rounding, 0.0f, std::min(radius, top));
    std::vector<ProfilePoint> profile{{0, top, 0, 1}};
    AddArc(profile, radius - rounding, top - rounding, rounding, 90.0f, 0.0f);
    AddArc(profile, radius - rounding, -top + rounding, rounding, 0.0f, -90.0f);
    profile.push_back({0, -top, 0, -1});
    auto mesh = Lathe(profile, segments, false);
    mesh->name = "RoundedCylinder";
    return mesh;
}

std::shared_ptr<Mesh> RoundedTube(float outerRadius, float innerRadius, float height, float rounding, int segments) {
    const float top = height * 0.5f;
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    // The bevels may take at most half the wall's thickness or half the height. Radii 1 and 0.6
    // with height 0.3 allow min(0.2, 0.15) = 0.15.
    rounding = std::clamp(rounding, 0.0f, std::min((outerRadius - innerRadius) * 0.5f, top));
    std::vector<ProfilePoint> profile;
    AddArc(profile, outerRadius - rounding, top - rounding, rounding, 90.0f, 0.0f);
    AddArc(profile, outerRadius - rounding, -top + rounding, rounding, 0.0f, -90.0f);
    AddArc(profile, innerRadius + rounding, -top + rounding, rounding, -90.0f, -180.0f);
    AddArc(profile, innerRadius + rounding, top - rounding, rounding, 180.0f, 90.0f);
    // Closing the outline supplies the +z face, from the inner wall's bevel back to the outer
    // one's.
    auto mesh = Lathe(profile, segments, true);
    mesh->name = "RoundedTube";
    return mesh;
}

// The half of RoundedTube from z = 0 to -height / 2, left open at z = 0. With straight walls and a
// rounding it has 5 strips of triangles instead of 8.
std::shared_ptr<Mesh> RoundedTubeFront(float outerRadius, float innerRadius, float height, float rounding,
                                       int segments) {
    const float top = height * 0.5f;
    innerRadius = std::clamp(innerRadius, 0.0f, outerRadius);
    rounding = std::clamp(rounding, 0.0f, std::min((outerRadius - innerRadius) * 0.5f, top));
    // At rounding equal to top the bevels already start at z = 0, and the extra wall points would
    // only repeat them.
    const bool straightWalls = rounding < top;
    std::vector<ProfilePoint> profile;
    if (straightWalls) profile.push_back({outerRadius, 0.0f, 1.0f, 0.0f});
    AddArc(profile, outerRadius - rounding, -top + rounding, rounding, 0.0f, -90.0f);
    AddArc(profile, innerRadius + rounding, -top + rounding, rounding, -90.0f, -180.0f);
    if (straightWalls) profile.push_back({innerRadius, 0.0f, -1.0f, 0.0f});
    auto mesh = Lathe(profile, segments, false);
    mesh->name = "RoundedTubeFront";
    return mesh;
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    rings = std::max(rings, 2);
    // The poles are written out so that their radius is exactly 0, which a computed cosine of 90
    // degrees does not ensure. With 4 rings the loop adds 45, 0 and -45 degrees.
    std::vector<ProfilePoint> profile{{0, radius, 0, 1}};
    for (int i = 1; i < rings; ++i) {
        profile.push_back(OnArc(0, 0, radius, 90.0f - 180.0f * static_cast<float>(i) / static_cast<float>(rings)));
    }
    profile.push_back({0, -radius, 0, -1});
    auto mesh = Lathe(profile, segments, false);
    mesh->name = "Sphere";
    return mesh;
}

std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int tubeSegments) {
    // A tubeRadius below radius keeps the outline off the axis, where Lathe would collapse points
    // into poles.
    tubeSegments = std::max(tubeSegments, kMinSegments);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i < tubeSegments; ++i) {
        profile.push_back(
            OnArc(radius, 0, tubeRadius, 90.0f - 360.0f * static_cast<float>(i) / static_cast<float>(tubeSegments)));
    }
    auto mesh = Lathe(profile, segments, true);
    mesh->name = "Torus";
    return mesh;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    const float top = height * 0.5f;
    const float slant = std::hypot(radius, height);
    // The side's normal is the slope (radius, -height) turned a quarter and scaled to length 1:
    // radius 3 and height 4 give (0.8, 0.6). The tip is a single vertex pointing along +z, so
    // shading blends towards that.
    auto mesh = Lathe({{0, top, 0, 1},
                       {radius, -top, height / slant, radius / slant},
                       {radius, -top, 0, -1},
                       {0, -top, 0, -1}},
                      segments, false);
    mesh->name = "Cone";
    return mesh;
}

std::shared_ptr<Mesh> Box(const Vec3& size) {
    const Vec3 half = size * 0.5f;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
    // Each face has four vertices of its own, 24 in all, so that normals stay flat and edges
    // sharp.
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-1.0f, 1.0f}) {
            Vec3 normal(0.0f);
            normal[axis] = side;
            Vec3 u(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            // Clockwise from the front: the corners run −u−v, −u+v, u+v, u−v with u × v = −normal.
            const Vec3 v = glm::cross(u, normal);
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const auto& [a, b] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
                // The sum is a corner of a cube from -1 to 1, scaled per axis. For size (2, 4, 6),
                // the first corner of the +x face is (1, -1, 1) times (1, 2, 3) = (1, -2, 3).
                vertices.push_back((normal + a * u + b * v) * half);
                normals.push_back(normal);
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
    auto mesh = std::make_shared<Mesh>("Box");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace kivo::MeshBuilders
