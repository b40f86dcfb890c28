/*
 * Checks the geometry that the mesh builders produce: vertex counts, bounds, unit normals, winding
 * and, for solids, that the surface has no holes. A table of shapes runs through one parameterised
 * test, while two separate tests compare a tube's front with the full tube and check which way
 * flat shapes face. Positions are rounded to integer keys wherever vertices have to be matched by
 * place rather than by index.
 */
#include "engine/render/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace kivo {
namespace {

// One row of the shape table. The mesh is built by a callback, so building happens inside the
// running test and not while the table is set up.
struct BuilderCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    int vertices;
    bool closed;      // a solid: every edge between exactly two triangles, facing the same way
    Vec3 halfExtent;  // of the bounds, centred on the origin
};

class MeshBuildersTest : public testing::TestWithParam<BuilderCase> {};

using PositionKey = std::tuple<long, long, long>;

// Rounds to steps of 1/10000, so 0.50001 and 0.5 both give 5000. Vertices that share a place but
// differ in normal get the same key, which lets edges match across seams and hard corners.
PositionKey Key(const Vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST_P(MeshBuildersTest, BuildsAClosedOutwardFacingShapeOfTheExpectedSize) {
    const BuilderCase& c = GetParam();
    const std::shared_ptr<Mesh> mesh = c.build();
    ASSERT_EQ(mesh->vertexCount(), c.vertices);
    // The loop below reads normals with vertex indices, so a shorter list has to stop the test
    // here.
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    // Checking both corners pins the centre as well as the size; a shifted shape of the right size
    // fails.
    EXPECT_NEAR(glm::distance(mesh->bounds().max, c.halfExtent), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(mesh->bounds().min, -c.halfExtent), 0.0f, 1e-4f);
    for (const Vec3& normal : mesh->normals()) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);

    const auto indices = mesh->GetTriangles(0);
    ASSERT_GT(indices.size(), 0u);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    std::map<std::pair<PositionKey, PositionKey>, int> directedEdges;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const std::uint32_t a = indices[i];
        const std::uint32_t b = indices[i + 1];
        const std::uint32_t d = indices[i + 2];
        // The cross product points to the side from which the triangle counts as front, and its
        // length is twice the area, so a length near zero means a collapsed triangle. The sum of
        // the three vertex normals stands for the outward direction.
        const Vec3 front = glm::cross(v[b] - v[a], v[d] - v[a]);
        ASSERT_GT(glm::length(front), 1e-9f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(front, n[a] + n[b] + n[d]), 0.0f) << "triangle " << i / 3 << " faces inwards";
        // Edges are kept with their direction. Two neighbours wound alike walk their shared edge
        // in opposite directions, so each direction should turn up once.
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}}) {
            ++directedEdges[{Key(v[from]), Key(v[to])}];
        }
    }
    // A quad or a disc has a rim that belongs to one triangle only, which the edge checks would
    // reject.
    if (!c.closed) return;
    for (const auto& [edge, count] : directedEdges) {
        // A count of 2 means a neighbour is wound the other way or a third triangle shares the
        // edge. Together with the reverse edge below, a count of 1 leaves exactly two triangles at
        // the edge.
        EXPECT_EQ(count, 1) << "an edge used twice the same way";
        EXPECT_EQ(directedEdges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
}

// The bead templates stay within 126 vertices, so that 520 of them fit one 16-bit mesh.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuildersTest,
    testing::Values(
        BuilderCase{"Quad", [] { return MeshBuilders::Quad(2, 1); }, 4, false, {1, 0.5f, 0}},
        BuilderCase{"Disc", [] { return MeshBuilders::Disc(0.5f, 12); }, 13, false, {0.5f, 0.5f, 0}},
        BuilderCase{"Cylinder", [] { return MeshBuilders::Cylinder(0.5f, 1, 12); }, 50, true, {0.5f, 0.5f, 0.5f}},
        BuilderCase{"Peg", [] { return MeshBuilders::RoundedCylinder(0.4f, 0.6f, 0.1f, 12); }, 50, true,
                    {0.4f, 0.4f, 0.3f}},
        BuilderCase{"RegularBead", [] { return MeshBuilders::RoundedTube(1.2f, 0.55f, 1.0f, 0.2f, 12); }, 96, true,
                    {1.2f, 1.2f, 0.5f}},
        BuilderCase{"MeltedBead", [] { return MeshBuilders::RoundedTube(1.35f, 0.45f, 0.5f, 0.2f, 12); }, 96, true,
                    {1.35f, 1.35f, 0.25f}},
        BuilderCase{"Sphere", [] { return MeshBuilders::Sphere(1, 12, 8); }, 86, true, {1, 1, 1}},
        BuilderCase{"Torus", [] { return MeshBuilders::Torus(1, 0.25f, 12, 8); }, 96, true, {1.25f, 1.25f, 0.25f}},
        BuilderCase{"Cone", [] { return MeshBuilders::Cone(0.5f, 2, 12); }, 26, true, {0.5f, 0.5f, 1}},
        BuilderCase{"Box", [] { return MeshBuilders::Box({2, 1, 0.5f}); }, 24, true, {1, 0.5f, 0.25f}}),
    [](const testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

// The front of a tube is its full tube's surface on the viewer's side (z ≤ 0), vertex for vertex,
// facing outwards, with or without straight walls between the rims.
TEST(MeshBuildersFrontTest, TheFrontOfATubeIsTheTubesHalfTowardsTheViewer) {
    // The tube is 0.5 high. Two roundings of 0.25 use that up and leave no straight wall; two of
    // 0.1 leave a wall of 0.3, which takes 24 more vertices.
    struct FrontCase {
        float rounding;
        int vertices;
    };
    for (const FrontCase c : {FrontCase{0.25f, 48}, FrontCase{0.1f, 72}}) {
        const auto front = MeshBuilders::RoundedTubeFront(1.35f, 0.4f, 0.5f, c.rounding, 12);
        const auto full = MeshBuilders::RoundedTube(1.35f, 0.4f, 0.5f, c.rounding, 12);
        ASSERT_EQ(front->vertexCount(), c.vertices) << "rounding " << c.rounding;
        std::map<PositionKey, Vec3> fullNormals;
        for (std::size_t i = 0; i < full->vertices().size(); ++i) {
            // Where several vertices share a place, emplace keeps the normal of the first.
            fullNormals.emplace(Key(full->vertices()[i]), full->normals()[i]);
        }
        const auto& v = front->vertices();
        const auto& n = front->normals();
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_LE(v[i].z, 1e-6f);
            if (v[i].z > -1e-6f) continue;  // the walls' middle, where the front ends
            const auto same = fullNormals.find(Key(v[i]));
            ASSERT_NE(same, fullNormals.end()) << "vertex " << i << " is not on the tube";
            EXPECT_NEAR(glm::distance(same->second, n[i]), 0.0f, 1e-5f);
        }
        const auto indices = front->GetTriangles(0);
        ASSERT_GT(indices.size(), 0u);
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const Vec3 a = v[indices[i]];
            // The same winding test as for the whole shapes, since a front that is cut open has no
            // closed edges to check.
            const Vec3 faces = glm::cross(v[indices[i + 1]] - a, v[indices[i + 2]] - a);
            EXPECT_GT(glm::dot(faces, n[indices[i]] + n[indices[i + 1]] + n[indices[i + 2]]), 0.0f);
        }
    }
}

// The cross product of a triangle's edges must point towards negative z, which is where a camera
// looking along plus z stands.
TEST(MeshBuildersFlatTest, FlatShapesFaceACameraLookingAlongPlusZ) {
    for (const auto& mesh : {MeshBuilders::Quad(1, 1), MeshBuilders::Disc(1, 8)}) {
        const auto indices = mesh->GetTriangles(0);
        const auto& v = mesh->vertices();
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            EXPECT_LT(glm::cross(v[indices[i + 1]] - v[indices[i]], v[indices[i + 2]] - v[indices[i]]).z, 0.0f)
                << mesh->name;
        }
        ASSERT_EQ(mesh->uv().size(), v.size());
    }
}

}  // namespace
}  // namespace kivo
